// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "core/CommandRegistry.h"
#include "core/Menus.h"
#include "engine/RowView.h"
#include "engine/TickSchedule.h"
#include "engine/TimerRow.h"

class QMenu;

namespace tallyclock {

struct AppOptions;
class DesktopAlarmOutputs;
class LayeredWindowSupport;
class SettingsStore;
class SpeechEngine;
class TimeSource;
class TimerPanel;
class TimerRow;
class TimerController;
class CompactWindow;
class FailureNotices;
class TrayIcon;

// Why the main window is asked to close: the exit command always ends the
// program; the close box hides it to the tray while closing goes there.
enum class CloseReason { Exit, CloseBox };

// What the main window works with; all of it outlives the window.
struct CoreServices {
    SettingsStore& store;
    AppOptions& options;
    LayeredWindowSupport& layered;
    SpeechEngine& speech;
    TrayIcon& tray;
    const TimeSource& clock;
    DesktopAlarmOutputs& outputs;
    std::array<TimerRow*, 3> rows;
};

// The main window "Tallyclock": a fixed-size frame with the menu bar
// "MAINMENU" over the timer panel. It owns the panel and the tray menu
// "SUBMENU", drives the rows with the tick timer (101) and carries out every
// command.
class MainFrame : public QMainWindow, public RowView {
    Q_OBJECT
  public:
    // Builds the menus and the panel (lists filled, appearance applied) and
    // moves the window to its stored position. Not shown yet.
    explicit MainFrame(const CoreServices& services);
    ~MainFrame() override;

    // Every command of the program comes here: menus, shortcuts, the panel,
    // the tray and the compact window.
    void dispatchCommand(int commandNumber);
    void dispatchCommand(CommandId id, int row = 0) { dispatchCommand(commandNumber(id, row)); }
    // What each command id does; filled when the window is built.
    CommandRegistry& commands() { return commands_; }
    // A relabelled command's items show the texts its state calls for.
    void relabel(CommandId id);
    // Greys 全PAUSE/全Restart while no row can pause or restart.
    void enablePauseAll();
    // Check marks of a switch's items in both menus.
    void setChecked(CommandId id, bool on);
    // The state of a switch the window keeps (one with no option), read from
    // its stored key at first use.
    bool& switchState(CommandId id);
    // The command's items in the main menu and the tray menu (null where a
    // menu has none).
    std::array<QAction*, 2> menuItems(CommandId id, int row = 0) const;
    // Chooses entry `index` of row i's list as the user does in the list.
    void chooseSetting(int row, int index);
    // The window's small icon (and the tray's) shows whether any row is started.
    void showRunningState();

    // The items appended at start-up to the first popup: "閉じる(&C)" while
    // resident (TSR), "ﾀｽｸﾄﾚｲへ(&C)" and "終了(&X)" otherwise.
    void appendStartupItems(bool resident);

    // Arms the tick timer with the stored Int (100..600000 ms). It runs only
    // while a row runs: at rest the program does not wake at all. With Int up
    // to a second it wakes when a running row's second changes; above that it
    // looks every Int ms.
    void startTicking();
    int tickIntervalMs() const { return static_cast<int>(schedule_.intervalMs()); }
    bool isTicking() const { return tickTimer_.isActive(); }
    // Milliseconds to the next tick while ticking, -1 at rest.
    int msToNextTick() const { return tickTimer_.remainingTime(); }
    // One expiry of the tick timer; says whether it came after a gap.
    GapKind tick();

    void requestClose(CloseReason reason);
    // Rows recorded as running or paused when the program last ended go on
    // (with Auto) or are offered to go on at their next Start; records that
    // do not fit are dropped.
    void resumeRows();
    // The ordinary shutdown; runs once.
    void shutdown();
    bool isShutDown() const { return shutDown_; }

    // The appearance pass again (after the options changed).
    void reapplyAppearance();
    void fitToPanel();

