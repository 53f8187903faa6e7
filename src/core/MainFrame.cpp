// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "AppIdentity.h"
#include "TallyclockResources.h"
#include "core/CommandIds.h"
#include "core/Commands.h"
#include "core/CompactWindow.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/FailureNotices.h"
#include "core/OptionOperations.h"
#include "core/RowLabels.h"
#include "core/TimerController.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "desktop/Manual.h"
#include "engine/TimeSource.h"
#include "engine/TimerRow.h"
#include "platform/ProcessInfo.h"
#include "settings/AppOptions.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/TextHelpers.h"
#include "settings/TimerSetting.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

namespace {

// Turns user choices into command numbers and keeps the window, menus, tray and tick timer in step
// with the rows. Menus, shortcuts, the panel and row popups all reach dispatchCommand, which runs
// the registry and then emits rowsUpdated. Row changes come back through showRowState, which
// redraws the row, writes its run record and lets followRowStates arm or stop the single-shot
// timer. The tray and compact window are added later by setUpTray; until then the compact-window
// calls do nothing. Once shutdown has set shutDown_, the timer is not armed again.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// services_ is declared ahead of schedule_ and ticker_, so it is ready when both are built from
// it. In the body the panel has to exist before reapplyAppearance, which dereferences panel_ and
// sizes the frame from it.
MainFrame::MainFrame(const CoreServices& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      services_(services),
      schedule_(services_.clock),
      ticker_(services_.clock, services_.rows) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QString::fromUtf8(kAppName));
    helpUrl_ = helpTarget();
    idleIcon_ = iconResource(kIdleIconId);
    setWindowIcon(idleIcon_);
    // Matches the idle icon just set, so showRunningState changes the window icon only when the
    // image differs.
    shownImage_ = 0;

    mainMenu_.buildMenuBar(menuBar(), mainMenuTable());
    // The menu bar also reports choices made in its submenus, so this one connection covers them.
    // An action without data yields 0 from toInt and is dispatched as command 0.
    connect(menuBar(), &QMenuBar::triggered, this,
            [this](QAction* action) { dispatchCommand(action->data().toInt()); });

    trayRoot_ = new QMenu(this);
    trayMenu_.buildPopupMenu(trayRoot_, trayMenuTable());
    // 表示 while the window is hidden (in the tray or under the compact
    // window), ﾀｽｸﾄﾚｲへ while it shows.
    connect(trayRoot_, &QMenu::aboutToShow, this, [this] {
        // A minimized window still counts as visible to Qt, so both tests are needed before it is
        // treated as showing.
        const bool shown = isVisible() && !isMinimized();
        if (QAction* show = trayMenu_.action(CommandId::ShowMainWindow))
            show->setVisible(!shown);
        if (QAction* hide = trayMenu_.action(CommandId::ToTray))
            hide->setVisible(shown);
    });
    connect(trayRoot_, &QMenu::triggered, this,
            [this](QAction* action) { dispatchCommand(action->data().toInt()); });
    // Needs both menus built, since it looks up the item in each.
    enablePauseAll();

    failures_ = new FailureNotices(*this, services_.options);
    registerCommands(commands_, *this);

    panel_ = new TimerPanel(services_.store, services_.options, services_.clock, this);
    setCentralWidget(panel_);
    connect(panel_, &TimerPanel::commandRequested, this,
            [this](int number) { dispatchCommand(number); });
    connect(panel_, &TimerPanel::selectionChanged, this, &MainFrame::onSelectionChanged);
    connect(panel_, &TimerPanel::rowMenuRequested, this, &MainFrame::popUpRowMenu);
    controller_ = new TimerController(*this);
    reapplyAppearance();

    tickTimer_.setTimerType(Qt::PreciseTimer);
    // Each wake is armed separately because the wait differs from tick to tick; a repeating timer
    // could not follow the moments when the rows' seconds change.
    tickTimer_.setSingleShot(true);
    schedule_.begin(options::kTickInterval.read(services_.store));
    connect(&tickTimer_, &QTimer::timeout, this, &MainFrame::tick);
    installShortcuts(this);
    moveToStoredPosition();
}

MainFrame::~MainFrame() = default;

