// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DesktopAlarmOutputs.h"

#include <QString>
#include <algorithm>

#include "desktop/OpenTarget.h"
#include "platform/AlarmSound.h"
#include "platform/ProcessLauncher.h"
#include "platform/SoundPlayer.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

// Carries the alarm actions out to the sound player, to processes, to the desktop's opener and to
// the speech engine. Sound requests go through sound(), which builds the player and the stop-timer
// object on top of it as a pair. The queries look at that pair without creating it, so they report
// silence until something was played. Commands and opens go to a hook when one is set, otherwise
// to the launch queue or the opener.
DesktopAlarmOutputs::DesktopAlarmOutputs(SpeechEngine& speech, Hooks hooks)
    : speech_(speech), hooks_(std::move(hooks)) {}

// The alarm sound was built on *player_, so it has to go before the player does.
DesktopAlarmOutputs::~DesktopAlarmOutputs() {
    alarmSound_.reset();
    player_.reset();
}

AlarmSound& DesktopAlarmOutputs::sound() {
    // Both objects are made together, so testing player_ alone tells whether the pair exists.
    if (!player_) {
        player_ = std::make_unique<SoundPlayer>(hooks_.recorder);
        alarmSound_ = std::make_unique<AlarmSound>(*player_);
    }
    return *alarmSound_;
}

void DesktopAlarmOutputs::stopSound() {
    // Nothing can play before the player exists.
    if (alarmSound_)
        alarmSound_->stop();
}

void DesktopAlarmOutputs::playSound(std::string_view sound, SoundSource source, int loopFor) {
    // A negative loop time counts as none: -5 becomes 0, while 30 stays 30.
    const int loopSeconds = std::max(loopFor, 0);
    // The view need not end in a null character, so its length is passed along.
    const QString text = QString::fromUtf8(sound.data(), static_cast<qsizetype>(sound.size()));
    if (source == SoundSource::File)
        this->sound().playFile(text, loopSeconds);
    else
        this->sound().playAlias(text, loopSeconds);
}

void DesktopAlarmOutputs::runCommand(std::string_view commandLine) {
    const std::string text(commandLine);
    if (hooks_.runCommand) {
        hooks_.runCommand(text);
        return;
    }
    // Started in the background: a burst of command alarms in one tick must
    // not hold up the tick.
    launches_.launch(splitCommandLine(text));
}

void DesktopAlarmOutputs::shellOpen(std::string_view target) {
    const std::string text(target);
    if (hooks_.shellOpen) {
        hooks_.shellOpen(text);
        return;
    }
    tallyclock::openTarget(QString::fromStdString(text));
}

void DesktopAlarmOutputs::speak(std::string_view text) {
    if (beforeSpeech_) {
        // The action is moved out and the member cleared before the call, so a speak() from within
        // the action would not run it a second time. The explicit nullptr is needed because a
        // moved-from std::function has no guaranteed state.
        auto action = std::move(beforeSpeech_);
        beforeSpeech_ = nullptr;
        action();
    }
    speech_.speak(text);
}

void DesktopAlarmOutputs::prepareSpeech() {
    if (!beforeSpeech_)
        speech_.prepare();
}

bool DesktopAlarmOutputs::soundPlaying() const {
    return player_ && player_->isPlaying();
}

bool DesktopAlarmOutputs::soundLooping() const {
    return player_ && player_->isLooping();
}

QString DesktopAlarmOutputs::soundFile() const {
    return player_ ? player_->currentFile() : QString();
}

bool DesktopAlarmOutputs::soundStopTimerActive() const {
    return alarmSound_ && alarmSound_->timerActive();
}

int DesktopAlarmOutputs::soundStopTimerIntervalMs() const {
    return alarmSound_ ? alarmSound_->timerIntervalMs() : 0;
}

}  // namespace tallyclock
