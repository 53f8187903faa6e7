// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

class CommandRegistry;
class MainFrame;

// Fills the registry with every command of the program, carried out on the
// main window: the switches, the rows, the window commands and the dialogs.
void registerCommands(CommandRegistry& commands, MainFrame& frame);

}  // namespace tallyclock