// Each coordinate is optional on its own: with only x stored, the window moves sideways and keeps
// its present y.
void MainFrame::moveToStoredPosition() {
    SettingsStore& store = services_.store;
    const std::string x = options::kStartX.read(store);
    const std::string y = options::kStartY.read(store);
    QPoint position = pos();
    if (!x.empty())
        position.setX(static_cast<int>(parseInteger32(x)));
    if (!y.empty())
        position.setY(static_cast<int>(parseInteger32(y)));
    move(position);
}

void MainFrame::setUpTray() {
    TrayIcon& tray = services_.tray;
    // The tray gets functions rather than values, so it sees the current state at each call.
    // compactWindow() returns null here until compact_ is made further down.
    tray.setUp(this,
               {[this] { return anyRowRunning(); }, [this] { return compactWindow(); },
                [this](const QPoint& at) { popUpTrayMenu(at); }, [this] { return trayTip(); }});
    connect(this, &MainFrame::rowsUpdated, this, [this] { services_.tray.refreshTip(); });

    CompactWindowParts parts;
    for (int i = 0; i < command::kRowCount; ++i) {
        parts.settingLists[static_cast<std::size_t>(i)] = panel_->combo(i);
        parts.displays[static_cast<std::size_t>(i)] = panel_->display(i);
    }
    parts.panel = panel_;
    parts.mainWindow = this;
    CompactWindowActions actions;
    actions.hideMainWindow = [&tray] { return tray.hideMainWindow(); };
    actions.restoreMainWindow = [this, &tray] { tray.restore(this); };
    actions.showMainWindow = [this] { TrayIcon::showWindow(this); };
    actions.popUpRowMenu = [this](int row, const QPoint& at) { popUpRowMenu(row, at); };
    // Shortcuts have window context, so those of the main window do not work in the compact one;
    // each new compact window needs its own set. A null window has nothing to install on.
    actions.windowChanged = [this](QWidget* window) {
        if (window != nullptr)
            installShortcuts(window);
    };
    compact_ = std::make_unique<CompactWindow>(parts, std::move(actions), services_.options,
                                               services_.store, services_.layered);
}

void MainFrame::toggleCompactWindow() {
    if (compact_)
        compact_->toggle();
}

void MainFrame::layoutCompactWindow() {
    if (compact_)
        compact_->layout();
}

QWidget* MainFrame::compactWindow() const {
    return compact_ ? compact_->window() : nullptr;
}

// The order matters: fitToPanel reads the size the panel has after the appearance pass.
void MainFrame::reapplyAppearance() {
    applyAppearance(services_.options, services_.store, *panel_);
    fitToPanel();
    layoutCompactWindow();
}

void MainFrame::fitToPanel() {
    const QSize panelSize = panel_->size();
    // At a narrow width the menu bar can wrap onto more lines, so its height is asked for the
    // panel's width. Where the bar gives no such height, its size hint serves. A 300x120 panel
    // under a 22-pixel bar gives a 300x142 frame.
    const int menuHeight = menuBar()->heightForWidth(panelSize.width());
    setFixedSize(panelSize.width(), (menuHeight > 0 ? menuHeight : menuBar()->sizeHint().height()) +
                                        panelSize.height());
}

void MainFrame::installShortcuts(QWidget* window) {
    for (const CommandRow& command : commandTable()) {
        if (command.shortcut == nullptr)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(command.shortcut)), window);
        // Only while that window is active: not inside a modal dialog.
        shortcut->setContext(Qt::WindowShortcut);
        // The id is copied into the lambda; the loop's reference is not kept beyond this pass.
        connect(shortcut, &QShortcut::activated, this,
                [this, id = command.id] { dispatchCommand(id); });
    }
}

void MainFrame::appendStartupItems(bool resident) {
    QMenu* first = mainMenu_.popup(0);
    if (resident) {
        appendCommandItem(mainMenu_, first, CommandId::Close);
    } else {
        appendCommandItem(mainMenu_, first, CommandId::ToTray);
        appendCommandItem(mainMenu_, first, CommandId::Exit);
    }
}

