// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/EspeakBackEnd.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "settings/Text.h"
#include "settings/UiLanguage.h"
#include "speech/JapaneseReading.h"
#include "speech/SpeechText.h"

namespace tallyclock {

namespace {

// espeak-ng is one synthesiser per process. Calls into it are made under this
// lock; the synthesis callback never takes it (espeak_Cancel waits for that
// callback to return).
struct Runtime {
    std::mutex lock;
    bool pathSet = false;
    bool started = false;
    bool failed = false;
    EspeakOutput output = EspeakOutput::Playback;
    std::string appliedVoice;
    std::atomic<EspeakSink*> sink{nullptr};
    // Each purge starts a new generation; speech of an older one that is
    // still coming out of the synthesiser is dropped and its synthesis
    // stopped, whatever espeak_Cancel left running.
    std::atomic<std::uintptr_t> generation{1};
};

Runtime& runtime() {
    // Never destroyed: a speaking thread left behind may still reach it while
    // the program ends.
    static Runtime& r = *new Runtime;
    return r;
}

int onSynth(short* wav, int count, espeak_EVENT* events) {
    Runtime& r = runtime();
    if (events && reinterpret_cast<std::uintptr_t>(events->user_data) != r.generation.load())
        return 1;  // abort: this text was purged
    EspeakSink* sink = r.sink.load();
    if (!sink)
        return 0;
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_PHONEME)
            sink->phoneme(
                std::string_view(e->id.string, strnlen(e->id.string, sizeof e->id.string)));
    }
    if (wav && count > 0)
        sink->samples(wav, count);
    return 0;
}

// Starts espeak-ng in the given mode once per process; the mode cannot change
// afterwards. Called with the runtime lock held.
bool startRuntime(EspeakOutput output) {
    Runtime& r = runtime();
    if (r.started)
        return r.output == output;
    if (r.failed)
        return false;
    // Small buffers in memory mode so that a purge cuts speech short and the
    // first samples come early; playback keeps espeak-ng's default.
    const bool memory = output == EspeakOutput::Memory;
    int rate =
        espeak_Initialize(memory ? AUDIO_OUTPUT_RETRIEVAL : AUDIO_OUTPUT_PLAYBACK, memory ? 20 : 0,
                          nullptr, espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        r.failed = true;
        return false;
    }
    if (memory)
        espeak_SetSynthCallback(onSynth);
    r.started = true;
    r.pathSet = true;
    r.output = output;
    return true;
}

std::vector<EspeakVoiceItem> listVoicesLocked(std::string_view userLanguage) {
    Runtime& r = runtime();
    if (!r.pathSet) {
        // Voices can be listed before the synthesiser starts; they only need
        // the data path.
        espeak_ng_InitializePath(nullptr);
        r.pathSet = true;
    }
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    std::vector<EspeakVoiceItem> voices;
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE* v = list[i];
        if (!v->name || !v->identifier)
            continue;
        // languages is a run of (priority byte, NUL-terminated name); the
        // first is the voice's main language.
        std::string language = v->languages && v->languages[0] ? v->languages + 1 : "";
        voices.push_back({std::string(v->name) + " (" + language + ")", v->identifier, language});
    }
    const std::string user = primaryLanguage(userLanguage);
    auto group = [&](const EspeakVoiceItem& v) {
        std::string primary = primaryLanguage(v.language);
        if (primary == "ja")
            return 0;
        if (!user.empty() && primary == user)
            return 1;
        return 2;
    };
    std::stable_sort(voices.begin(), voices.end(),
                     [&](const EspeakVoiceItem& a, const EspeakVoiceItem& b) {
                         int ga = group(a), gb = group(b);
                         if (ga != gb)
                             return ga < gb;
                         return lowerAscii(a.description) < lowerAscii(b.description);
                     });
    // Descriptions select voices, so two voices must never share one.
    for (std::size_t i = 0; i < voices.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (equalsIgnoringAsciiCase(voices[i].description, voices[j].description)) {
                voices[i].description += " [" + voices[i].identifier + "]";
                break;
            }
        }
    }
    return voices;
}

// pcaudiolib is the library espeak-ng plays through; it is loaded with it.
using CreateAudio = void* (*)(const char*, const char*, const char*);
using OpenAudio = int (*)(void*, int, std::uint32_t, std::uint8_t);
using AudioCall = void (*)(void*);
// The 16-bit little-endian format that espeak-ng itself opens the device with.
constexpr int kAudioFormatS16le = 2;

// ALSA prints every step of a failed device lookup on standard error (eight
// lines on a machine without a sound card). Failing is an answer the probe
// expects, so its messages are dropped while it runs; ALSA's own handler is
// back afterwards for real errors.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
  public:
    QuietAlsa()
        : set_(reinterpret_cast<SetAlsaErrorHandler>(
              dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) {
        if (set_)
            set_(dropAlsaMessage);
    }
    ~QuietAlsa() {
        if (set_)
            set_(nullptr);  // ALSA's default handler
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    SetAlsaErrorHandler set_;
};

}  // namespace

