// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AlarmNotices.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/ProfileProblemNotice.h"
#include "desktop/LayeredWindowSupport.h"
#include "engine/RowView.h"
#include "engine/TimeSource.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

class DesktopNotifications;
class MainFrame;
class TimerRow;
class TrayIcon;

// Routes the rows' window-system needs to the main window once it exists.
class RowViewRelay final : public RowView {
  public:
    void setTarget(RowView* target) { target_ = target; }
    std::string comboText(int row) override { return target_ ? target_->comboText(row) : "---"; }
    void setDisplayText(int row, std::string_view text) override {
        if (target_)
            target_->setDisplayText(row, text);
    }
    void showRowState(int row, RowState previous, RowState state) override {
        if (target_)
            target_->showRowState(row, previous, state);
    }
    void stopAlarmSound() override {
        if (target_)
            target_->stopAlarmSound();
    }
    void alarmsHandled(int row) override {
        if (target_)
            target_->alarmsHandled(row);
    }

  private:
    RowView* target_ = nullptr;
};

// The program's single objects, built in this order and destroyed in the
// reverse one: the store, the tray icon, the transparency support, the speech
// engine, the options and the three rows; then the main window, which goes
// first. Needs a running QApplication.
class Application {
  public:
    struct Config {
        std::string profilePath;            // empty: the profile beside the program
        const TimeSource* clock = nullptr;  // null: the system clock
        DesktopAlarmOutputs::Hooks outputs;
        std::function<std::unique_ptr<TrayIcon>()> makeTray;  // null: no tray icon
        // Registers the speech back ends on the engine before it is loaded.
        std::function<void(SpeechEngine&, const AppOptions&)> registerSpeech;
        // Desktop notifications on the session bus; logind's sleep signal on
        // the system bus. Off unless asked for, so tests never reach the
        // user's buses.
        bool notifications = false;
        bool watchSleep = false;
        // Loads speech once the first window is up instead of before it is
        // shown (sound is always made by the first sound).
        bool deferSpeech = true;
    };

    explicit Application(Config config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the main window, sets up menus, tray, opacity, switches and the
    // tick timer, and restores the selections. False when the window cannot
    // be made.
    bool initialise();

    MainFrame* mainFrame() const { return frame_.get(); }
    SettingsStore& store() { return *store_; }
    AppOptions& options() { return *options_; }
    SpeechEngine& speech() { return *speech_; }
    TrayIcon& tray() { return *tray_; }
    DesktopAlarmOutputs& outputs() { return *outputs_; }
    TimerRow& row(int index) { return *rows_[static_cast<std::size_t>(index)]; }
    bool speechLoaded() const { return speechLoaded_; }
    // The notifications' listeners and the sleep watcher, set up once the
    // window has been painted (at once when the program starts resident).
    bool desktopServicesStarted() const { return desktopServicesStarted_; }
    // Told of every alarm a row fires, after it has been carried out.
    void addAlarmObserver(const RowAlarms::Observer& observer) {
        for (auto& rowAlarms : rowAlarms_)
            rowAlarms->addObserver(observer);
    }

  private:
    void startDesktopServices();
    void loadSpeechLate();
    void loadSpeech();

    Config config_;
    SystemTimeSource systemClock_;
    const TimeSource* clock_;
    ProfileProblemNotice problemNotice_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<TrayIcon> tray_;
    bool withTray_ = false;
    std::unique_ptr<LayeredWindowSupport> layered_;
    std::unique_ptr<SpeechEngine> speech_;
    std::unique_ptr<AppOptions> options_;
    std::unique_ptr<DesktopAlarmOutputs> outputs_;
    std::unique_ptr<AlarmActions> alarmActions_;
    std::array<std::unique_ptr<RowAlarms>, 3> rowAlarms_;
    std::unique_ptr<DesktopNotifications> notifications_;
    RowViewRelay relay_;
    std::array<std::unique_ptr<TimerRow>, 3> rows_;
    std::unique_ptr<MainFrame> frame_;
    bool speechLoaded_ = false;
    bool desktopServicesStarted_ = false;
};

}  // namespace tallyclock