// Also serves to apply a changed interval. A timer already running is re-armed at once, since its
// old wait was computed for the old interval; at rest followRowStates decides whether there is
// anything to time.
void MainFrame::startTicking() {
    schedule_.begin(options::kTickInterval.read(services_.store));
    if (tickTimer_.isActive() && lookingOnGrid())
        armTick(schedule_.intervalMs());  // re-armed with the new interval
    else if (tickTimer_.isActive())
        armTick(msToNextSecond(services_.rows, readMoment(services_.clock)));
    else
        followRowStates();
}

// Exactly 1000 ms still follows the rows' seconds; 1001 ms and up uses the grid.
bool MainFrame::lookingOnGrid() const {
    return schedule_.intervalMs() > kSecondMs;
}

// Starting an active timer replaces its pending wake, so at most one is outstanding.
void MainFrame::armTick(std::int64_t ms) {
    tickTimer_.start(static_cast<int>(ms));
}

// Safe to call after any row change, as it derives everything from the present states. Below it
// are four cases: following seconds, starting the grid, joining a running grid, and stopping when
// nothing ticks.
void MainFrame::followRowStates() {
    if (shutDown_)
        return;
    const bool ticking = anyRowTicking();
    if (ticking && !lookingOnGrid()) {
        // Every row's second changes at its own moment: wake at the next.
        if (!tickTimer_.isActive())
            ticker_.resumeAfterRest();
        // Re-armed even while active: a row that has just started may change its second sooner
        // than the wake already pending.
        armTick(msToNextSecond(services_.rows, readMoment(services_.clock)));
    } else if (ticking && !tickTimer_.isActive()) {
        // The last tick may lie hours back; that pause is rest, not a gap.
        ticker_.resumeAfterRest();
        // Starts a fresh grid now; the old grid points belong to the time before the rest.
        schedule_.begin(schedule_.intervalMs());
        armTick(schedule_.intervalMs());
    } else if (ticking) {
        // A row that began to run shows on the next tick, as it would have
        // had the timer woken for every one.
        armTick(schedule_.msToNextGridPoint());
    } else if (tickTimer_.isActive()) {
        // Only running rows change on a tick; stopped and paused ones keep
        // their text and colours.
        tickTimer_.stop();
    }
}

// Advances the rows first, then refreshes colours, then computes the next wake from the rows' new
// states. If no row ticks any more the timer is left unarmed, which is how ticking ends here.
GapKind MainFrame::tick() {
    const GapKind gap = ticker_.tick(services_.options.lateSeconds);
    for (int i = 0; i < command::kRowCount; ++i)
        panel_->setDisplayColours(i, services_.rows[static_cast<std::size_t>(i)]->overtime());
    // On the grid the wait is measured from the instant the ticker used, not from a new clock
    // reading, so time spent in this method does not shift the schedule.
    if (!shutDown_ && anyRowTicking())
        armTick(lookingOnGrid() ? schedule_.msToNextTick(ticker_.lastInstant())
                                : msToNextSecond(services_.rows, readMoment(services_.clock)));
    emit rowsUpdated();
    return gap;
}

bool MainFrame::anyRowRunning() const {
    for (const TimerRow* row : services_.rows)
        if (row->isRunning())
            return true;
    return false;
}

// A started row with setting "Tea" and display " 3:00 " adds the line "Tea  3:00". With no started
// row the tip is the bare kTip text.
QString MainFrame::trayTip() const {
    QString tip = QString::fromLatin1(TrayIcon::kTip);
    for (int i = 0; i < command::kRowCount; ++i) {
        const RowState state = services_.rows[static_cast<std::size_t>(i)]->state();
        if (state == RowState::Idle || state == RowState::Stopped)
            continue;
        tip += QLatin1Char('\n') + panel_->combo(i)->currentText();
        // Empty until the row's first tick.
        if (const QString text = panel_->display(i)->text().trimmed(); !text.isEmpty())
            tip += QStringLiteral("  ") + text;
    }
    return tip;
}

// Paused rows do not count: they need no wake, although they can still appear in the tray tip.
bool MainFrame::anyRowTicking() const {
    for (const TimerRow* row : services_.rows)
        if (row->state() == RowState::Running || row->state() == RowState::RunningPausable)
            return true;
    return false;
}

