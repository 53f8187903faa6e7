// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tallyclock {

// Starting with the session through an XDG autostart entry. The entry's
// presence is the whole state: the profile keeps nothing of it, so a user
// who removes the file in the desktop's own settings sees the switch off.

// $XDG_CONFIG_HOME/autostart/<app id>.desktop (~/.config/autostart/...).
QString loginStartFile();

bool startsAtLogin();

// The command that a session start runs: the command beside the window
// program (the build tree, a portable copy) or in the installed folder
// relative to it; the window program itself when neither is there.
QString loginStartCommand(const QString& windowProgramDir);

// Writes or removes the entry. False, with the reason in *error, when the
// file could not be written or removed.
bool setStartAtLogin(bool on, QString* error);

}  // namespace tallyclock
