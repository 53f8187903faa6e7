// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Application.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QPixmapCache>
#include <QTimer>
#include <functional>
#include <utility>

#include "core/Commands.h"
#include "core/FailureNotices.h"
#include "core/MainFrame.h"
#include "core/OptionOperations.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "desktop/DeferredIconStyle.h"
#include "desktop/DesktopNotifications.h"
#include "desktop/SleepWatcher.h"
#include "engine/TimerRow.h"
#include "platform/ProcessInfo.h"
#include "settings/OptionSchema.h"
#include "settings/ProfileLocation.h"

namespace tallyclock {

namespace {

// Runs an action once, just after the window's first expose has been painted,
// or after a while if no paint comes (a window mapped out of sight).
class FirstExposeWatcher : public QObject {
  public:
    FirstExposeWatcher(QWidget* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {
        window->installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, [this] { runOnce(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Expose ||
            event->type() == QEvent::UpdateRequest) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { runOnce(); });
        }
        return false;
    }

  private:
    static constexpr int kLatestMs = 2000;
    void runOnce() {
        if (!action_)
            return;
        const std::function<void()> action = std::exchange(action_, nullptr);
        action();
        deleteLater();
    }
    std::function<void()> action_;
};

}  // namespace

Application::Application(Config config)
    : config_(std::move(config)), clock_(config_.clock ? config_.clock : &systemClock_) {
    store_ = std::make_unique<SettingsStore>(config_.profilePath.empty() ? defaultProfilePath()
                                                                         : config_.profilePath);
    // Problems met reading the profile now are shown once the window is up.
    store_->setProblemReporter(&problemNotice_);
    tray_ = config_.makeTray ? config_.makeTray() : nullptr;
    withTray_ = tray_ != nullptr;
    // Without one the icon is never set up, and hiding does nothing.
    if (!tray_)
        tray_ = std::make_unique<TrayIcon>();
    layered_ = std::make_unique<LayeredWindowSupport>();
    speech_ = std::make_unique<SpeechEngine>();
    options_ = std::make_unique<AppOptions>(*store_);
    outputs_ = std::make_unique<DesktopAlarmOutputs>(*speech_, config_.outputs);
    alarmActions_ = std::make_unique<AlarmActions>(*options_, *outputs_);
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        rowAlarms_[at] = std::make_unique<RowAlarms>(i, *alarmActions_);
        rows_[at] = std::make_unique<TimerRow>(i, *store_, relay_, *rowAlarms_[at]);
    }
    layered_->load();
    // One face for every window: menus in the dialog font as well, so that a
    // second Japanese font is not loaded only for the menu texts.
    QApplication::setFont(dialogFont());
    // Qt's pixmap cache keeps the style's button and list drawings, and each
    // insertion arms a flush timer that wakes the idle program every 10-30 s
    // for minutes. The windows are small and seldom repainted, so drawing
    // them afresh costs less than those wakeups.
    QPixmapCache::setCacheLimit(0);
    DeferredIconStyle::install();
}

Application::~Application() {
    if (frame_)
        frame_->shutdown();
    relay_.setTarget(nullptr);
    for (auto& alarms : rowAlarms_)
        alarms->setNotices(nullptr);
    frame_.reset();
    layered_->unload();
    // The rows go in the order 2, 1, 0, then the other objects backwards.
    for (int i = 2; i >= 0; --i)
        rows_[static_cast<std::size_t>(i)].reset();
    for (auto& relay : rowAlarms_)
        relay.reset();
    alarmActions_.reset();
    outputs_.reset();
    options_.reset();
    speech_.reset();
    layered_.reset();
    tray_.reset();
    problemNotice_.setNotifications(nullptr);
    store_->setProblemReporter(nullptr);
    store_.reset();
}