std::vector<EspeakVoiceItem> espeakVoiceList(std::string_view userLanguage) {
    std::lock_guard<std::mutex> hold(runtime().lock);
    return listVoicesLocked(userLanguage);
}

std::vector<EspeakVoiceItem> espeakVoiceList() {
    return espeakVoiceList(userInterfaceLanguage());
}

bool espeakSoundDeviceOpens() {
    auto create = reinterpret_cast<CreateAudio>(dlsym(RTLD_DEFAULT, "create_audio_device_object"));
    auto open = reinterpret_cast<OpenAudio>(dlsym(RTLD_DEFAULT, "audio_object_open"));
    auto close = reinterpret_cast<AudioCall>(dlsym(RTLD_DEFAULT, "audio_object_close"));
    auto destroy = reinterpret_cast<AudioCall>(dlsym(RTLD_DEFAULT, "audio_object_destroy"));
    if (!create || !open || !close || !destroy)
        return true;  // another audio layer: espeak-ng finds its own way
    QuietAlsa quiet;
    void* device = create(nullptr, "Tallyclock", "Tallyclock speech");
    if (!device)
        return false;
    bool opened = open(device, kAudioFormatS16le, 22050, 1) == 0;
    if (opened)
        close(device);
    destroy(device);
    return opened;
}

EspeakBackEnd::EspeakBackEnd(EspeakOptions options, std::vector<EspeakVoiceItem> voices)
    : options_(options), voices_(std::move(voices)) {}

std::unique_ptr<EspeakBackEnd> EspeakBackEnd::create(const SpeechSettings& settings,
                                                     const EspeakOptions& options) {
    if (options.output == EspeakOutput::Playback && !espeakSoundDeviceOpens())
        return nullptr;
    std::vector<EspeakVoiceItem> voices;
    {
        std::lock_guard<std::mutex> hold(runtime().lock);
        if (!startRuntime(options.output))
            return nullptr;
        voices = listVoicesLocked(userInterfaceLanguage());
    }
    std::unique_ptr<EspeakBackEnd> made(new EspeakBackEnd(options, std::move(voices)));
    made->selectVoice(settings.voiceName);
    if (!settings.speedUnset)
        made->setRate(settings.speed);
    if (!settings.volumeUnset)
        made->setVolume(settings.volume);
    // Pitch is not used by this kind.
    return made;
}

EspeakBackEnd::~EspeakBackEnd() {
    Runtime& r = runtime();
    if (options_.sink && r.sink.load() == options_.sink) {
        std::lock_guard<std::mutex> hold(r.lock);
        espeak_Cancel();
        r.sink.store(nullptr);
    }
}

void EspeakBackEnd::selectVoice(std::string_view description) {
    voice_ = {};
    for (const EspeakVoiceItem& v : voices_) {
        if (!description.empty() && equalsIgnoringAsciiCase(v.description, description)) {
            voice_ = v;
            return;
        }
    }
    // The list puts Japanese first; the English interface prefers a voice of
    // the user's language.
    if (currentUiLanguage() == UiLanguage::English) {
        const std::string wanted = defaultVoiceLanguage();
        for (const EspeakVoiceItem& v : voices_) {
            if (primaryLanguage(v.language) == wanted) {
                voice_ = v;
                return;
            }
        }
    }
    if (!voices_.empty())
        voice_ = voices_.front();
}

void EspeakBackEnd::setRate(std::int32_t rate) {
    rate_ = std::clamp(rate, -10, 10);
}

void EspeakBackEnd::setVolume(std::int32_t volume) {
    volume_ = std::clamp(volume, 0, 100);
}

int EspeakBackEnd::wordsPerMinute() const {
    return static_cast<int>(std::lround(kNormalWordsPerMinute * std::pow(3.0, rate_ / 10.0)));
}

std::int32_t EspeakBackEnd::speak(std::string_view text) {
    std::string utf8(text);
    if (isJapaneseLanguage(voice_.language))
        utf8 = japaneseReading(utf8);
    Runtime& r = runtime();
    std::lock_guard<std::mutex> hold(r.lock);
    if (options_.output == EspeakOutput::Memory)
        r.sink.store(options_.sink);
    if (!voice_.identifier.empty() && r.appliedVoice != voice_.identifier) {
        if (espeak_SetVoiceByName(voice_.identifier.c_str()) == EE_OK)
            r.appliedVoice = voice_.identifier;
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute(), 0);
    espeak_SetParameter(espeakVOLUME, volume_, 0);
    void* generation = reinterpret_cast<void*>(r.generation.load());
    espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                       espeakCHARS_UTF8, nullptr, generation);
    return result == EE_OK ? kSpeechOk : kSpeechFailed;
}

std::int32_t EspeakBackEnd::purge() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> hold(r.lock);
    r.generation.fetch_add(1);
    return espeak_Cancel() == EE_OK ? kSpeechOk : kSpeechFailed;
}

void EspeakBackEnd::waitUntilDone() {
    std::lock_guard<std::mutex> hold(runtime().lock);
    espeak_Synchronize();
}

}  // namespace tallyclock
