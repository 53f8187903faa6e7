// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechdBackEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/ModuleLoader.h"
#include "platform/ProcessLauncher.h"
#include "settings/Text.h"
#include "speech/JapaneseReading.h"
#include "speech/SpeechText.h"
#include "speech/SpeechdModule.h"

namespace tallyclock {

namespace {

// The client library writes to the service's socket; should the service go
// away, a write must not kill the program with SIGPIPE. The signal is held
// back on this thread for the call and any that came is discarded.
class SigpipeGuard {
  public:
    // Speaks through speech-dispatcher by way of a module loaded on first use. Opening a
    // connection finds the socket, starts the service if allowed and polls until it answers; a
    // back end then picks a voice from a list cached per socket path and applies the settings that
    // are set. Calls into an open connection run under a signal guard, which blocks SIGPIPE after
    // noting whether one was already pending.
    SigpipeGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeGuard() {
        // A signal that was pending beforehand is not this guard's to discard, so it is left for
        // its owner.
        if (!wasPending_) {
            // A zero timeout makes the wait a poll, which returns at once when nothing is pending.
            timespec zero{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
            }
        }
        // The mask is restored only after the drain; the other way round, a pending SIGPIPE would
        // be delivered on unblocking.
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_;
    bool wasPending_ = false;
};

// The client library's module, opened on first use; null when it is not
// installed, does not load or is of another version.
const TallyclockSpeechdModule* speechdModule() {
    // Initialised once, even with several threads calling. A null result is kept too, so a failed
    // load is not tried again while the program runs. Connections exist only if this was non-null,
    // which is why their methods use it unchecked.
    static const TallyclockSpeechdModule* const module = openModuleTable<TallyclockSpeechdModule>(
        kSpeechdModuleName, kSpeechdModuleEntry, kSpeechdModuleVersion);
    return module;
}

// Whether anything listens on the socket. Checked before the client library
// tries, which leaks a little memory on every failed attempt.
bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    // A path that fills sun_path completely is refused, as one byte must remain for the
    // terminating zero.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    // The copy writes no terminator; the zeroed structure supplies it.
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // This connection only tests for a listener. The client library opens its own afterwards.
    close(fd);
    return answers;
}

TallyclockSpeechdConnection* connectToSocket(const TallyclockSpeechdModule& module,
                                             const std::string& path) {
    if (!socketAnswers(path))
        return nullptr;
    return module.open(path.c_str());
}

// Starts the service the way its own autospawn does, through the program's
// launcher, but without waiting on it unboundedly: the caller polls the socket
// until its deadline.
bool spawnService(const std::string& socketPath) {
    return spawnDetached({"speech-dispatcher", "--spawn", "--communication-method", "unix_socket",
                          "--socket-path", socketPath});
}

TallyclockSpeechdConnection* connectOrStart(const TallyclockSpeechdModule& module,
                                            const SpeechdOptions& options) {
    // An explicit path is used as given; an empty one is replaced by the module's default socket,
    // so that the same path serves for testing, starting and polling.
    std::string path = options.socketPath;
    if (path.empty()) {
        char* own = module.defaultSocket();
        // An address of another kind is left to the client library.
        if (!own)
            return module.open(nullptr);
        path = own;
        // The text belongs to the module and goes back through its own release call, once it has
        // been copied.
        module.releaseText(own);
    }
    // A running service is used before any attempt to start one.
    if (TallyclockSpeechdConnection* c = connectToSocket(module, path))
        return c;
    if (!options.autospawn)
        return nullptr;
    if (!spawnService(path))
        return nullptr;
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.startTimeoutMs);
    TallyclockSpeechdConnection* c = nullptr;
    while (!c && std::chrono::steady_clock::now() < deadline) {
        // The pause comes before each attempt, so the default 3000 ms allows about 60 tries at
        // most. With a limit of 0 the service is started but not waited for, and the result is
        // null.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        c = connectToSocket(module, path);
    }
    return c;
}

TallyclockSpeechdConnection* conn(void* handle) {
    return static_cast<TallyclockSpeechdConnection*>(handle);
}

// The service's values for the settings: speed and pitch unchanged, bounded.
std::int32_t bounded(std::int32_t value) {
    return std::clamp(value, kSpeechdMin, kSpeechdMax);
}

// Voice lists keyed by the socket path as given in the options; the empty key stands for the
// user's own service. The mutex must be held for every access to the map.
struct VoiceCache {
    std::mutex lock;
    std::map<std::string, std::vector<SpeechdVoice>> bySocket;
};

VoiceCache& voiceCache() {
    // Never destroyed: a call left behind on a service that stopped answering
    // may still reach it while the program ends.
    static VoiceCache& cache = *new VoiceCache;
    return cache;
}

// Asks the service before taking the lock, since a listing can take seconds and would hold up
// other users of the cache. If two threads list at once, the later result replaces the earlier.
std::vector<SpeechdVoice> refreshVoices(SpeechdConnection& connection,
                                        const SpeechdOptions& options) {
    std::vector<SpeechdVoice> voices = connection.voices();
    VoiceCache& cache = voiceCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.bySocket[options.socketPath] = voices;
    return voices;
}

// Returns a copy, so the caller's list survives a later refresh. An empty cached list counts as
// not listed, so a service that gave no voices is asked again next time.
std::vector<SpeechdVoice> cachedVoices(SpeechdConnection& connection,
                                       const SpeechdOptions& options) {
    {
        VoiceCache& cache = voiceCache();
        std::lock_guard<std::mutex> hold(cache.lock);
        auto found = cache.bySocket.find(options.socketPath);
        if (found != cache.bySocket.end() && !found->second.empty())
            return found->second;
    }
    // The lock has been released by the end of the block above; refreshVoices takes the same
    // non-recursive mutex and would deadlock otherwise.
    return refreshVoices(connection, options);
}

}  // namespace

