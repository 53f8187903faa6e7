// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

class MainFrame;

// Connects the modal dialogs to their commands on the main window: the
// options (205), the speech settings (214) and the timer settings editor
// (305 for no row, 336 + i for row i).
void connectDialogs(MainFrame& frame);

}  // namespace tallyclock
