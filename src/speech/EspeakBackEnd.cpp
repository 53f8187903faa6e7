// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/EspeakBackEnd.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "platform/ModuleLoader.h"
#include "settings/Text.h"
#include "settings/UiLanguage.h"
#include "speech/EspeakModule.h"
#include "speech/JapaneseReading.h"
#include "speech/SpeechText.h"

namespace tallyclock {

namespace {

// espeak-ng is one synthesiser per process. Calls into it are made under this
// lock; the synthesis callback never takes it (cancelling waits for that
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
    // stopped, whatever cancelling left running.
    std::atomic<std::uintptr_t> generation{1};
};

Runtime& runtime() {
    // Never destroyed: a speaking thread left behind may still reach it while
    // the program ends.
    static Runtime& r = *new Runtime;
    return r;
}

// espeak-ng's module, opened on first use; null when it is missing or of
// another version.
const TallyclockEspeakModule* synthesiser() {
    static const TallyclockEspeakModule* const module = openModuleTable<TallyclockEspeakModule>(
        kEspeakModuleName, kEspeakModuleEntry, kEspeakModuleVersion);
    return module;
}

int textWanted(void*, std::uintptr_t tag) {
    return tag == runtime().generation.load() ? 1 : 0;
}

void phonemeSpoken(void*, const char* name, std::size_t length) {
    if (EspeakSink* sink = runtime().sink.load())
        sink->phoneme(std::string_view(name, length));
}

void samplesMade(void*, const short* data, int count) {
    if (EspeakSink* sink = runtime().sink.load())
        sink->samples(data, count);
}

// Starts espeak-ng in the given mode once per process; the mode cannot change
// afterwards. Called with the runtime lock held.
bool startRuntime(const TallyclockEspeakModule& module, EspeakOutput output) {
    Runtime& r = runtime();
    if (r.started)
        return r.output == output;
    if (r.failed)
        return false;
    const TallyclockEspeakSink memory{nullptr, textWanted, phonemeSpoken, samplesMade};
    if (module.start(output == EspeakOutput::Memory ? &memory : nullptr) == 0) {
        r.failed = true;
        return false;
    }
    r.started = true;
    r.pathSet = true;
    r.output = output;
    return true;
}

std::vector<EspeakVoiceItem> listVoicesLocked(const TallyclockEspeakModule& module,
                                              std::string_view userLanguage) {
    Runtime& r = runtime();
    if (!r.pathSet) {
        // Voices can be listed before the synthesiser starts; they only need
        // the data path.
        module.findData();
        r.pathSet = true;
    }
    std::vector<EspeakVoiceItem> voices;
    module.listVoices(
        [](void* user, const char* name, const char* identifier, const char* language) {
            static_cast<std::vector<EspeakVoiceItem>*>(user)->push_back(
                {std::string(name) + " (" + language + ")", identifier, language});
        },
        &voices);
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

}  // namespace

std::vector<EspeakVoiceItem> espeakVoiceList(std::string_view userLanguage) {
    const TallyclockEspeakModule* module = synthesiser();
    if (!module)
        return {};
    std::lock_guard<std::mutex> hold(runtime().lock);
    return listVoicesLocked(*module, userLanguage);
}

std::vector<EspeakVoiceItem> espeakVoiceList() {
    return espeakVoiceList(userInterfaceLanguage());
}

bool espeakSoundDeviceOpens() {
    const TallyclockEspeakModule* module = synthesiser();
    if (!module)
        return false;
    // The probe goes past espeak-ng to its sound library: no lock needed.
    return module->soundDeviceOpens() != 0;
}

EspeakBackEnd::EspeakBackEnd(EspeakOptions options, std::vector<EspeakVoiceItem> voices)
    : options_(options), voices_(std::move(voices)) {}

std::unique_ptr<EspeakBackEnd> EspeakBackEnd::create(const SpeechSettings& settings,
                                                     const EspeakOptions& options) {
    const TallyclockEspeakModule* module = synthesiser();
    if (!module)
        return nullptr;
    if (options.output == EspeakOutput::Playback && !espeakSoundDeviceOpens())
        return nullptr;
    std::vector<EspeakVoiceItem> voices;
    {
        std::lock_guard<std::mutex> hold(runtime().lock);
        if (!startRuntime(*module, options.output))
            return nullptr;
        voices = listVoicesLocked(*module, userInterfaceLanguage());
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
        synthesiser()->cancel();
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
    // A back end exists only once the module has started espeak-ng.
    const TallyclockEspeakModule& module = *synthesiser();
    if (!voice_.identifier.empty() && r.appliedVoice != voice_.identifier) {
        if (module.setVoice(voice_.identifier.c_str()) == 0)
            r.appliedVoice = voice_.identifier;
    }
    module.setRateAndVolume(wordsPerMinute(), volume_);
    const int result = module.synthesise(utf8.c_str(), utf8.size() + 1, r.generation.load());
    return result == 0 ? kSpeechOk : kSpeechFailed;
}

std::int32_t EspeakBackEnd::purge() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> hold(r.lock);
    r.generation.fetch_add(1);
    return synthesiser()->cancel() == 0 ? kSpeechOk : kSpeechFailed;
}

void EspeakBackEnd::waitUntilDone() const {
    std::lock_guard<std::mutex> hold(runtime().lock);
    synthesiser()->synchronise();
}

}  // namespace tallyclock