// Bounds first, then stretches 0..100 over -100..100: 0 gives -100, 75 gives 50, and 130 is
// treated as 100.
std::int32_t speechdVolumeFromPercent(std::int32_t percent) {
    return std::clamp(percent, 0, 100) * 2 - 100;
}

// The reverse mapping. Whole percents survive a round trip (75 to 50 to 75), but an odd service
// volume loses its half: 51 gives 151 / 2 = 75.
std::int32_t percentFromSpeechdVolume(std::int32_t volume) {
    return (bounded(volume) + 100) / 2;
}

std::unique_ptr<SpeechdConnection> SpeechdConnection::open(const SpeechdOptions& options) {
    const TallyclockSpeechdModule* module = speechdModule();
    if (!module)
        return nullptr;
    // Covers the attempts to connect as well as the library's own opening exchange.
    SigpipeGuard guard;
    TallyclockSpeechdConnection* c = connectOrStart(*module, options);
    if (!c)
        return nullptr;
    return std::unique_ptr<SpeechdConnection>(new SpeechdConnection(c));
}

SpeechdConnection::~SpeechdConnection() {
    SigpipeGuard guard;
    speechdModule()->close(conn(handle_));
}

std::vector<SpeechdVoice> SpeechdConnection::voices() {
    SigpipeGuard guard;
    const TallyclockSpeechdModule& module = *speechdModule();
    int count = 0;
    TallyclockSpeechdVoice* listed = module.listVoices(conn(handle_), &count);
    std::vector<SpeechdVoice> out;
    // A negative count would turn into a huge size if cast directly.
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.push_back({listed[i].name, listed[i].language, listed[i].variant});
    // The names were copied into strings above, so the module's array can be released here. After
    // a failed listing it is null with a count of 0, which the module accepts.
    module.releaseVoices(listed, count);
    return out;
}

bool SpeechdConnection::setVoice(const std::string& name) {
    SigpipeGuard guard;
    return speechdModule()->setVoice(conn(handle_), name.c_str()) == 0;
}

// Values beyond the service's range are pulled to its ends, so 150 is sent as 100.
bool SpeechdConnection::setRate(std::int32_t rate) {
    SigpipeGuard guard;
    return speechdModule()->setRate(conn(handle_), bounded(rate)) == 0;
}

bool SpeechdConnection::setVolume(std::int32_t volume) {
    SigpipeGuard guard;
    return speechdModule()->setVolume(conn(handle_), bounded(volume)) == 0;
}

bool SpeechdConnection::setPitch(std::int32_t pitch) {
    SigpipeGuard guard;
    return speechdModule()->setPitch(conn(handle_), bounded(pitch)) == 0;
}

std::int32_t SpeechdConnection::rate() {
    SigpipeGuard guard;
    return speechdModule()->rate(conn(handle_));
}

std::int32_t SpeechdConnection::volume() {
    SigpipeGuard guard;
    return speechdModule()->volume(conn(handle_));
}

std::int32_t SpeechdConnection::pitch() {
    SigpipeGuard guard;
    return speechdModule()->pitch(conn(handle_));
}

// The text is passed as a C string, so anything after an embedded zero byte is not spoken.
int SpeechdConnection::say(const std::string& utf8) {
    SigpipeGuard guard;
    return speechdModule()->say(conn(handle_), utf8.c_str());
}

bool SpeechdConnection::cancel() {
    SigpipeGuard guard;
    return speechdModule()->cancel(conn(handle_)) == 0;
}

