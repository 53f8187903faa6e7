// SPDX-License-Identifier: GPL-3.0-or-later
// The speech-dispatcher module: the service's client library behind the
// program's speech-dispatcher interface.
#include <libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "speech/SpeechdModule.h"

// The client library's connection, and the socket it was opened on (empty
// for an address of another kind).
struct TallyclockSpeechdConnection {
    SPDConnection* spd;
    std::string socketPath;
};

namespace {

SPDConnection* spd(TallyclockSpeechdConnection* connection) {
    return connection->spd;
}

char* copyText(std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) {
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

char* defaultSocket() {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (!address)
        return nullptr;
    char* path = nullptr;
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name)
        path = copyText(address->unix_socket_name);
    SPDConnectionAddress__free(address);
    return path;
}

TallyclockSpeechdConnection* openConnection(const char* socketPath) {
    SPDConnectionAddress* address = nullptr;
    SPDConnectionAddress given{};
    if (socketPath) {
        given.method = SPD_METHOD_UNIX_SOCKET;
        given.unix_socket_name = const_cast<char*>(socketPath);
        address = &given;
    } else {
        char* error = nullptr;
        address = spd_get_default_address(&error);
        std::free(error);
        if (!address)
            return nullptr;
    }
    // Never autospawn: the library would start the service and wait on it
    // without a bound.
    char* error = nullptr;
    SPDConnection* c =
        spd_open2("tallyclock", "speech", nullptr, SPD_MODE_SINGLE, address, 0, &error);
    std::free(error);
    if (address != &given)
        SPDConnectionAddress__free(address);
    if (!c)
        return nullptr;
    return new TallyclockSpeechdConnection{c, socketPath ? socketPath : ""};
}

void closeConnection(TallyclockSpeechdConnection* connection) {
    spd_close(connection->spd);
    delete connection;
}

// Whether a reply is complete: it ends with a line whose code is followed by
// a space ("249 OK ..."), not a dash.
bool replyComplete(std::string_view reply) {
    if (reply.size() < 2 || reply.substr(reply.size() - 2) != "\r\n")
        return false;
    std::string_view body = reply.substr(0, reply.size() - 2);
    const std::size_t start = body.rfind('\n');
    std::string_view last = start == std::string_view::npos ? body : body.substr(start + 1);
    return last.size() < 4 || last[3] != '-';
}

// The reply to a request sent on a connection of its own to that socket,
// read in large pieces; empty when the service did not answer in full. The
// client library reads its replies a byte at a time, which for the
// thousands of voices a service can offer costs longer than the service
// takes to answer.
std::string askOnOwnSocket(const std::string& path, std::string_view request) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char piece[65536];
        while (!replyComplete(reply)) {
            const ssize_t got = recv(fd, piece, sizeof piece, 0);
            if (got <= 0) {
                reply.clear();
                break;
            }
            reply.append(piece, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return reply;
}

void releaseVoices(TallyclockSpeechdVoice* voices, int count) {
    if (!voices)
        return;
    for (int i = 0; i < count; ++i) {
        std::free(voices[i].name);
        std::free(voices[i].language);
        std::free(voices[i].variant);
    }
    std::free(voices);
}

TallyclockSpeechdVoice* listVoices(TallyclockSpeechdConnection* connection, int* count) {
    *count = 0;
    // The reply is read raw and split here in one pass: the service can offer
    // many thousands of voices, and the client library's own parser goes over
    // the rest of the reply again for every line.
    constexpr const char* kRequest = "LIST SYNTHESIS_VOICES\r\n";
    std::string reply = askOnOwnSocket(connection->socketPath, kRequest);
    if (reply.empty()) {
        // An address of another kind, or a socket that no longer answers:
        // through the client library.
        char* answer = spd_send_data(spd(connection), kRequest, SPD_WAIT_REPLY);
        if (!answer)
            return nullptr;
        reply = answer;
        std::free(answer);
    }
    struct Fields {
        std::string_view name, language, variant;
    };
    std::vector<Fields> found;
    std::string_view rest(reply);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // "249-name<TAB>language<TAB>variant" for each voice, then "249 OK ...".
        if (line.size() < 4 || line.substr(0, 4) != "249-")
            continue;
        line.remove_prefix(4);
        Fields f;
        std::size_t tab = line.find('\t');
        f.name = line.substr(0, tab);
        if (tab != std::string_view::npos) {
            line.remove_prefix(tab + 1);
            tab = line.find('\t');
            f.language = line.substr(0, tab);
            if (tab != std::string_view::npos)
                f.variant = line.substr(tab + 1);
        }
        if (!f.name.empty())
            found.push_back(f);
    }
    TallyclockSpeechdVoice* voices = nullptr;
    if (!found.empty()) {
        voices = static_cast<TallyclockSpeechdVoice*>(
            std::calloc(found.size(), sizeof(TallyclockSpeechdVoice)));
    }
    int made = 0;
    for (std::size_t i = 0; voices && i < found.size(); ++i) {
        TallyclockSpeechdVoice& v = voices[made++];
        v.name = copyText(found[i].name);
        v.language = copyText(found[i].language);
        v.variant = copyText(found[i].variant);
        if (!v.name || !v.language || !v.variant) {
            releaseVoices(voices, made);
            voices = nullptr;
            made = 0;
        }
    }
    *count = made;
    return voices;
}

int setVoice(TallyclockSpeechdConnection* connection, const char* name) {
    return spd_set_synthesis_voice(spd(connection), name);
}

int setRate(TallyclockSpeechdConnection* connection, int rate) {
    return spd_set_voice_rate(spd(connection), rate);
}

int setVolume(TallyclockSpeechdConnection* connection, int volume) {
    return spd_set_volume(spd(connection), volume);
}

int setPitch(TallyclockSpeechdConnection* connection, int pitch) {
    return spd_set_voice_pitch(spd(connection), pitch);
}

int rate(TallyclockSpeechdConnection* connection) {
    return spd_get_voice_rate(spd(connection));
}

int volume(TallyclockSpeechdConnection* connection) {
    return spd_get_volume(spd(connection));
}

int pitch(TallyclockSpeechdConnection* connection) {
    return spd_get_voice_pitch(spd(connection));
}

int say(TallyclockSpeechdConnection* connection, const char* utf8) {
    return spd_say(spd(connection), SPD_TEXT, utf8);
}

int cancel(TallyclockSpeechdConnection* connection) {
    return spd_cancel(spd(connection));
}

void releaseText(char* text) {
    std::free(text);
}

const TallyclockSpeechdModule kModule{kSpeechdModuleVersion,
                                      defaultSocket,
                                      openConnection,
                                      closeConnection,
                                      listVoices,
                                      releaseVoices,
                                      setVoice,
                                      setRate,
                                      setVolume,
                                      setPitch,
                                      rate,
                                      volume,
                                      pitch,
                                      say,
                                      cancel,
                                      releaseText};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallyclockSpeechdModule*
tallyclock_speechd_module(void) {
    return &kModule;
}
