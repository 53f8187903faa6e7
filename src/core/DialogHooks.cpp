// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DialogHooks.h"

#include <QLabel>

#include "core/CommandIds.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "editor/TimerSettingsDialog.h"
#include "options/OptionsDialog.h"
#include "speech/SpeechDialog.h"

namespace tallyclock {

namespace {

// What the options dialog needs of the main window.
class MainFrameOptionsHost final : public OptionsHost {
  public:
    explicit MainFrameOptionsHost(MainFrame& frame) : frame_(frame) {}

    QRect mainWindowFrame() const override { return frame_.frameGeometry(); }
    int panelDisplayInnerWidth() const override {
        // The width inside the display's frame; rowDisplaySize below gives the whole widget, frame
        // included. Row 0 is measured for both.
        return frame_.panel()->display(0)->contentsRect().width();
    }
    QSize rowDisplaySize() const override { return frame_.panel()->display(0)->size(); }
    // startTicking reads the stored interval again.
    void restartTick(int /*intervalMs*/) override { frame_.startTicking(); }
    // This pass already fits the main window and lays out the compact window; the next override
    // does that last step alone.
    void applyAppearance() override { frame_.reapplyAppearance(); }
    void layoutCompactWindow() override { frame_.layoutCompactWindow(); }

  private:
    MainFrame& frame_;
};

}  // namespace

// The hooks keep a pointer to the frame and fetch its services and panel when a command runs, so
// the frame must live as long as they can be called.
void connectDialogs(MainFrame& frame) {
    MainFrame* owner = &frame;
    frame.setCommandHook(command::kOptions, [owner](int) {
        // The host lives on the stack for this one call, which is enough because the dialog is
        // modal.
        MainFrameOptionsHost host(*owner);
        const CoreServices& s = owner->services();
        runOptionsDialog(owner, s.store, s.options, host);
    });
    frame.setCommandHook(command::kSpeech, [owner](int) {
        const CoreServices& s = owner->services();
        runSpeechDialog(owner, s.speech, s.store);
    });
    // One handler serves all the editor commands and works out the row from the id it receives:
    // 338 - 336 gives row 2.
    const auto openEditor = [owner](int commandId) {
        const CoreServices& s = owner->services();
        TimerPanel* panel = owner->panel();
        TimerSettingsEditorContext context{
            s.store, s.options, s.outputs, {panel->combo(0), panel->combo(1), panel->combo(2)}, {}};
        // 305 opens the editor for no row (-31), 336 + i for row i.
        runTimerSettingsDialog(owner, context, commandId - command::kSettingCheck);
    };
    frame.setCommandHook(command::kSettingsEditor, openEditor);
    // Registers ids 336 to 338, one for each row.
    for (int i = 0; i < command::kRowCount; ++i)
        frame.setCommandHook(command::kSettingCheck + i, openEditor);
}

}  // namespace tallyclock
