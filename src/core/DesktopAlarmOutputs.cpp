// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DesktopAlarmOutputs.h"

#include <QString>
#include <algorithm>
#include <limits>

#include "desktop/OpenTarget.h"
#include "platform/AlarmSound.h"
#include "platform/ProcessLauncher.h"
#include "platform/SoundPlayer.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

DesktopAlarmOutputs::DesktopAlarmOutputs(SpeechEngine& speech, Hooks hooks)
    : speech_(speech), hooks_(std::move(hooks)) {}

DesktopAlarmOutputs::~DesktopAlarmOutputs() {
    alarmSound_.reset();
    player_.reset();
}

AlarmSound& DesktopAlarmOutputs::sound() {
    if (!player_) {
        player_ = std::make_unique<SoundPlayer>(hooks_.recorder);
        alarmSound_ = std::make_unique<AlarmSound>(*player_);
    }
    return *alarmSound_;
}

void DesktopAlarmOutputs::stopSound() {
    pendingLoopSeconds_ = 0;
    // Nothing can play before the player exists.
    if (alarmSound_)
        alarmSound_->stop();
}

void DesktopAlarmOutputs::armSoundStopTimer(std::int64_t milliseconds) {
    const std::int64_t seconds =
        std::clamp<std::int64_t>((milliseconds + 999) / 1000, 0, std::numeric_limits<int>::max());
    pendingLoopSeconds_ = static_cast<int>(seconds);
}

void DesktopAlarmOutputs::playSound(std::string_view sound, SoundSource source, bool loop) {
    const int loopSeconds = loop ? std::max(1, pendingLoopSeconds_) : 0;
    pendingLoopSeconds_ = 0;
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
    const std::vector<std::string> words = splitCommandLine(text);
    if (!words.empty())
        spawnDetached(words);
}

void DesktopAlarmOutputs::shellOpen(std::string_view target) {
    const std::string text(target);
    if (hooks_.shellOpen) {
        hooks_.shellOpen(text);
        return;
    }
    tallyclock::openTarget(QString::fromStdString(text));
}

void DesktopAlarmOutputs::speak(std::u16string_view text) {
    if (beforeSpeech_) {
        auto action = std::move(beforeSpeech_);
        beforeSpeech_ = nullptr;
        action();
    }
    speech_.speak(text);
}

bool DesktopAlarmOutputs::soundPlaying() const {
    return player_ && player_->isPlaying();
}

bool DesktopAlarmOutputs::soundStopTimerActive() const {
    return alarmSound_ && alarmSound_->timerActive();
}

int DesktopAlarmOutputs::soundStopTimerIntervalMs() const {
    return alarmSound_ ? alarmSound_->timerIntervalMs() : 0;
}

}  // namespace tallyclock
