// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <span>

#include "settings/AppOptions.h"
#include "settings/StoredEntry.h"

namespace tallyclock {

class CommandRegistry;
class MainFrame;

// The program's commands. The numbers are what menu items carry; a row
// command has one per row, from its own on (StartStopToggle + 1 is row 2's).
enum class CommandId : int {
    None = 0,  // a dismissed popup: does nothing
    Help = 201,
    About = 202,
    Exit = 203,
    Close = 204,
    Options = 205,
    Topmost = 211,
    SoundSwitch = 212,
    CompactWindow = 213,
    Speech = 214,
    ToTray = 215,
    StopSound = 216,
    NotifySwitch = 217,
    // In no menu: the command line, the bus and notifications ask for them.
    ShowMainWindow = 218,
    StopRow = 219,  // stops a running row; one per row
    AllStartStop = 301,
    AllPauseRestart = 303,
    SettingsEditor = 305,
    StartStopToggle = 312,
    PauseToggle = 324,
    SettingCheck = 336,  // opens the editor on the row's selected setting
    RowButton = 1021,
};

// The number a row command carries for that row (0, 1, 2).
constexpr int commandNumber(CommandId id, int row = 0) {
    return static_cast<int>(id) + row;
}

enum class MenuKind { Main, Tray };

// One command: everything the menus, the shortcuts, the relabelling, the
// notifications and the bus need to know of it. A new command is a row of
// the table in Commands.cpp (and an item in a menu layout there).
struct CommandRow {
    CommandId id;
    bool perRow = false;  // one number per row, from id on
    // The texts in each menu ("Menu" context); "\t" leads the shortcut's text.
    const char* mainText = nullptr;
    const char* trayText = nullptr;
    // A key in the main and compact windows (not inside modal dialogs).
    const char* shortcut = nullptr;
    // Carries the command out for the row (0 for a command of no row).
    void (*run)(MainFrame& frame, int row) = nullptr;
    // A relabelled command: its texts while `alternate` holds.
    const char* alternateMainText = nullptr;
    const char* alternateTrayText = nullptr;
    bool (*alternate)(const MainFrame& frame) = nullptr;
    // A switch: its stored key, which gives its state at start-up, and the
    // option that holds the state for the run where other parts read it
    // there (without one the main window keeps it: MainFrame::switchState).
    // Its check marks follow the state; turning it over is for the run.
    const FlagEntry* stored = nullptr;
    bool AppOptions::*option = nullptr;
    // What follows a switch's change beside its check marks.
    void (*switched)(MainFrame& frame, bool on) = nullptr;
    // Its name for the notifications' actions and the bus; null for none.
    const char* name = nullptr;
};

std::span<const CommandRow> commandTable();
// The row of a command, also by any of a row command's numbers; null for a
// number of no command.
const CommandRow* findCommand(int number);
const CommandRow& commandRow(CommandId id);
const CommandRow* findCommandByName(const QString& name);

// The command's text in a menu, translated: its alternate text while that
// holds. Null text for a command that is not in that menu.
QString commandText(const CommandRow& command, MenuKind menu, bool alternate);

// Fills the registry with every command of the table, carried out on the
// main window.
void registerCommands(CommandRegistry& commands, MainFrame& frame);

// Sets a switch's check marks in both menus from its option, after turning
// it over when asked (the menus' item), and what else follows it.
enum class SwitchChange { Show, Toggle };
void applySwitch(MainFrame& frame, CommandId id, SwitchChange change);

}  // namespace tallyclock
