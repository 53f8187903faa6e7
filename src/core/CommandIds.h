// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TimerRow.h"

namespace tallyclock::command {

// The program's commands are in core/Commands.h; the row commands live with
// the rows.

// The settings editor opened for no particular row.
inline constexpr int kEditorNoRow = -31;

// Controls of the timer panel, row i at base + i.
inline constexpr int kComboBase = 1001;
inline constexpr int kDisplayBase = 1011;

inline constexpr int kRowCount = 3;

}  // namespace tallyclock::command