bool MainFrame::anyRowPausable() const {
    for (const TimerRow* row : services_.rows)
        if (row->state() == RowState::RunningPausable)
            return true;
    return false;
}

// Number 0, sent when a row popup is dismissed, takes the same path, so both signals are emitted
// for it as well.
void MainFrame::dispatchCommand(int commandNumber) {
    commands_.run(commandNumber);
    emit commandCarriedOut(commandNumber);
    // After every command, handled or not.
    trimWorkingSet();
    emit rowsUpdated();
}

// The row number is not checked; it must be a valid index into the three rows.
void MainFrame::applyRowCommand(RowCommand command, int row) {
    services_.rows[static_cast<std::size_t>(row)]->applyCommand(readMoment(services_.clock),
                                                                command);
}

void MainFrame::allRowsStartStop() {
    const Moment now = readMoment(services_.clock);
    // Decided once before the loop, because stopping the first row could change the answer for the
    // next. With one row of three started, all three receive Stop. The shared Moment gives rows
    // started together the same instant.
    const RowCommand rowCommand = anyRowRunning() ? RowCommand::Stop : RowCommand::Start;
    for (TimerRow* row : services_.rows)
        row->applyCommand(now, rowCommand);
    showRunningState();
    relabel(CommandId::AllStartStop);
}

void MainFrame::allRowsPauseRestart() {
    const Moment now = readMoment(services_.clock);
    // Pause wins over Restart: with one row pausable and another already paused, every row
    // receives Pause. As above, the choice is fixed before any row changes.
    const RowCommand rowCommand = anyRowPausable() ? RowCommand::Pause : RowCommand::Restart;
    for (TimerRow* row : services_.rows)
        row->applyCommand(now, rowCommand);
    relabel(CommandId::AllPauseRestart);
}

// The alternate text is chosen by a predicate that looks at this window's current state, so call
// this after the rows have changed. Commands without a predicate get their ordinary text.
void MainFrame::relabel(CommandId id) {
    const CommandRow& command = commandRow(id);
    const bool alternate = command.alternate != nullptr && command.alternate(*this);
    for (MenuSet* menus : {&mainMenu_, &trayMenu_})
        if (QAction* action = menus->action(id))
            action->setText(commandText(command, menus->kind(), alternate));
}

void MainFrame::setChecked(CommandId id, bool on) {
    for (MenuSet* menus : {&mainMenu_, &trayMenu_})
        setMenuState(*menus, id, on ? MenuState::Checked : MenuState::None);
}

bool& MainFrame::switchState(CommandId id) {
    // The false is only a placeholder: a newly added entry is overwritten from the store at once,
    // and later calls do not read the store again. The returned reference stays valid as further
    // switches are added, because map nodes do not move. The command must have a stored key, since
    // stored is dereferenced unchecked.
    const auto [state, added] = switchStates_.try_emplace(id, false);
    if (added)
        state->second = commandRow(id).stored->read(services_.store);
    return state->second;
}

std::array<QAction*, 2> MainFrame::menuItems(CommandId id, int row) const {
    return {mainMenu_.action(id, row), trayMenu_.action(id, row)};
}

void MainFrame::showRunningState() {
    const int image = anyRowRunning() ? 1 : 0;
    if (image != shownImage_) {
        // The running image is read when first needed, not at start-up.
        if (image == 1 && runningIcon_.isNull())
            runningIcon_ = iconResource(kRunningIconId);
        setWindowIcon(image == 1 ? runningIcon_ : idleIcon_);
        shownImage_ = image;
    }
    // The tray is told on every call, outside the comparison above, which tracks the window icon
    // alone.
    services_.tray.changeIcon(image);
}

// Runs the follow-up directly, so the row's display and menu item are updated whether or not
// setting the index leads to a signal from the panel.
void MainFrame::chooseSetting(int row, int index) {
    panel_->combo(row)->setCurrentIndex(index);
    onSelectionChanged(row);
}

