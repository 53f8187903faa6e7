// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/RowState.h"

namespace tallyclock {

class MenuSet;
class TimerPanel;

// Shows a row's new state on the window: its setting list enabled only while
// it is stopped, its button's text, and the texts and states of its two
// toggles in the row's popup (312 + i, 324 + i). A text that a change does not
// name stays as it was, so rows 2 and 3 keep the shortcut texts of the menu
// table until their first Stop.
void showRowState(TimerPanel& panel, MenuSet& mainMenu, int row, RowState previous, RowState state);

}  // namespace tallyclock
