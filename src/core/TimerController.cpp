// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimerController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringListModel>
#include <vector>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "engine/TimeSource.h"
#include "engine/TimerRow.h"

namespace tallyclock {

namespace {

// Translates row requests into the window's own commands and refuses those that a row's state or
// number does not allow. Each request first checks the row number, then reads the rows' state, and
// only then dispatches; an empty Refusal means it was accepted, even if nothing had to change. The
// window's commands are toggles, so the state check before each one is what makes start and stop
// safe to repeat. No row state is kept here: it is read from the frame's rows and panel each time.
std::vector<int> rowsOf(int row) {
    if (row == TimerController::kAllRows)
        return {0, 1, 2};
    return {row};
}

}  // namespace

TimerController::TimerController(MainFrame& frame) : QObject(&frame), frame_(frame) {
    connect(&frame_, &MainFrame::rowsUpdated, this, &TimerController::rowsChanged);
}

// The user counts rows from 1, so a request for index 3 is reported as row 4.
TimerController::Refusal TimerController::unknownRow(int row) const {
    return {Refusal::Reason::UnknownRow,
            QCoreApplication::translate("CommandLine", "行は 1, 2, 3 (0 はすべての行) です: %1")
                .arg(row + 1)};
}

// Takes a single row, 0 to 2. Unlike the commands it does not check the number, so kAllRows must
// not be passed.
TimerController::Row TimerController::row(int row) const {
    const TimerRow& timer = *frame_.services().rows[static_cast<std::size_t>(row)];
    // The names the lists share and the row's choice among them; the
    // display shows what the row last wrote.
    const QStringList names = frame_.panel()->names()->stringList();
    // The index is -1 when the list has no choice; that, or an index past the names, gives
    // kNoSettingName.
    const int chosen = frame_.panel()->combo(row)->currentIndex();
    const QString name =
        chosen >= 0 && chosen < names.size() ? names.at(chosen) : QString::fromUtf8(kNoSettingName);
    // Read once, so that the counted value and the zero time below refer to the same moment.
    const Moment now = readMoment(frame_.services().clock);
    return {name,
            QString::fromUtf8(timer.displayText()),
            timer.state(),
            timer.overtime(),
            timer.countedMillis(now),
            timer.zeroAtWallMillis(now)};
}

TimerController::Refusal TimerController::start(int row) {
    if (!valid(row))
        return unknownRow(row);
    // 全Start when nothing runs, as the menu; otherwise the rows still
    // stopped, each by its own Start item (全Start would stop them all).
    if (row == kAllRows && !frame_.anyRowRunning()) {
        frame_.dispatchCommand(CommandId::AllStartStop);
        return {};
    }
    // With row 0 running and all rows asked for, only rows 1 and 2 are toggled; toggling row 0
    // would stop it.
    for (int i : rowsOf(row))
        if (!frame_.services().rows[static_cast<std::size_t>(i)]->isRunning())
            frame_.dispatchCommand(CommandId::StartStopToggle, i);
    return {};
}

TimerController::Refusal TimerController::stop(int row) {
    if (!valid(row))
        return unknownRow(row);
    if (row == kAllRows) {
        // The all-rows command is a toggle too: sent while nothing runs, it would start the rows.
        if (frame_.anyRowRunning())
            frame_.dispatchCommand(CommandId::AllStartStop);
        return {};
    }
    if (frame_.services().rows[static_cast<std::size_t>(row)]->isRunning())
        frame_.dispatchCommand(CommandId::StartStopToggle, row);
    return {};
}

TimerController::Refusal TimerController::pause(int row) {
    if (!valid(row))
        return unknownRow(row);
    // For all rows the menu command decides what to do, so NotPausable is never returned here.
    if (row == kAllRows) {
        frame_.dispatchCommand(CommandId::AllPauseRestart);
        return {};
    }
    // Only these two states may reach the button command below: on a row in another state the same
    // button starts or stops it.
    const RowState state = frame_.services().rows[static_cast<std::size_t>(row)]->state();
    if (state != RowState::RunningPausable && state != RowState::Paused)
        return {Refusal::Reason::NotPausable,
                state == RowState::Running
                    ? QCoreApplication::translate("CommandLine",
                                                  "行 %1 は時刻で動く行なので PAUSE できません")
                          .arg(row + 1)
                    : QCoreApplication::translate("CommandLine",
                                                  "行 %1 は動いていないので PAUSE できません")
                          .arg(row + 1)};
    // The row's button pauses a pausable row and restarts a paused one.
    frame_.dispatchCommand(CommandId::RowButton, row);
    return {};
}

TimerController::Refusal TimerController::select(int row, const QString& name) {
    if (!valid(row))
        return unknownRow(row);
    // All rows are checked before one is changed, so a refusal leaves each row with its setting.
    // With row 1 running, a request for all rows changes none.
    const std::vector<int> rows = rowsOf(row);
    for (int i : rows)
        if (frame_.services().rows[static_cast<std::size_t>(i)]->isRunning())
            return {Refusal::Reason::RowRunning,
                    QCoreApplication::translate("CommandLine",
                                                "行 %1 は動いているので設定を変えられません")
                        .arg(i + 1)};
    // Every row lists the same names.
    const auto index = static_cast<int>(frame_.panel()->names()->stringList().indexOf(name));
    // indexOf() compares exactly, including case, and gives -1 for a name not in the list.
    if (index < 0)
        return {
            Refusal::Reason::UnknownName,
            QCoreApplication::translate("CommandLine", "「%1」という設定はありません").arg(name)};
    for (int i : rows)
        frame_.chooseSetting(i, index);
    return {};
}

}  // namespace tallyclock