void MainFrame::onSelectionChanged(int row) {
    // A stopped row shows the chosen setting at once.
    services_.rows[static_cast<std::size_t>(row)]->showSelection(readMoment(services_.clock));
    QComboBox* combo = panel_->combo(row);
    const CommandId id = CommandId::SettingCheck;
    // Entry 0, like -1 for no choice, means no setting: the check item then returns to its table
    // text and is greyed.
    if (combo->currentIndex() > 0)
        setMenuItem(
            id, row,
            QCoreApplication::translate("Menu", "%1/設定確認(&T)").arg(combo->currentText()), true);
    else
        setMenuItem(id, row, commandText(commandRow(id), MenuKind::Main, false), false);
    emit rowsUpdated();
}

void MainFrame::popUpRowMenu(int row, const QPoint& globalPos) {
    activateWindow();
    // Position 0 of the menu bar is the first popup, so row 0 uses position 1 and row 2 position
    // 3. The result is null where that position holds no popup.
    QMenu* popup = mainMenu_.popup(row + 1);
    if (popup == nullptr)
        return;
    // The choice comes back from exec; a menu shown on its own does not
    // report it to the menu bar, so it is carried out once.
    QAction* chosen = popup->exec(globalPos);
    dispatchCommand(chosen != nullptr ? chosen->data().toInt() : 0);
}

void MainFrame::popUpTrayMenu(const QPoint& globalPos) {
    activateWindow();
    // Not exec(): this runs inside the tray icon's own click handler, and a
    // command run from a nested loop there (ｻｲｽﾞ変更, 終了, a signal under a
    // dialog) removes the icon while that handler is still on the stack. The
    // menu reports its choice itself (triggered), once the handler is done.
    trayRoot_->popup(globalPos);
}

// Exit always goes on to shutdown. The close box only hides the window while closeToTray is on,
// and otherwise ends the program by the same route.
void MainFrame::requestClose(CloseReason reason) {
    if (shutDown_)
        return;
    if (reason != CloseReason::Exit && services_.options.closeToTray) {
        services_.tray.hideMainWindow();
        return;
    }
    shutdown();
}

void MainFrame::shutdown() {
    if (shutDown_)
        return;
    // Set before anything else is torn down, so that a close request arriving from the steps below
    // returns at once and a row change cannot start the timer again.
    shutDown_ = true;
    tickTimer_.stop();
    services_.outputs.stopSound();
    {
        // An orderly end: what passes from now on passes while not running.
        SettingsStore::WriteBatch batch(services_.store);
        // One end time is used for all rows, and their records and the selections are written
        // within a single batch, which closes with this block.
        const std::int64_t now = services_.clock.wallMillis();
        for (int i = 0; i < command::kRowCount; ++i)
            recordRun(i, now);
        saveSelection(services_.store, *panel_);
    }
    services_.speech.release();
    if (QWidget* window = compactWindow())
        window->close();
    trayRoot_->close();
    services_.tray.remove();
    hide();
    // Comes after the windows are hidden and before closed(), so listeners get their last turn
    // while the program is still running.
    emit finishing();
    emit closed();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The window itself goes only with the program; the shutdown decides.
    event->ignore();
    requestClose(CloseReason::CloseBox);
}

// The limit counts code points, not UTF-16 units, so a character outside the basic plane counts as
// one and is not cut in half. If the room were 3, "abcd" would become "abc".
std::string MainFrame::comboText(int row) {
    const QString text = panel_->combo(row)->currentText();
    const QList<uint> points = text.toUcs4();
    constexpr auto room = static_cast<qsizetype>(kSettingNameRoom);
    if (points.size() <= room)
        return text.toStdString();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), room)
        .toStdString();
}

void MainFrame::setDisplayText(int row, std::string_view text) {
    panel_->display(row)->showTime(fromUtf8(text));
    // Colours follow the text each time, since the new time may have taken the row into or out of
    // overtime.
    panel_->setDisplayColours(row, services_.rows[static_cast<std::size_t>(row)]->overtime());
}

void MainFrame::setMenuItem(CommandId id, int row, const QString& text, bool enabled) {
    if (QAction* action = mainMenu_.action(id, row)) {
        action->setText(text);
        action->setEnabled(enabled);
    }
}

void MainFrame::showRowState(int row, RowState previous, RowState state) {
    tallyclock::showRowState(*panel_, mainMenu_, row, previous, state);
    // Zero leaves the record's own last-seen time in place, because recordRun keeps the larger of
    // the two.
    recordRun(row, 0);
    // Every route that moves a row (buttons, keys, menus, tray, start-up,
    // the command line) ends here.
    followRowStates();
    enablePauseAll();
}

