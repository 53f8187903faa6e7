// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "engine/RowState.h"

namespace tallyclock {

class MainFrame;

// The three rows as the program's adapters see them (the session bus, the
// notices, the tray): what each row shows and the row commands, with the
// window's rules, and no widget in sight. Rows are 0, 1, 2, or kAllRows.
class TimerController : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRowCount = 3;
    static constexpr int kAllRows = -1;

    struct Row {
        QString settingName;  // the row's chosen setting ("---" for none)
        QString displayText;  // what the row's display shows
        RowState state = RowState::Idle;
        bool overtime = false;
        // An elapsed or remaining row that runs or is paused: its counted
        // value in milliseconds; a running countdown: the wall-clock
        // milliseconds at which it reaches zero.
        std::optional<std::int64_t> countedMs;
        std::optional<std::int64_t> zeroAtWallMs;
    };

    // Why a command was not carried out; the message is the user's text.
    struct Refusal {
        enum class Reason { None, UnknownRow, UnknownName, RowRunning, NotPausable };
        Reason reason = Reason::None;
        QString message;
        bool refused() const { return reason != Reason::None; }
    };

    explicit TimerController(MainFrame& frame);

    Row row(int row) const;

    // Start leaves a running row as it is and Stop a stopped one (unlike the
    // toggles). Pause pauses a pausable row and restarts a paused one; for
    // all rows it is the menu's 全Pause/全Restart.
    Refusal start(int row);
    Refusal stop(int row);
    Refusal pause(int row);
    // Chooses a setting by its exact name, as the row's list does; a running
    // row keeps its setting.
    Refusal select(int row, const QString& name);

  signals:
    // A command, a tick or a choice may have changed a row.
    void rowsChanged();

  private:
    bool valid(int row) const { return row == kAllRows || (row >= 0 && row < kRowCount); }
    Refusal unknownRow(int row) const;

    MainFrame& frame_;
};

}  // namespace tallyclock
