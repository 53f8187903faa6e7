// SPDX-License-Identifier: GPL-3.0-or-later
// The speech-dispatcher module: the service's client library behind the
// program's speech-dispatcher interface.
#include <libspeechd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "speech/SpeechdModule.h"

namespace {

// The connection handed out is the client library's own.
SPDConnection* spd(TallyclockSpeechdConnection* connection) {
    return reinterpret_cast<SPDConnection*>(connection);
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
    return reinterpret_cast<TallyclockSpeechdConnection*>(c);
}

void closeConnection(TallyclockSpeechdConnection* connection) {
    spd_close(spd(connection));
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
    char* reply = spd_send_data(spd(connection), "LIST SYNTHESIS_VOICES\r\n", SPD_WAIT_REPLY);
    if (!reply)
        return nullptr;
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
    std::free(reply);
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
