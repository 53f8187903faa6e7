// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/InstanceControl.h"

#include <QCoreApplication>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TimerController.h"

namespace tallyclock::remote {

namespace {

// Translates between the bus and the window: apply() turns a RemoteVerb into a controller call or
// a window command, and status() turns the controller's rows into the list that is sent out. A
// refusal by the controller passes through told(), which joins this prefix to the reason's short
// name. Both directions shift row numbers by one, since callers count from 1 and the controller
// from 0.
const QString kErrorPrefix = QStringLiteral("io.github.tallyclock.Tallyclock1.Error.");

// Five states become three words. RemoteService compares these words, so a change from Running to
// RunningPausable is no change on the bus.
QString stateName(RowState state) {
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

// None has no name of its own; told() asks refused() before it comes here.
const char* errorName(TimerController::Refusal::Reason reason) {
    using Reason = TimerController::Refusal::Reason;
    switch (reason) {
        case Reason::UnknownRow:
            return "UnknownRow";
        case Reason::UnknownName:
            return "UnknownName";
        case Reason::RowRunning:
            return "RowRunning";
        case Reason::NotPausable:
            return "NotPausable";
        case Reason::None:
            break;
    }
    return "";
}

// An empty ControlError tests false and means success, so a refusal must carry a name.
ControlError told(const TimerController::Refusal& refusal) {
    if (!refusal.refused())
        return {};
    return {kErrorPrefix + QLatin1String(errorName(refusal.reason)), refusal.message};
}

}  // namespace

ControlError InstanceControl::apply(const RemoteVerb& verb) {
    using Kind = RemoteVerb::Kind;
    TimerController& rows = frame_.controller();
    // Row 1, 2, 3 on the bus and the command line is 0, 1, 2 here; 0 is all.
    const int row = verb.row == 0 ? TimerController::kAllRows : verb.row - 1;
    // Checked for every kind of verb, also those that ignore the row, whose 0 passes. With three
    // rows, 4 has become index 3 above, but it is turned away here before the controller sees it.
    if (verb.row < 0 || verb.row > TimerController::kRowCount)
        return {kErrorPrefix + QLatin1String("UnknownRow"),
                QCoreApplication::translate("CommandLine", "行は 1, 2, 3 (0 はすべての行) です: %1")
                    .arg(verb.row)};
    switch (verb.kind) {
        case Kind::Start:
            return told(rows.start(row));
        case Kind::Stop:
            return told(rows.stop(row));
        case Kind::Pause:
            return told(rows.pause(row));
        case Kind::Select:
            return told(rows.select(row, verb.name));
        // The window commands report no refusal here: they leave the switch and return an empty
        // ControlError.
        case Kind::Show:
            frame_.dispatchCommand(CommandId::ShowMainWindow);
            break;
        case Kind::Compact:
            frame_.dispatchCommand(CommandId::CompactWindow);
            break;
        case Kind::StopSound:
            frame_.dispatchCommand(CommandId::StopSound);
            break;
        case Kind::Quit:
            frame_.dispatchCommand(CommandId::Exit);
            break;
    }
    return {};
}

RowStatusList InstanceControl::status() const {
    RowStatusList list;
    const TimerController& rows = frame_.controller();
    for (int i = 0; i < TimerController::kRowCount; ++i) {
        const TimerController::Row row = rows.row(i);
        // The row number goes back to counting from 1, and a time the controller does not have is
        // sent as kNone, because the list has no optional fields.
        list.append({i + 1, row.settingName, stateName(row.state), row.displayText, row.overtime,
                     row.countedMs.value_or(RowStatus::kNone),
                     row.zeroAtWallMs.value_or(RowStatus::kNone)});
    }
    return list;
}

}  // namespace tallyclock::remote
