// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "RowState.h"

namespace tallyclock {

// What a timer row needs of the window system. The user interface implements
// it once for all three rows; rows pass their own index. A row reports its
// state; how the window shows it (button and menu texts) is the window's.
class RowView {
  public:
    virtual ~RowView() = default;

    // The text of the row's setting list: the name of the selected setting.
    virtual std::string comboText(int row) = 0;
    // The row's display; called on every tick of a running row, changed or not.
    virtual void setDisplayText(int row, std::string_view text) = 0;
    // The row's state after every Start and Stop, and after a Pause or Restart
    // that took effect; `previous` is the state before the command.
    virtual void showRowState(int row, RowState previous, RowState state) = 0;
    // Ends any alarm sound, whichever row started it, and disarms the
    // sound-stop timer (102).
    virtual void stopAlarmSound() = 0;
    // After a tick in which alarms of a row counted from its Start fired or
    // were reported: its run record should now say they had their turn.
    virtual void alarmsHandled(int /*row*/) {}
};

}  // namespace tallyclock
