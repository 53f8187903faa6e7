// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/TickGap.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

struct AppOptions;

// The outside world of the alarm actions; the user interface adapts it to the
// sound player, the process launcher, the shell and the speech engine. Every
// call is fire-and-forget: failures stay silent.
class AlarmOutputs {
  public:
    enum class SoundSource {
        File,         // a sound file path
        SystemAlias,  // a system sound alias such as ".Default" or "SystemHand"
    };

    virtual ~AlarmOutputs() = default;

    // Disarms the sound-stop timer (102) and ends whatever alarm sound plays.
    virtual void stopSound() = 0;
    // Plays asynchronously: once when loopFor is 0 or less, else looping, with
    // the sound-stop timer (102) ending it after loopFor seconds. An unplayable
    // sound plays the default sound.
    virtual void playSound(std::string_view sound, SoundSource source, int loopFor) = 0;
    // Starts the command line as a detached process (no shell, nobody waits).
    virtual void runCommand(std::string_view commandLine) = 0;
    // Opens a document, folder or URL with the desktop's default handler.
    virtual void shellOpen(std::string_view target) = 0;
    // Speaks the text, ending what is still spoken; nothing without an engine.
    virtual void speak(std::string_view text) = 0;
    // A command or document whose stored text arrived cut is never started:
    // what is left of it is told here instead.
    virtual void refuseCutCommand(std::string_view /*text*/) {}
    // A voice alarm is coming: have the speech engine made now, in the
    // background, so that the first text is not held up by making it.
    virtual void prepareSpeech() {}
    // A sound alarm is coming: have the sound back end loaded now, in the
    // background, so that the first sound starts at its second.
    virtual void prepareSound() {}
};

// Where a row's tick sends the alarms that are due.
class AlarmHandler {
  public:
    virtual ~AlarmHandler() = default;
    virtual void fireAlarm(const AlarmEntry& alarm, std::string_view displayText) = 0;
    // The alarms of a row that a gap passed (the newest may have fired late
    // through fireAlarm just before).
    virtual void reportMissed(int /*row*/, const MissedAlarms& /*missed*/) {}
    // A running row has voice alarms to come.
    virtual void prepareSpeech() {}
    // A running row has sound alarms to come.
    virtual void prepareSound() {}
};

// Whether the alarm speaks when it fires (with the sound switch on).
bool isVoiceAlarm(const AlarmEntry& alarm);
// Whether the alarm plays a system sound or a sound file when it fires (with the sound
// switch on).
bool isSoundAlarm(const AlarmEntry& alarm);

// The voice text of an alarm: the display text put in place of the first
// "{%N}" (or, without one, the first "{%n}"), its trailing unit replaced by the
// configured word. A text without a placeholder comes back unchanged.
std::string composeVoiceText(std::string_view alarmText, std::string_view displayText,
                             const AppOptions& options);

// Carries out one alarm: a command whatever the sound switch; sounds and voice
// only with the sound switch on; nothing for an empty text or an unknown kind.
void fireAlarm(const AppOptions& options, AlarmOutputs& outputs, const AlarmEntry& alarm,
               std::string_view displayText);

// The handler the main window gives its rows: fireAlarm with its options and
// outputs. The options are read at each alarm, so switching sound takes effect
// at once.
class AlarmActions final : public AlarmHandler {
  public:
    AlarmActions(const AppOptions& options, AlarmOutputs& outputs)
        : options_(options), outputs_(outputs) {}
    void fireAlarm(const AlarmEntry& alarm, std::string_view displayText) override {
        tallyclock::fireAlarm(options_, outputs_, alarm, displayText);
    }
    // With the sound switch off nothing speaks or sounds, so nothing is made.
    void prepareSpeech() override;
    void prepareSound() override;

  private:
    const AppOptions& options_;
    AlarmOutputs& outputs_;
};

}  // namespace tallyclock
