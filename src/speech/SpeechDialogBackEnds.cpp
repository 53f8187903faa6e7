// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechDialogBackEnds.h"

#include "speech/AsyncSpeechBackEnd.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

namespace {

// An espeak-ng voice is chosen by its description, which is unique in the list.
class EspeakVoiceToken : public SpeechVoiceToken {
  public:
    explicit EspeakVoiceToken(std::string description) : description_(std::move(description)) {}
    const std::string& description() const { return description_; }

  private:
    std::string description_;
};

class EspeakTrialVoice : public SpeechTrialVoice {
  public:
    explicit EspeakTrialVoice(std::unique_ptr<EspeakBackEnd> voice) : voice_(std::move(voice)) {}

    void setVoice(const SpeechVoiceToken* token) override {
        if (const auto* espeak = dynamic_cast<const EspeakVoiceToken*>(token))
            voice_->selectVoice(espeak->description());
    }
    void setRate(std::int32_t rate) override { voice_->setRate(rate); }
    std::optional<std::int32_t> rate() override { return voice_->rate(); }
    void setVolume(std::int32_t volume) override { voice_->setVolume(volume); }
    std::optional<std::int32_t> volume() override { return voice_->volume(); }

  private:
    std::unique_ptr<EspeakBackEnd> voice_;
};

}  // namespace

std::vector<SpeechVoiceEntry> LinuxSpeechDialogBackEnds::sapi5Voices() {
    std::vector<SpeechVoiceEntry> entries;
    for (const EspeakVoiceItem& item : espeakVoiceList())
        entries.push_back({item.description, std::make_unique<EspeakVoiceToken>(item.description)});
    return entries;
}

std::unique_ptr<SpeechTrialVoice> LinuxSpeechDialogBackEnds::createSapi5Voice() {
    SpeechSettings settings;
    settings.engineKind = kEngineSapi5;
    settings.speedUnset = settings.volumeUnset = settings.pitchUnset = true;
    std::unique_ptr<EspeakBackEnd> voice = EspeakBackEnd::create(settings, espeak_);
    if (!voice)
        return nullptr;
    return std::make_unique<EspeakTrialVoice>(std::move(voice));
}

std::optional<std::vector<std::string>> LinuxSpeechDialogBackEnds::sapi4Modes() {
    return SpeechdBackEnd::listModes(speechd_);
}

std::optional<std::string> LinuxSpeechDialogBackEnds::sapi4CurrentModeName(
    const SpeechEngine& engine) {
    const SpeechBackEnd* live = engine.backEnd(kEngineSapi4);
    if (const auto* background = dynamic_cast<const AsyncSpeechBackEnd*>(live))
        live = background->ready();
    if (const auto* speechd = dynamic_cast<const SpeechdBackEnd*>(live))
        return speechd->currentModeName();
    return std::nullopt;
}

std::optional<SpeechdProbe> LinuxSpeechDialogBackEnds::sapi4Probe(std::string_view modeName) {
    return SpeechdBackEnd::probe(modeName, speechd_);
}

}  // namespace tallyclock
