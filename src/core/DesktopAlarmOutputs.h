// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "engine/AlarmActions.h"
#include "platform/LaunchQueue.h"

namespace tallyclock {

class AlarmSound;
struct FailureRelay;
class SoundPlayer;
class SoundRecorder;
class SpeechEngine;

// The alarm actions' outside world on this desktop: the one sound player with
// its stop timer (102), detached commands, the desktop's opener and the speech
// engine. The sound player is made when a row with sound alarms starts (or at
// the first sound), so that sound costs neither start-up time nor memory
// until it may be played.
class DesktopAlarmOutputs final : public AlarmOutputs {
  public:
    using TextAction = std::function<void(const std::string&)>;

    struct Hooks {
        SoundRecorder* recorder = nullptr;  // plays into it instead of the sound card
        TextAction runCommand;              // default: split and start detached
        TextAction shellOpen;               // default: the desktop's opener
    };

    DesktopAlarmOutputs(SpeechEngine& speech, Hooks hooks);
    ~DesktopAlarmOutputs() override;

    void stopSound() override;
    void playSound(std::string_view sound, SoundSource source, int loopFor) override;
    void runCommand(std::string_view commandLine) override;
    void shellOpen(std::string_view target) override;
    void speak(std::string_view text) override;
    // Before the speech engine is loaded this does nothing: loading it asks
    // the running rows again.
    void prepareSpeech() override;
    // Makes the sound player, which loads the sound module in the background.
    void prepareSound() override;

    void refuseCutCommand(std::string_view text) override;

    // A command that could not be started, a document that could not be
    // opened, a command not run because its stored text arrived cut: told on
    // this thread, with the alarm's text.
    enum class Failure { Command, Document, CutCommand };
    using FailureHandler = std::function<void(Failure, const std::string& text)>;
    void setFailureHandler(FailureHandler handler);

    // Runs once before the first spoken text; loads the speech engine late.
    void setBeforeFirstSpeech(std::function<void()> action) { beforeSpeech_ = std::move(action); }

    // The sound module is loaded and the player's stream made: a sound now starts at once.
    bool soundReady() const;
    bool soundPlaying() const;
    bool soundLooping() const;
    // The file that plays (a system sound's theme file); empty in silence.
    QString soundFile() const;
    bool soundStopTimerActive() const;
    int soundStopTimerIntervalMs() const;

  private:
    AlarmSound& sound();

    SpeechEngine& speech_;
    Hooks hooks_;
    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<AlarmSound> alarmSound_;
    std::function<void()> beforeSpeech_;
    // Brings the launch thread's failures to this thread, while this lives.
    std::shared_ptr<FailureRelay> relay_;
    LaunchQueue launches_;
};

}  // namespace tallyclock