bool Application::initialise() {
    CoreServices services{
        *store_, *options_, *layered_, *speech_,
        *tray_,  *clock_,   *outputs_, {rows_[0].get(), rows_[1].get(), rows_[2].get()}};
    frame_ = std::make_unique<MainFrame>(services);
    if (!frame_)
        return false;
    relay_.setTarget(frame_.get());
    MainFrame& frame = *frame_;
    problemNotice_.setOwner(&frame);
    // A save that fails at the end (the selections) is shown before the end.
    QObject::connect(&frame, &MainFrame::finishing, &problemNotice_,
                     [this] { problemNotice_.finish(); });
    outputs_->setFailureHandler([this](DesktopAlarmOutputs::Failure kind, const std::string& text) {
        if (!frame_ || frame_->isShutDown())
            return;
        const QString what = QString::fromStdString(text);
        switch (kind) {
            case DesktopAlarmOutputs::Failure::Command:
                frame_->failures().tell(commandFailedText(), what, QStringLiteral("C:") + what);
                break;
            case DesktopAlarmOutputs::Failure::Document:
                frame_->failures().tell(openFailedText(), what, QStringLiteral("D:") + what);
                break;
            case DesktopAlarmOutputs::Failure::CutCommand:
                frame_->failures().tell(cutCommandText(), what, QStringLiteral("X:") + what);
                break;
        }
    });
    addAlarmObserver([this](int row, const AlarmEntry& alarm, std::string_view displayText) {
        if (frame_)
            announceAlarm(*frame_, row, alarm, displayText);
    });

    if (withTray_)
        frame.setUpTray();
    // The stacking is a window flag that is cheapest set before the window is
    // first shown, so the switches come before showing it.
    for (const CommandRow& command : commandTable())
        if (command.stored != nullptr)
            applySwitch(frame, command.id, SwitchChange::Show);
    if (config_.notifications) {
        // The service is reached once the window is up, or by the first notice.
        notifications_ = std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus());
        auto* notices = new AlarmNotices(frame, *notifications_);
        frame.failures().setNotifications(notifications_.get());
        problemNotice_.setNotifications(notifications_.get());
        for (auto& alarms : rowAlarms_)
            alarms->setNotices(notices);
        // Every way of ending runs the shutdown: none leaves a notice behind
        // whose buttons would reach a program that is gone.
        QObject::connect(&frame, &MainFrame::closed, notifications_.get(),
                         [this] { notifications_->withdrawAll(); });
    }

    const bool resident = options::kResident.read(*store_);
    frame.appendStartupItems(resident);
    if (resident) {
        tray_->hideIntoTray(&frame);
        startDesktopServices();
    } else {
        // The first frame needs neither the buses' listeners nor speech.
        new FirstExposeWatcher(&frame, [this] {
            startDesktopServices();
            if (config_.deferSpeech)
                loadSpeechLate();
        });
        frame.show();
    }
    layered_->setAlpha(&frame, 0, options_->activeAlpha, LayeredWindowSupport::kAlphaFlag);
    layered_->followActivation(&frame, *options_);

    // The program registers the real engines; tests run without any.
    if (config_.registerSpeech)
        config_.registerSpeech(*speech_, *options_);
    if (!config_.deferSpeech || resident)
        loadSpeech();
    else
        outputs_->setBeforeFirstSpeech([this] { loadSpeech(); });

    frame.startTicking();
    restoreSelection(*store_, frame);
    return true;
}

void Application::startDesktopServices() {
    if (desktopServicesStarted_ || !frame_ || frame_->isShutDown())
        return;
    desktopServicesStarted_ = true;
    if (notifications_)
        notifications_->start();
    if (config_.watchSleep) {
        // Woken up: the display and the report of what the sleep passed at
        // once, not a tick interval later.
        auto* sleep = new SleepWatcher(QDBusConnection::systemBus(), frame_.get());
        QObject::connect(sleep, &SleepWatcher::resumed, frame_.get(), &MainFrame::tick);
        // A wake-up before the watcher listened went unheard: catch up on it.
        if (frame_->anyRowTicking())
            frame_->tick();
    }
}

void Application::loadSpeechLate() {
    if (frame_ && frame_->isShutDown())
        return;
    loadSpeech();
    // The sound player is made by the first sound: starting GStreamer and
    // its plugins costs some 4 MiB that a program without sound alarms never
    // needs. Start-up leaves freed heap behind; give it back as every command does.
    trimWorkingSet();
}

void Application::loadSpeech() {
    if (speechLoaded_ || (frame_ && frame_->isShutDown()))
        return;
    speechLoaded_ = true;
    outputs_->setBeforeFirstSpeech(nullptr);
    speech_->load(store_.get(), frame_.get());
    // A row with voice alarms may have started before the engine was loaded.
    const std::array<TimerRow*, 3> rows{rows_[0].get(), rows_[1].get(), rows_[2].get()};
    prepareOutputs(rows);
}

}  // namespace tallyclock
