// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/InstanceControl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <vector>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "engine/TimerRow.h"

namespace tallyclock::remote {

namespace {

// Carries out remote verbs by sending the main window's own commands, and reads the rows back for
// a status report. apply checks the row number, then passes each row verb to a method that may
// look at the current state first, because the start and stop commands are toggles. Callers number
// rows from 1 and use 0 for all of them, while the frame's rows and the command offsets count from
// 0.
const QString kErrorPrefix = QStringLiteral("io.github.tallyclock.Tallyclock1.Error.");

// The prefix is not empty, so a ControlError made here tests true whatever short name is passed.
ControlError refuse(const char* name, const QString& message) {
    return {kErrorPrefix + QLatin1String(name), message};
}

// Rows 0, 1, 2 for the row number 1, 2, 3, or all three for 0.
std::vector<int> rowsOf(int row) {
    if (row == 0)
        return {0, 1, 2};
    return {row - 1};
}

QString stateName(RowState state) {
    // Without a default label a compiler can warn when a new RowState is not handled; such a state
    // would read as "stopped".
    switch (state) {
        case RowState::Running:
        case RowState::RunningPausable:
            return QStringLiteral("running");
        case RowState::Paused:
            return QStringLiteral("paused");
        case RowState::Idle:
        case RowState::Stopped:
            break;
    }
    return QStringLiteral("stopped");
}

}  // namespace

ControlError InstanceControl::apply(const RemoteVerb& verb) {
    using Kind = RemoteVerb::Kind;
    const bool rowVerb = verb.kind == Kind::Start || verb.kind == Kind::Stop ||
                         verb.kind == Kind::Pause || verb.kind == Kind::Select;
    // Guards the row - 1 indexing in the methods below: 0 to kRowCount pass, anything else is
    // refused before a row is touched. Show, Compact and Quit use no row and skip the check.
    if (rowVerb && (verb.row < 0 || verb.row > command::kRowCount))
        return refuse("UnknownRow", QCoreApplication::translate(
                                        "CommandLine", "行は 1, 2, 3 (0 はすべての行) です: %1")
                                        .arg(verb.row));
    switch (verb.kind) {
        case Kind::Start:
            return start(verb.row);
        case Kind::Stop:
            return stop(verb.row);
        case Kind::Pause:
            return pause(verb.row);
        case Kind::Select:
            return select(verb.row, verb.name);
        case Kind::Show:
            frame_.dispatchCommand(command::kShowMainWindow);
            break;
        case Kind::Compact:
            frame_.dispatchCommand(command::kCompactWindow);
            break;
        case Kind::Quit:
            frame_.dispatchCommand(command::kExit);
            break;
    }
    return {};
}

ControlError InstanceControl::start(int row) {
    // 全Start when nothing runs, as the menu; otherwise the rows still stopped,
    // each by its own Start item (全Start would stop them all).
    if (row == 0 && !frame_.anyRowRunning()) {
        frame_.dispatchCommand(command::kAllStartStop);
        return {};
    }
    // A running row is passed over, since its toggle would stop it. With row 1 running and row 0
    // asked for, only offsets 1 and 2 are sent, for rows 2 and 3.
    for (int i : rowsOf(row))
        if (!frame_.services().rows[static_cast<std::size_t>(i)]->isRunning())
            frame_.dispatchCommand(command::kStartStopToggle + i);
    return {};
}

ControlError InstanceControl::stop(int row) {
    if (row == 0) {
        // The same command starts all rows when none runs, so it is sent only while at least one
        // does.
        if (frame_.anyRowRunning())
            frame_.dispatchCommand(command::kAllStartStop);
        return {};
    }
    if (frame_.services().rows[static_cast<std::size_t>(row - 1)]->isRunning())
        frame_.dispatchCommand(command::kStartStopToggle + row - 1);
    return {};
}

ControlError InstanceControl::pause(int row) {
    if (row == 0) {
        // One command covers all rows, and no state is checked here, so this path refuses nothing.
        frame_.dispatchCommand(command::kAllPauseRestart);
        return {};
    }
    const RowState state = frame_.services().rows[static_cast<std::size_t>(row - 1)]->state();
    // The row button is pressed only for a row that can be paused or is paused already. A plain
    // Running row gets its own message, because it does run but cannot pause; Idle and Stopped
    // share the other.
    if (state != RowState::RunningPausable && state != RowState::Paused)
        return refuse("NotPausable",
                      state == RowState::Running
                          ? QCoreApplication::translate(
                                "CommandLine", "行 %1 は時刻で動く行なので PAUSE できません")
                                .arg(row)
                          : QCoreApplication::translate("CommandLine",
                                                        "行 %1 は動いていないので PAUSE できません")
                                .arg(row));
    // The row's button pauses a pausable row and restarts a paused one.
    frame_.dispatchCommand(command::kRowButton + row - 1);
    return {};
}

ControlError InstanceControl::select(int row, const QString& name) {
    const std::vector<int> rows = rowsOf(row);
    // All the rows are checked before any is changed, so a refusal leaves no half-applied choice.
    // If all are asked for and only row 2 runs, the error names row 2 and rows 1 and 3 keep their
    // settings.
    for (int i : rows)
        if (frame_.services().rows[static_cast<std::size_t>(i)]->isRunning())
            return refuse("RowRunning",
                          QCoreApplication::translate("CommandLine",
                                                      "行 %1 は動いているので設定を変えられません")
                              .arg(i + 1));
    // Every row lists the same names.
    const int index = frame_.panel()->combo(rows.front())->findText(name, Qt::MatchExactly);
    // findText returns -1 when no entry matches. This too is settled before the loop below changes
    // a row.
    if (index < 0)
        return refuse(
            "UnknownName",
            QCoreApplication::translate("CommandLine", "「%1」という設定はありません").arg(name));
    for (int i : rows)
        frame_.chooseSetting(i, index);
    return {};
}

RowStatusList InstanceControl::status() const {
    RowStatusList rows;
    for (int i = 0; i < command::kRowCount; ++i) {
        const TimerRow& row = *frame_.services().rows[static_cast<std::size_t>(i)];
        // The number is shifted back to 1 to 3, the form apply takes. Setting and display text
        // come from the panel's widgets, state and overtime from the row itself.
        rows.append({i + 1, frame_.panel()->combo(i)->currentText(), stateName(row.state()),
                     frame_.panel()->display(i)->text(), row.overtime()});
    }
    return rows;
}

}  // namespace tallyclock::remote
