// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <array>

#include "core/CommandIds.h"
#include "core/CommandRegistry.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/FailureNotices.h"
#include "core/MainFrame.h"
#include "core/Menus.h"
#include "core/TimerController.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "desktop/Manual.h"
#include "desktop/PlatformLimits.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SpeechDialog.h"
#include "editor/TimerSettingsDialog.h"
#include "engine/TimerRow.h"
#include "options/OptionsDialog.h"
#include "settings/OptionSchema.h"

namespace tallyclock {

namespace {

// What the options dialog needs of the main window.
class MainFrameOptionsHost final : public OptionsHost {
  public:
    // The host keeps a bare reference to the window, so it must not outlive the frame. openOptions
    // makes one on the stack for a single dialog run.
    explicit MainFrameOptionsHost(MainFrame& frame) : frame_(frame) {}

    // frameGeometry counts the window manager's title bar and borders; geometry would leave them
    // out.
    QRect mainWindowFrame() const override { return frame_.frameGeometry(); }
    // The display of row 0 stands for all three rows. contentsRect leaves out the widget's own
    // frame and margins, so this is the width left for the digits, while rowDisplaySize gives the
    // full outer size.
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

// The unnamed second parameter is there because all run functions in the table share one
// signature. For a command that is not per row, registerCommands passes 0.
void openOptions(MainFrame& frame, int) {
    // This object lives only until the function returns, so the dialog may use it during
    // runOptionsDialog but must not keep a reference to it afterwards.
    MainFrameOptionsHost host(frame);
    const CoreServices& s = frame.services();
    runOptionsDialog(&frame, s.store, s.options, host);
}

// The editor on a row's selected setting, or for no row.
void openEditor(MainFrame& frame, int row) {
    const CoreServices& s = frame.services();
    TimerPanel* panel = frame.panel();
    // The combos go in by row order, so position i belongs to row i. The context is a local, valid
    // only while runTimerSettingsDialog runs.
    TimerSettingsEditorContext context{
        s.store, s.options, s.outputs, {panel->combo(0), panel->combo(1), panel->combo(2)}, {}};
    // The row is 0 to 2 from SettingCheck, or kEditorNoRow from the SettingsEditor command. That
    // value is negative, so check for it before using the row as an index.
    runTimerSettingsDialog(&frame, context, row);
}

void showHelp(MainFrame& frame, int) {
    // The callback captures this pointer by value, so it does not depend on this function's locals
    // if it is called later. The window itself must still exist by then.
    MainFrame* f = &frame;
    tallyclock::openHelp(f, f->helpUrl(), [f](const QString& message) {
        // The failure is told through the window's notices, with the help address as its detail.
        // Trimming removes line ends and blanks around the message.
        f->failures().tell(message.trimmed(), f->helpUrl());
    });
}

// Serves both Close and ToTray. Neither ends the program; that is left to Exit, which goes through
// requestClose.
void hideToTray(MainFrame& frame, int) {
    frame.services().tray.hideMainWindow();
}

void toggleSwitch(MainFrame& frame, CommandId id) {
    applySwitch(frame, id, SwitchChange::Toggle);
}

// Sets or clears the stay-on-top flag of one window. A null window is accepted, because the
// compact window may not exist when stackOnTop calls this.
void setStackedOnTop(QWidget* window, bool on) {
    // Leaving early when the flag already has the wanted value spares a visible window the hide
    // and show that a flag change brings.
    if (window == nullptr || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Visibility must be read before the flag changes, since the change hides the window. A window
    // that was hidden stays hidden: at start-up the switches are applied before the frame is first
    // shown, and this must not bring it up early.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it; bring it back where it was.
    if (visible)
        window->show();
}

// The switched hook of Topmost: applySwitch calls it with the new value after updating the check
// marks. Both windows get the same flag, so changing between main and compact window keeps the
// stacking.
void stackOnTop(MainFrame& frame, bool on) {
    // On a platform with limited placement the menu items are marked, but the flags below are
    // still set and the option keeps its value.
    if (windowPlacementLimited())
        for (QAction* item : frame.menuItems(CommandId::Topmost))
            markUnavailableHere(item);
    setStackedOnTop(&frame, on);
    setStackedOnTop(frame.compactWindow(), on);
}

// Chooses the alternate text of AllStartStop: true stands for 全STOP, false for 全Start.
bool anyRowRunning(const MainFrame& frame) {
    return frame.anyRowRunning();
}

// 全Restart where no row can pause.
bool noRowPausable(const MainFrame& frame) {
    return !frame.anyRowPausable();
}

using Id = CommandId;

// clang-format off
const CommandRow kCommands[] = {
    {.id = Id::Help, .mainText = QT_TRANSLATE_NOOP("Menu", "ｵﾝﾗｲﾝﾍﾙﾌﾟ(&H)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "ｵﾝﾗｲﾝﾍﾙﾌﾟ"), .run = showHelp},
    {.id = Id::About, .mainText = QT_TRANSLATE_NOOP("Menu", "About(&A)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "About"),
     .run = [](MainFrame& f, int) { runAboutDialog(&f); }},
    {.id = Id::Exit, .mainText = QT_TRANSLATE_NOOP("Menu", "終了(&X)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "終了"),
     .run = [](MainFrame& f, int) { f.requestClose(CloseReason::Exit); }, .name = "quit"},
    {.id = Id::Close, .mainText = QT_TRANSLATE_NOOP("Menu", "閉じる(&C)"), .run = hideToTray},
    {.id = Id::Options, .mainText = QT_TRANSLATE_NOOP("Menu", "全般(&B)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "全般"), .run = openOptions},
    {.id = Id::Topmost, .mainText = QT_TRANSLATE_NOOP("Menu", "最前面(&F)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "最前面"),
     .run = [](MainFrame& f, int) { toggleSwitch(f, Id::Topmost); },
     .stored = &options::kTopmost, .option = &AppOptions::topmost, .switched = stackOnTop},
    {.id = Id::SoundSwitch, .mainText = QT_TRANSLATE_NOOP("Menu", "音声(&V)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "音声"),
     .run = [](MainFrame& f, int) {
         // The switch is flipped before the outputs are prepared, so code that reads soundOn there
         // finds the new value. The preparation is run for switching off as well as on.
         toggleSwitch(f, Id::SoundSwitch);
         prepareOutputs(f.services().rows);
     },
     .stored = &options::kSoundOn, .option = &AppOptions::soundOn},
    {.id = Id::NotifySwitch, .mainText = QT_TRANSLATE_NOOP("Menu", "通知(&N)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "通知"),
     .run = [](MainFrame& f, int) { toggleSwitch(f, Id::NotifySwitch); },
     .stored = &options::kNotify, .option = &AppOptions::notify},
    {.id = Id::CompactWindow, .mainText = QT_TRANSLATE_NOOP("Menu", "ｻｲｽﾞ変更(&Z)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "ｻｲｽﾞ変更"),
     .run = [](MainFrame& f, int) { f.toggleCompactWindow(); }, .name = "compact"},
    {.id = Id::Speech, .mainText = QT_TRANSLATE_NOOP("Menu", "音声合成(&S)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "音声合成"),
     .run = [](MainFrame& f, int) {
         runSpeechDialog(&f, f.services().speech, f.services().store);
         // The dialog leaves a new engine that nothing has made yet.
         prepareOutputs(f.services().rows);
     }},
    {.id = Id::ToTray, .mainText = QT_TRANSLATE_NOOP("Menu", "ﾀｽｸﾄﾚｲへ(&C)"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "ﾀｽｸﾄﾚｲへ"), .run = hideToTray},
    {.id = Id::StopSound, .mainText = QT_TRANSLATE_NOOP("Menu", "♪Stop"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "♪Stop"),
     .run = [](MainFrame& f, int) { f.services().outputs.stopSound(); }, .name = "stop-sound"},
    // Out of the tray, un-minimised, in front. The icon stays, as it does for
    // a click on it: a resident program keeps its icon and its tray menu.
    // While the compact window holds the displays it comes forward instead,
    // as for that click: the main window would show its rows without them.
    {.id = Id::ShowMainWindow, .trayText = QT_TRANSLATE_NOOP("Menu", "表示"),
     .run =
         [](MainFrame& f, int) {
             QWidget* compact = f.compactWindow();
             TrayIcon::showWindow(compact != nullptr ? compact : &f);
         },
     .name = "show"},
    // Stops that row only; its toggle would start a stopped one.
    {.id = Id::StopRow, .perRow = true,
     .run = [](MainFrame& f, int row) { f.controller().stop(row); }, .name = "stop-row"},
    {.id = Id::AllStartStop, .mainText = QT_TRANSLATE_NOOP("Menu", "全Start(&S)\tCtrl+S"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "全Start"), .shortcut = "Ctrl+S",
     .run = [](MainFrame& f, int) { f.allRowsStartStop(); },
     .alternateMainText = QT_TRANSLATE_NOOP("Menu", "全STOP(&S)\tCtrl+S"),
     .alternateTrayText = QT_TRANSLATE_NOOP("Menu", "全STOP"), .alternate = anyRowRunning},
    {.id = Id::AllPauseRestart, .mainText = QT_TRANSLATE_NOOP("Menu", "全PAUSE(&P)\tCtrl+P"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "全PAUSE"), .shortcut = "Ctrl+P",
     .run = [](MainFrame& f, int) { f.allRowsPauseRestart(); },
     .alternateMainText = QT_TRANSLATE_NOOP("Menu", "全Restart(&P)\tCtrl+P"),
     .alternateTrayText = QT_TRANSLATE_NOOP("Menu", "全Restart"), .alternate = noRowPausable},
    {.id = Id::SettingsEditor, .mainText = QT_TRANSLATE_NOOP("Menu", "ﾀｲﾏｰ設定(&T)\tCtrl+T"),
     .trayText = QT_TRANSLATE_NOOP("Menu", "ﾀｲﾏｰ設定"), .shortcut = "Ctrl+T",
     .run = [](MainFrame& f, int) { openEditor(f, command::kEditorNoRow); }},
    // The row commands' alternate texts are set by the row's state.
    {.id = Id::StartStopToggle, .perRow = true, .mainText = QT_TRANSLATE_NOOP("Menu", "Start(&S)"),
     .run = [](MainFrame& f, int row) {
         // The row's state must change first: the two calls below refresh what depends on it. If
         // this starts the only running row, anyRowRunning becomes true and the all-rows item has
         // to change from 全Start to 全STOP.
         f.applyRowCommand(RowCommand::StartStopToggle, row);
         f.showRunningState();
         f.relabel(Id::AllStartStop);
     },
     .alternateMainText = QT_TRANSLATE_NOOP("Menu", "STOP(&S)\tCtrl+S")},
    {.id = Id::PauseToggle, .perRow = true, .mainText = QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)"),
     .run = [](MainFrame& f, int row) {
         // As for StartStopToggle, the command comes before the relabelling, because noRowPausable
         // asks for the state after the change.
         f.applyRowCommand(RowCommand::PauseToggle, row);
         f.relabel(Id::AllPauseRestart);
     },
     .alternateMainText = QT_TRANSLATE_NOOP("Menu", "*Restart*(&P)")},
    {.id = Id::SettingCheck, .perRow = true, .mainText = QT_TRANSLATE_NOOP("Menu", "設定確認(&T)"),
     .run = openEditor},
    {.id = Id::RowButton, .perRow = true,
     .run = [](MainFrame& f, int row) {
         // The button can affect either all-rows text, so both are refreshed once the command has
         // been applied.
         f.applyRowCommand(RowCommand::Button, row);
         f.showRunningState();
         f.relabel(Id::AllStartStop);
         f.relabel(Id::AllPauseRestart);
     }},
};
// clang-format on

// Where the commands stand in the two menus.
using T = MenuItemType;
constexpr MenuState kChecked = MenuState::Checked;
constexpr MenuState kGrayed = MenuState::Grayed;

// Aggregate fields are filled by position, so the ones before MenuShown have to be spelled out to
// reach it. Being constexpr, this can be used inside the constant tables below.
constexpr MenuTableEntry trayOnly(CommandId id) {
    return {T::Command, id, 0, nullptr, MenuState::None, MenuShown::TrayOnly};
}

// The main menu's first popup and the tray menu: the same items, and the
// tray's own at the ends.
constexpr MenuTableEntry kSharedItems[] = {
    {T::Command, Id::AllStartStop},
    {T::Command, Id::AllPauseRestart},
    trayOnly(Id::StopSound),
    {T::Separator},
    {T::Command, Id::SettingsEditor},
    {T::Command, Id::Topmost, 0, nullptr, kChecked},
    {T::Command, Id::SoundSwitch, 0, nullptr, kChecked},
    {T::Command, Id::NotifySwitch, 0, nullptr, kChecked},
    {T::Command, Id::CompactWindow},
    {T::Popup, Id::None, 0, QT_TRANSLATE_NOOP("Menu", "設定(&O)"), MenuState::None, MenuShown::Both,
     QT_TRANSLATE_NOOP("Menu", "設定")},
    {T::Command, Id::Options},
    {T::Command, Id::Speech},
    {T::Popup},
    {T::Separator},
    {T::Command, Id::Help},
    {T::Command, Id::About},
    {T::Separator},
    // One of the two shows: the window's state decides as the menu opens.
    trayOnly(Id::ShowMainWindow),
    trayOnly(Id::ToTray),
    trayOnly(Id::Exit),
    {T::Popup},
};

// "MAINMENU"; the items appended at start-up come after the last separator.
// Rows 2 and 3 show the all-rows shortcuts beside their own items.
constexpr MenuTableEntry kMainMenu[] = {
    {T::Popup, Id::None, 0, QT_TRANSLATE_NOOP("Menu", "設定等(&O)")},
    {T::Items, Id::None, 0, nullptr, MenuState::None, MenuShown::Both, nullptr, kSharedItems},
    {T::Popup},
    {T::Popup, Id::None, 0, "(&1)"},
    {T::Command, Id::StartStopToggle, 0},
    {T::Command, Id::PauseToggle, 0, nullptr, kGrayed},
    {T::Separator},
    {T::Command, Id::SettingCheck, 0, nullptr, kGrayed},
    {T::Popup},
    {T::Popup, Id::None, 0, "(&2)"},
    {T::Command, Id::StartStopToggle, 1, QT_TRANSLATE_NOOP("Menu", "Start(&S)\tCtrl+S")},
    {T::Command, Id::PauseToggle, 1, QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)\tCtrl+P"), kGrayed},
    {T::Separator},
    {T::Command, Id::SettingCheck, 1, nullptr, kGrayed},
    {T::Popup},
    {T::Popup, Id::None, 0, "(&3)"},
    {T::Command, Id::StartStopToggle, 2, QT_TRANSLATE_NOOP("Menu", "Start(&S)\tCtrl+S")},
    {T::Command, Id::PauseToggle, 2, QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)\tCtrl+P"), kGrayed},
    {T::Separator},
    {T::Command, Id::SettingCheck, 2, nullptr, kGrayed},
    {T::Popup},
    {T::Command, Id::StopSound},
    {T::Popup},  // end of the bar
};

// "SUBMENU": the tray's popup "TRAY".
constexpr MenuTableEntry kTrayMenu[] = {
    {T::Popup, Id::None, 0, QT_TRANSLATE_NOOP("Menu", "TRAY")},
    {T::Items, Id::None, 0, nullptr, MenuState::None, MenuShown::Both, nullptr, kSharedItems},
    {T::Popup},
    {T::Popup},  // end of the menu
};

}  // namespace

// The pointer carries no length. A Popup entry with a text opens a popup and one without closes
// it; one closing entry more than were opened ends the table. Here four are opened and five
// closed, and the table behind an Items entry ends in the same way. Dropping a closing entry would
// let a reader run past the array.
const MenuTableEntry* mainMenuTable() {
    return kMainMenu;
}

const MenuTableEntry* trayMenuTable() {
    return kTrayMenu;
}

// The rows have static storage, so pointers and references to them stay valid for the whole run.
// Application::initialise walks this span to apply each command that has a stored option.
std::span<const CommandRow> commandTable() {
    return kCommands;
}

// Finds the command that owns a number. A per-row command owns three numbers in a row: first,
// first + 1 and first + 2 all lead to the same entry, and number - first is the row. Ranges must
// not overlap, or the earlier entry wins.
const CommandRow* findCommand(int number) {
    for (const CommandRow& command : kCommands) {
        const int first = commandNumber(command.id);
        const int count = command.perRow ? command::kRowCount : 1;
        if (number >= first && number < first + count)
            return &command;
    }
    return nullptr;
}

// For ids that have an entry in kCommands only: the result of findCommand is dereferenced without
// a check. A new CommandId needs its table entry before it is passed here or to applySwitch.
const CommandRow& commandRow(CommandId id) {
    return *findCommand(static_cast<int>(id));
}

// The comparison is exact and case-sensitive. Commands without a name are passed over, since a
// null name would compare equal to an empty one. For a per-row command such as "stop-row" the
// caller still has to supply the row.
const CommandRow* findCommandByName(const QString& name) {
    for (const CommandRow& command : kCommands)
        if (command.name != nullptr && name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Picks the text for one menu and translates it at the time of the call. AllStartStop in the tray
// with alternate set gives 全STOP; Topmost has no alternate and keeps 最前面. A command without a text
// for that menu, such as StartStopToggle in the tray, gives an empty string. The context "Menu"
// must match the one in the QT_TRANSLATE_NOOP marks.
QString commandText(const CommandRow& command, MenuKind menu, bool alternate) {
    const char* text = menu == MenuKind::Main ? command.mainText : command.trayText;
    if (alternate) {
        if (const char* other =
                menu == MenuKind::Main ? command.alternateMainText : command.alternateTrayText)
            text = other;
    }
    return text == nullptr ? QString() : QCoreApplication::translate("Menu", text);
}

// Turns the table into registry handlers. Each keeps the frame's address, so the frame must
// outlive any run of the registry. Calling this again replaces the handlers of the same numbers.
void registerCommands(CommandRegistry& commands, MainFrame& frame) {
    MainFrame* f = &frame;
    for (const CommandRow& command : kCommands) {
        const int first = commandNumber(command.id);
        // One handler serves all numbers of a command and turns the number back into a row: first
        // + 2 calls run with 2, and a single command always gets 0.
        commands.add(
            first, [f, run = command.run, first](int number) { run(*f, number - first); },
            command.perRow ? command::kRowCount : 1);
    }
}

// Used with Toggle by the menu commands and with Show at start-up, where the value just read from
// the profile only has to be made visible. This function itself writes nothing to the store.
void applySwitch(MainFrame& frame, CommandId id, SwitchChange change) {
    const CommandRow& command = commandRow(id);
    // A reference, not a copy: the flip below changes the option itself, or the frame's own switch
    // state for a command that has no option member.
    bool& on = command.option != nullptr ? frame.services().options.*command.option
                                         : frame.switchState(id);
    if (change == SwitchChange::Toggle)
        on = !on;
    // The check marks are set for Show too, so the menus agree with the option from the start.
    frame.setChecked(id, on);
    // The hook runs last, when the option already holds the new value. Commands without one need
    // no more than the option and the check mark.
    if (command.switched != nullptr)
        command.switched(frame, on);
}

}  // namespace tallyclock
