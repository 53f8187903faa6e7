// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DesktopAlarmOutputs.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <mutex>

#include "desktop/OpenTarget.h"
#include "platform/AlarmSound.h"
#include "platform/ProcessLauncher.h"
#include "platform/SoundPlayer.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

// Carries out alarm actions on the desktop: sounds through a player built when first needed,
// commands through a background launch queue, documents through the desktop's opener and text
// through the speech engine. Hooks, when set, take the place of the command and document paths.
// Failures go through a relay shared with the launch callbacks, whose mutex guards the handler and
// the open flag; it queues reports to the application's thread and drops those still waiting once
// the outputs are destroyed.
struct FailureRelay {
    std::mutex lock;
    DesktopAlarmOutputs::FailureHandler handler;
    bool open = true;

    // From any thread; the handler runs on the application's thread, while
    // the outputs live.
    void post(DesktopAlarmOutputs::Failure kind, const std::string& text,
              const std::shared_ptr<FailureRelay>& self) {
        std::lock_guard<std::mutex> hold(lock);
        QCoreApplication* app = QCoreApplication::instance();
        if (!open || !handler || app == nullptr)
            return;
        QMetaObject::invokeMethod(
            app,
            [weak = std::weak_ptr<FailureRelay>(self), kind, text] {
                // Looked up again at delivery, because the outputs may have gone or the handler
                // may have been replaced since the report was queued.
                const std::shared_ptr<FailureRelay> relay = weak.lock();
                if (!relay)
                    return;
                // The handler is copied under the lock and called after its release, so one that
                // calls setFailureHandler does not deadlock on this non-recursive mutex.
                DesktopAlarmOutputs::FailureHandler tell;
                {
                    std::lock_guard<std::mutex> held(relay->lock);
                    if (relay->open)
                        tell = relay->handler;
                }
                if (tell)
                    tell(kind, text);
            },
            Qt::QueuedConnection);
    }
};

DesktopAlarmOutputs::DesktopAlarmOutputs(SpeechEngine& speech, Hooks hooks)
    : speech_(speech), hooks_(std::move(hooks)), relay_(std::make_shared<FailureRelay>()) {}

DesktopAlarmOutputs::~DesktopAlarmOutputs() {
    {
        // The relay is closed before anything else goes, so queued reports and those of launches
        // still under way find no handler. Launch callbacks hold their own reference to the relay,
        // which keeps its mutex valid for them.
        std::lock_guard<std::mutex> hold(relay_->lock);
        relay_->open = false;
        relay_->handler = nullptr;
    }
    // Goes before the player, which it was constructed on by reference.
    alarmSound_.reset();
    player_.reset();
}

// Makes the player and its alarm sound together, so either both exist or neither does; the queries
// below rely on that.
AlarmSound& DesktopAlarmOutputs::sound() {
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
    // A negative loop time counts as zero: -5 becomes 0, while 30 stays 30.
    const int loopSeconds = std::max(loopFor, 0);
    const QString text = QString::fromUtf8(sound.data(), static_cast<qsizetype>(sound.size()));
    if (source == SoundSource::File)
        this->sound().playFile(text, loopSeconds);
    else
        this->sound().playAlias(text, loopSeconds);
}

void DesktopAlarmOutputs::runCommand(std::string_view commandLine) {
    // An owned copy, since the launch callback can run after the caller's view has ended.
    const std::string text(commandLine);
    if (hooks_.runCommand) {
        hooks_.runCommand(text);
        return;
    }
    // Started in the background: a burst of command alarms in one tick must
    // not hold up the tick.
    launches_.launch(splitCommandLine(text), [relay = relay_, text](bool started) {
        if (!started)
            relay->post(Failure::Command, text, relay);
    });
}

void DesktopAlarmOutputs::refuseCutCommand(std::string_view text) {
    relay_->post(Failure::CutCommand, std::string(text), relay_);
}

void DesktopAlarmOutputs::setFailureHandler(FailureHandler handler) {
    std::lock_guard<std::mutex> hold(relay_->lock);
    relay_->handler = std::move(handler);
}

void DesktopAlarmOutputs::shellOpen(std::string_view target) {
    const std::string text(target);
    if (hooks_.shellOpen) {
        hooks_.shellOpen(text);
        return;
    }
    // Serves two cases: openTarget receives it to report a failure itself, and it is called
    // directly when openTarget returns false.
    auto failed = [relay = relay_, text] { relay->post(Failure::Document, text, relay); };
    if (!tallyclock::openTarget(QString::fromStdString(text), failed))
        failed();
}

void DesktopAlarmOutputs::speak(std::string_view text) {
    if (beforeSpeech_) {
        auto action = std::move(beforeSpeech_);
        // Emptied before the action runs, since a moved-from std::function has no specified state.
        // Calls to speak or prepareSpeech made by the action then reach the engine instead of
        // finding the action still pending.
        beforeSpeech_ = nullptr;
        action();
    }
    speech_.speak(text);
}

void DesktopAlarmOutputs::prepareSpeech() {
    if (!beforeSpeech_)
        speech_.prepare();
}

void DesktopAlarmOutputs::prepareSound() {
    sound();
}

// Like the queries after it, this answers without making the player, so asking costs nothing
// before the first sound.
bool DesktopAlarmOutputs::soundReady() const {
    return player_ && player_->isReady();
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
