// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/SpeechBackEnd.h"
#include "speech/SpeechSettings.h"

namespace tallyclock {

// One espeak-ng voice as the voice list shows it.
struct EspeakVoiceItem {
    std::string description;  // the voice's name and language; unique in the list
    std::string identifier;   // selects the voice (its path within espeak-ng-data, e.g. "jpx/ja")
    std::string language;     // its first language, e.g. "ja" or "en-gb"
};

// espeak-ng's voices: the Japanese ones first, then those of the given
// language, then the rest, each group by name. Empty when espeak-ng's module
// is missing or of another version, or its data cannot be found.
std::vector<EspeakVoiceItem> espeakVoiceList(std::string_view userLanguage);
// The same for the user's interface language.
std::vector<EspeakVoiceItem> espeakVoiceList();

// Where synthesised speech goes. In memory mode it goes to a sink instead of
// the sound card; the sink is called on espeak-ng's own thread.
class EspeakSink {
  public:
    virtual ~EspeakSink() = default;
    virtual void samples(const short* data, int count) = 0;
    // A phoneme about to be spoken, by espeak-ng's mnemonic.
    virtual void phoneme(std::string_view name) = 0;
};

enum class EspeakOutput { Playback, Memory };

struct EspeakOptions {
    EspeakOutput output = EspeakOutput::Playback;
    EspeakSink* sink = nullptr;  // memory mode only; must outlive the back end
};

// Whether a sound device can be opened the way espeak-ng opens it; false
// without espeak-ng's module.
bool espeakSoundDeviceOpens();

// The default engine kind, served by espeak-ng in process. espeak-ng is one
// synthesiser per process, so each back end keeps its own voice, rate and
// volume and hands them over each time it speaks; a temporary back end (the
// speech dialog's) therefore never changes what the live one sounds like.
// The output mode is fixed by the first creation in the process.
class EspeakBackEnd : public SpeechBackEnd {
  public:
    static constexpr int kNormalWordsPerMinute = 175;

    // Null when espeak-ng's module is missing or of another version, when
    // espeak-ng cannot start or, for playback, when no sound device can be
    // opened: speaking would then make no sound at all. The first call opens
    // the module, so it belongs on a speech thread.
    static std::unique_ptr<EspeakBackEnd> create(const SpeechSettings& settings,
                                                 const EspeakOptions& options = {});
    ~EspeakBackEnd() override;

    std::int32_t speak(std::string_view text) override;
    std::int32_t purge() override;

    // Chooses the voice whose description equals the name, ignoring letter
    // case; an unknown or empty name chooses the first voice listed.
    void selectVoice(std::string_view description);
    const EspeakVoiceItem& voice() const { return voice_; }
    const std::vector<EspeakVoiceItem>& voices() const { return voices_; }

    // -10..10: 0 is espeak-ng's normal speed, ±10 three times faster or
    // slower, geometric in between. Out-of-range values are bounded.
    void setRate(std::int32_t rate);
    std::int32_t rate() const { return rate_; }
    // 0..100, 100 being espeak-ng's normal volume. Bounded.
    void setVolume(std::int32_t volume);
    std::int32_t volume() const { return volume_; }

    // The speed handed to espeak-ng for the current rate.
    int wordsPerMinute() const;
    // Blocks until espeak-ng has finished what it was given (tests, bench).
    void waitUntilDone() const;

  private:
    EspeakBackEnd(EspeakOptions options, std::vector<EspeakVoiceItem> voices);

    EspeakOptions options_;
    std::vector<EspeakVoiceItem> voices_;
    EspeakVoiceItem voice_;
    std::int32_t rate_ = 0;
    std::int32_t volume_ = 100;
};

}  // namespace tallyclock