void MainFrame::enablePauseAll() {
    // 全PAUSE/全Restart acts on a pausable or a paused row; with neither it
    // cannot act, whatever its text says. Its text keeps its own rule.
    bool canAct = false;
    for (const TimerRow* row : services_.rows)
        canAct =
            canAct || row->state() == RowState::RunningPausable || row->state() == RowState::Paused;
    for (MenuSet* menus : {&mainMenu_, &trayMenu_})
        if (QAction* action = menus->action(CommandId::AllPauseRestart))
            action->setEnabled(canAct);
}

void MainFrame::alarmsHandled(int row) {
    // Written at once, so that a crash after an alarm does not ring it again.
    recordRun(row, 0);
}

// Brings the stored record in line with the row: written while the row has something to resume,
// removed otherwise. With resuming switched off nothing is touched here; leftover records are
// cleared by resumeRows at its next run.
void MainFrame::recordRun(int row, std::int64_t seenWallMs) {
    SettingsStore& store = services_.store;
    if (!options::kResume.read(store))
        return;
    const TextEntry& entry = options::kRunRecord[static_cast<std::size_t>(row)];
    const TimerRow& timer = *services_.rows[static_cast<std::size_t>(row)];
    // An offer to go on not taken yet keeps its record.
    if (timer.resumable())
        return;
    std::optional<RunRecord> record = timer.runRecord(readMoment(services_.clock));
    if (record) {
        // The time only moves forward: a record saying 5000 with 9000 passed in becomes 9000, and
        // with 0 it stays 5000.
        record->seenWallMs = std::max(record->seenWallMs, seenWallMs);
        entry.write(store, encodeRunRecord(*record));
    } else if (!entry.read(store).empty()) {
        // Only a key that is there is removed: a profile no row ran from
        // stays as it was, byte for byte.
        store.removeKey(entry.key);
    }
}

// For each stored record, selects its setting by exact name and then either resumes the row or
// makes the offer. Records that are unreadable, unmatched, refused or unwanted because resuming is
// off are removed, so they are not tried again.
void MainFrame::resumeRows() {
    SettingsStore& store = services_.store;
    const bool resume = options::kResume.read(store);
    // Auto start counts only when the selection is saved too; with either option off the row is
    // offered, not started.
    const bool autoStart = options::kSaveSelection.read(store) && options::kAutoStart.read(store);
    const Moment now = readMoment(services_.clock);
    bool resumed = false;
    for (int i = 0; i < command::kRowCount; ++i) {
        const TextEntry& entry = options::kRunRecord[static_cast<std::size_t>(i)];
        const std::string text = entry.read(store);
        if (text.empty())
            continue;
        const std::optional<RunRecord> record = decodeRunRecord(text);
        TimerRow& row = *services_.rows[static_cast<std::size_t>(i)];
        bool kept = false;
        if (resume && record) {
            // The recorded setting is chosen in the row's list.
            const int index =
                panel_->combo(i)->findText(QString::fromStdString(record->name), Qt::MatchExactly);
            // Remembered so that a refused record does not leave the list on a setting the user
            // had not chosen.
            const int before = panel_->combo(i)->currentIndex();
            // Index -1 means the name is no longer in the list and 0 is the entry for no setting.
            // A row already running is left alone, and its old record is dropped below.
            if (index > 0 && !row.isRunning()) {
                chooseSetting(i, index);
                kept = autoStart ? row.resume(now, *record, services_.options.lateSeconds)
                                 : row.offerResume(now, *record, services_.options.lateSeconds);
                resumed = resumed || kept;
                if (!kept && before != index)
                    chooseSetting(i, before);
            }
        }
        if (!kept)
            store.removeKey(entry.key);
    }
    // Icon and labels depend on all rows together, so they are refreshed once after the loop.
    if (resumed) {
        showRunningState();
        relabel(CommandId::AllStartStop);
        relabel(CommandId::AllPauseRestart);
    }
}

void MainFrame::stopAlarmSound() {
    services_.outputs.stopSound();
}

}  // namespace tallyclock