    // What command 201 opens: the shipped manual unless a help page is set.
    void setHelpUrl(const QString& url) { helpUrl_ = url; }
    const QString& helpUrl() const { return helpUrl_; }
    // Sets the tray icon up over this window and makes the compact window,
    // which hides the main window into the tray. Without it (a program run
    // with no tray icon) both stay inert.
    void setUpTray();
    // Command 213: opens the compact window, or closes it when it is open.
    void toggleCompactWindow();
    // Lays the open compact window out again.
    void layoutCompactWindow();
    // The compact window while it is open (it follows the topmost switch).
    QWidget* compactWindow() const;

    // Shows row i's popup at the global point and carries out the choice.
    void popUpRowMenu(int row, const QPoint& globalPos);
    // Shows the tray menu at the global point; the choice is carried out.
    void popUpTrayMenu(const QPoint& globalPos);

    // Ctrl+S, Ctrl+P and Ctrl+T for a window of the program (main, compact).
    void installShortcuts(QWidget* window);

    TimerPanel* panel() const { return panel_; }
    // The rows for the adapters (bus, notices, tray); lives as long as the window.
    TimerController& controller() const { return *controller_; }
    // Where failures the user would not otherwise see are told.
    FailureNotices& failures() const { return *failures_; }
    // The menus as built; core alone changes them.
    const MenuSet& mainMenu() const { return mainMenu_; }
    const MenuSet& trayMenu() const { return trayMenu_; }
    QMenu* trayPopup() const { return trayRoot_; }
    const CoreServices& services() const { return services_; }
    bool anyRowRunning() const;
    bool anyRowPausable() const;
    // A row in a state the tick advances (Running or RunningPausable).
    bool anyRowTicking() const;
    // The tray icon's tooltip: the program's name, then each started row's
    // setting name and display text, a line each.
    QString trayTip() const;

    // RowView
    std::string comboText(int row) override;
    void setDisplayText(int row, std::string_view text) override;
    void showRowState(int row, RowState previous, RowState state) override;
    void stopAlarmSound() override;
    void alarmsHandled(int row) override;

  signals:
    // In the shutdown, once the selections are stored and the windows are
    // hidden: what must still be told is told now, while the event loop still runs.
    void finishing();
    // The shutdown has run; the program may end.
    void closed();
    // After every command, handled or not.
    void commandCarriedOut(int commandId);
    // A command, a tick or a choice in a list may have changed a row.
    void rowsUpdated();

  protected:
    void closeEvent(QCloseEvent* event) override;

  public:
    // 301: all rows Start, or Stop while any is started.
    void allRowsStartStop();
    // 303: all rows Pause while any can pause, else Restart.
    void allRowsPauseRestart();
    // A row command on the row itself; its command in the table says what
    // follows.
    void applyRowCommand(RowCommand command, int row);

  private:
    void onSelectionChanged(int row);
    void setMenuItem(CommandId id, int row, const QString& text, bool enabled);
    void moveToStoredPosition();
    // Starts the tick when a row began to run, stops it when none runs.
    void followRowStates();
    void armTick(std::int64_t ms);
    // Writes or removes the row's run record; seenWallMs is the orderly end,
    // or 0 to keep what the row says had its turn.
    void recordRun(int row, std::int64_t seenWallMs);
    // Above a second of Int the tick looks at the time on a grid of Int;
    // otherwise it wakes at every change of a running row's second.
    bool lookingOnGrid() const;
    static constexpr std::int64_t kSecondMs = 1000;

    CoreServices services_;
    MenuSet mainMenu_;
    MenuSet trayMenu_;
    QMenu* trayRoot_ = nullptr;
    TimerPanel* panel_ = nullptr;
    TimerController* controller_ = nullptr;
    FailureNotices* failures_ = nullptr;
    QTimer tickTimer_;
    TickSchedule schedule_;
    RowTicker ticker_;
    std::unique_ptr<CompactWindow> compact_;
    CommandRegistry commands_;
    std::map<CommandId, bool> switchStates_;
    QString helpUrl_;
    QIcon idleIcon_;
    QIcon runningIcon_;
    int shownImage_ = -1;
    bool shutDown_ = false;
};

}  // namespace tallyclock
