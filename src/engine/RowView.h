// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tallyclock {

// What a timer row needs of the window system. The user interface implements
// it once for all three rows; rows pass their own index or their own menu ids.
class RowView {
  public:
    virtual ~RowView() = default;

    // The text of the row's setting list: the name of the selected setting.
    virtual std::string comboText(int row) = 0;
    virtual void setComboEnabled(int row, bool enabled) = 0;
    virtual void setButtonText(int row, std::string_view text) = 0;
    // The row's display; called on every tick of a running row, changed or not.
    virtual void setDisplayText(int row, std::string_view text) = 0;
    // A main-menu item addressed by its command id: new text and state.
    virtual void setMenuItem(int commandId, std::string_view text, bool enabled) = 0;
    // The same item, state only; its text stays.
    virtual void setMenuItemEnabled(int commandId, bool enabled) = 0;
    // Ends any alarm sound, whichever row started it, and disarms the
    // sound-stop timer (102).
    virtual void stopAlarmSound() = 0;
};

}  // namespace tallyclock
