// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Commands.h"

#include <QLabel>

#include "core/CommandIds.h"
#include "core/CommandRegistry.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/FailureNotices.h"
#include "core/MainFrame.h"
#include "core/OptionOperations.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "desktop/Manual.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SpeechDialog.h"
#include "editor/TimerSettingsDialog.h"
#include "engine/TimerRow.h"
#include "options/OptionsDialog.h"

namespace tallyclock {

namespace {

// What the options dialog needs of the main window.
class MainFrameOptionsHost final : public OptionsHost {
  public:
    explicit MainFrameOptionsHost(MainFrame& frame) : frame_(frame) {}

    QRect mainWindowFrame() const override { return frame_.frameGeometry(); }
    int panelDisplayInnerWidth() const override {
        return frame_.panel()->display(0)->contentsRect().width();
    }
    QSize rowDisplaySize() const override { return frame_.panel()->display(0)->size(); }
    // startTicking reads the stored interval again.
    void restartTick(int /*intervalMs*/) override { frame_.startTicking(); }
    void applyAppearance() override { frame_.reapplyAppearance(); }
    void layoutCompactWindow() override { frame_.layoutCompactWindow(); }

  private:
    MainFrame& frame_;
};

void openOptions(MainFrame& frame) {
    MainFrameOptionsHost host(frame);
    const CoreServices& s = frame.services();
    runOptionsDialog(&frame, s.store, s.options, host);
}

// 305 opens the editor for no row (-31), 336 + i on row i's selection.
void openEditor(MainFrame& frame, int row) {
    const CoreServices& s = frame.services();
    TimerPanel* panel = frame.panel();
    TimerSettingsEditorContext context{
        s.store, s.options, s.outputs, {panel->combo(0), panel->combo(1), panel->combo(2)}, {}};
    runTimerSettingsDialog(&frame, context, row);
}

// Out of the tray, un-minimised, in front. The icon stays, as it does for a
// click on it: a resident program keeps its icon and its tray menu.
void showMainWindow(MainFrame& frame) {
    TrayIcon::showWindow(&frame);
}

}  // namespace

void registerCommands(CommandRegistry& commands, MainFrame& frame) {
    using namespace command;
    MainFrame* f = &frame;
    struct Entry {
        int id;
        int count;
        CommandRegistry::Handler handler;
    };
    // Ids not listed (206-210, 302, 304, 0 for a dismissed popup) do nothing.
    const Entry table[] = {
        {kHelp, 1,
         [f](int) {
             openHelp(f, f->helpUrl(), [f](const QString& message) {
                 f->failures().tell(message.trimmed(), f->helpUrl());
             });
         }},
        {kAbout, 1, [f](int) { runAboutDialog(f); }},
        {kExit, 1, [f](int) { f->requestClose(kExit); }},
        {kClose, 1, [f](int) { f->services().tray.hideMainWindow(); }},
        {kOptions, 1, [f](int) { openOptions(*f); }},
        {kTopmost, 1, [f](int) { applyTopmost(f->services().options, *f, true); }},
        {kSoundSwitch, 1,
         [f](int) {
             applySoundSwitch(f->services().options, *f, true);
             prepareSpeech(f->services().rows);
         }},
        {kNotifySwitch, 1, [f](int) { applyNotifySwitch(f->services().options, *f, true); }},
        {kCompactWindow, 1, [f](int) { f->toggleCompactWindow(); }},
        {kSpeech, 1,
         [f](int) {
             runSpeechDialog(f, f->services().speech, f->services().store);
             // The dialog leaves a new engine that nothing has made yet.
             prepareSpeech(f->services().rows);
         }},
        {kToTray, 1, [f](int) { f->services().tray.hideMainWindow(); }},
        {kStopSound, 1, [f](int) { f->services().outputs.stopSound(); }},
        {kShowMainWindow, 1, [f](int) { showMainWindow(*f); }},
        {kAllStartStop, 1, [f](int) { f->allRowsStartStop(); }},
        {kAllPauseRestart, 1, [f](int) { f->allRowsPauseRestart(); }},
        {kSettingsEditor, 1, [f](int) { openEditor(*f, kEditorNoRow); }},
        {kStartStopToggle, kRowCount,
         [f](int id) {
             f->rowCommand(kStartStopToggle, id - kStartStopToggle, true, true, false);
         }},
        {kPauseToggle, kRowCount,
         [f](int id) { f->rowCommand(kPauseToggle, id - kPauseToggle, false, false, true); }},
        {kSettingCheck, kRowCount, [f](int id) { openEditor(*f, id - kSettingCheck); }},
        {kRowButton, kRowCount,
         [f](int id) { f->rowCommand(kRowButton, id - kRowButton, true, true, true); }},
    };
    for (const Entry& entry : table)
        commands.add(entry.id, entry.handler, entry.count);
}

}  // namespace tallyclock