// Chooses the voice in two stages, by stored name and then by language, and applies the numbers
// last. Only a missing connection makes it fail; an unmatched name or a refused setting does not.
std::unique_ptr<SpeechdBackEnd> SpeechdBackEnd::create(const SpeechSettings& settings,
                                                       const SpeechdOptions& options) {
    std::unique_ptr<SpeechdConnection> connection = SpeechdConnection::open(options);
    if (!connection)
        return nullptr;
    std::vector<SpeechdVoice> voices = cachedVoices(*connection, options);
    // Points into the local list above, which must stay unchanged until the voice has been set.
    const SpeechdVoice* chosen = nullptr;
    if (!settings.voiceName.empty()) {
        for (const SpeechdVoice& v : voices) {
            if (equalsIgnoringAsciiCase(v.name, settings.voiceName)) {
                chosen = &v;
                break;
            }
        }
    }
    if (!chosen) {
        const std::string wanted = defaultVoiceLanguage();
        // The wanted language is tried over the whole list before Japanese. With "en" wanted and
        // voices "ja" then "en-GB", the second is chosen; with only "fr" and "ja", the Japanese
        // one.
        for (const std::string& language : {wanted, std::string("ja")}) {
            for (const SpeechdVoice& v : voices) {
                if (!chosen && primaryLanguage(v.language) == language)
                    chosen = &v;
            }
        }
    }
    std::unique_ptr<SpeechdBackEnd> made(new SpeechdBackEnd(std::move(connection)));
    // Without any voice the service keeps its own, and the engine still
    // speaks through it.
    if (chosen && made->connection_->setVoice(chosen->name)) {
        // Recorded only once the service has accepted the voice. After a refusal the name stays
        // unset and text is not converted to a Japanese reading.
        made->voiceName_ = chosen->name;
        made->japanese_ = isJapaneseLanguage(chosen->language);
    }
    if (!settings.speedUnset)
        made->setSpeed(settings.speed);
    if (!settings.volumeUnset)
        made->setVolumePercent(settings.volume);
    if (!settings.pitchUnset)
        made->setPitch(settings.pitch);
    return made;
}

// Converts the text to its reading only for a Japanese voice. Success means that the service
// accepted the message, whose id is 0 or more, not that it has been spoken.
std::int32_t SpeechdBackEnd::speak(std::string_view text) {
    std::string utf8(text);
    if (japanese_)
        utf8 = japaneseReading(utf8);
    return connection_->say(utf8) >= 0 ? kSpeechOk : kSpeechFailed;
}

std::int32_t SpeechdBackEnd::purge() {
    return connection_->cancel() ? kSpeechOk : kSpeechFailed;
}

void SpeechdBackEnd::setSpeed(std::int32_t speed) {
    connection_->setRate(speed);
}

// Converts to the service's scale before sending: 80 percent goes out as 60.
void SpeechdBackEnd::setVolumePercent(std::int32_t percent) {
    connection_->setVolume(speechdVolumeFromPercent(percent));
}

void SpeechdBackEnd::setPitch(std::int32_t pitch) {
    connection_->setPitch(pitch);
}

namespace {

// Reads the current values from the connection, while the limits are the service's fixed ones and
// do not depend on the voice.
SpeechdProbe readValues(SpeechdConnection& connection) {
    SpeechdProbe p;
    p.speed = connection.rate();
    p.speedMin = kSpeechdMin;
    p.speedMax = kSpeechdMax;
    p.volumePercent = percentFromSpeechdVolume(connection.volume());
    p.pitch = connection.pitch();
    p.pitchMin = kSpeechdMin;
    p.pitchMax = kSpeechdMax;
    return p;
}

}  // namespace

// Opens a connection even when the list is cached, so an unreachable service gives an empty list
// despite earlier results.
std::vector<SpeechdVoice> SpeechdBackEnd::knownVoices(const SpeechdOptions& options) {
    std::unique_ptr<SpeechdConnection> connection = SpeechdConnection::open(options);
    return connection ? cachedVoices(*connection, options) : std::vector<SpeechdVoice>();
}

SpeechdProbe SpeechdBackEnd::currentValues() {
    return readValues(*connection_);
}

std::optional<std::vector<std::string>> SpeechdBackEnd::listModes(const SpeechdOptions& options) {
    std::unique_ptr<SpeechdConnection> connection = SpeechdConnection::open(options);
    if (!connection)
        return std::nullopt;
    std::vector<std::string> names;
    // Bypasses the cache and renews it, so later creations and probes see the same list the dialog
    // shows.
    for (const SpeechdVoice& v : refreshVoices(*connection, options))
        names.push_back(v.name);
    return names;
}

// Works on a connection of its own that closes on return, leaving the voice and values of existing
// back ends untouched.
std::optional<SpeechdProbe> SpeechdBackEnd::probe(std::string_view modeName,
                                                  const SpeechdOptions& options) {
    std::unique_ptr<SpeechdConnection> connection = SpeechdConnection::open(options);
    if (!connection)
        return std::nullopt;
    std::vector<SpeechdVoice> voices = cachedVoices(*connection, options);
    auto found = std::find_if(voices.begin(), voices.end(), [&](const SpeechdVoice& v) {
        return equalsIgnoringAsciiCase(v.name, modeName);
    });
    if (found == voices.end())
        return std::nullopt;
    // The voice is selected before the values are read, so that they are taken with it in place.
    connection->setVoice(found->name);
    return readValues(*connection);
}

}  // namespace tallyclock
