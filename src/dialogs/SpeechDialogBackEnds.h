// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/EspeakBackEnd.h"
#include "speech/SpeechdBackEnd.h"

namespace tallyclock {

class SpeechEngine;

// What an item of the kind-5 voice list carries to select its voice. The list
// owns one per item until it releases them.
class SpeechVoiceToken {
  public:
    virtual ~SpeechVoiceToken() = default;
};

struct SpeechVoiceEntry {
    std::string description;
    std::unique_ptr<SpeechVoiceToken> token;
    std::string language;  // its first language, "en-gb"; empty when unknown
};

// The temporary kind-5 voice with which the speech dialog finds the values to
// show: it takes the stored rate and volume and answers with what it uses.
class SpeechTrialVoice {
  public:
    virtual ~SpeechTrialVoice() = default;
    // A null token leaves the voice's own default.
    virtual void setVoice(const SpeechVoiceToken* token) = 0;
    virtual void setRate(std::int32_t rate) = 0;
    virtual std::optional<std::int32_t> rate() = 0;
    virtual void setVolume(std::int32_t volume) = 0;
    virtual std::optional<std::int32_t> volume() = 0;
};

// What the speech dialog asks of the engines beyond creating, speaking and
// purging, which go through the SpeechEngine.
class SpeechDialogBackEnds {
  public:
    virtual ~SpeechDialogBackEnds() = default;

    // Has the live engine made, if nothing did yet, and waits a bounded time
    // for it, so that the dialog opens on the kind it really got.
    virtual void settleEngine(const SpeechEngine&) {}

    // Kind 5: the installed voices in list order, each with its token.
    virtual std::vector<SpeechVoiceEntry> sapi5Voices() = 0;
    // Kind 5: a temporary voice, or null when the engine cannot start.
    virtual std::unique_ptr<SpeechTrialVoice> createSapi5Voice() = 0;

    // Kind 4: the installed modes' names, or nothing when the engine cannot
    // be reached at all.
    virtual std::optional<std::vector<std::string>> sapi4Modes() = 0;
    // Kind 4: the name of the live engine's mode, when it has one.
    virtual std::optional<std::string> sapi4CurrentModeName(const SpeechEngine& engine) = 0;
    // Kind 4: the ranges and values of the mode of that name, or nothing when
    // no mode has it.
    virtual std::optional<SpeechdProbe> sapi4Probe(std::string_view modeName) = 0;
};

// The Linux engines: espeak-ng for kind 5, speech-dispatcher for kind 4.
// Each question waits for the engine's answer at most answerBound, with the
// event loop running; an engine that takes longer counts as failed.
class LinuxSpeechDialogBackEnds : public SpeechDialogBackEnds {
  public:
    static constexpr std::chrono::milliseconds kAnswerBound{2000};

    explicit LinuxSpeechDialogBackEnds(EspeakOptions espeak = {}, SpeechdOptions speechd = {},
                                       std::chrono::milliseconds answerBound = kAnswerBound)
        : espeak_(espeak), speechd_(std::move(speechd)), answerBound_(answerBound) {}

    // Questions asked on their own threads that have not returned yet,
    // including those given up on: they return once the engine answers.
    static int asksInFlight();

    std::vector<SpeechVoiceEntry> sapi5Voices() override;
    std::unique_ptr<SpeechTrialVoice> createSapi5Voice() override;
    std::optional<std::vector<std::string>> sapi4Modes() override;
    std::optional<std::string> sapi4CurrentModeName(const SpeechEngine& engine) override;
    std::optional<SpeechdProbe> sapi4Probe(std::string_view modeName) override;
    void settleEngine(const SpeechEngine& engine) override;

  private:
    EspeakOptions espeak_;
    SpeechdOptions speechd_;
    std::chrono::milliseconds answerBound_;
};

}  // namespace tallyclock
