// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// What decides where the profile lives.
struct ProfileSearch {
    std::string executable;     // the running program's path; empty if unknown
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME; ignored unless absolute
    std::string home;           // $HOME, or the user's home from the password database
};

// The executable's path with ".ini" when that file exists (a portable copy,
// or a profile brought from Windows); otherwise
// <config>/tallyclock/tallyclock.ini, where <config> is $XDG_CONFIG_HOME or
// ~/.config. The file need not exist: the first write creates it and its
// folder. A writable program folder alone does not decide, since a build tree
// is writable and gets deleted.
std::string profilePathFor(const ProfileSearch& search);

// profilePathFor with this process's executable and environment.
std::string defaultProfilePath();

// $XDG_CONFIG_HOME/tallyclock/tallyclock.ini (~/.config when unset): the
// profile of an ordinary installation.
std::string configProfilePath();
// ~/.config/tallyclock/tallyclock.ini, whatever XDG_CONFIG_HOME says: the
// profile the desktop's own start of the program uses.
std::string homeConfigProfilePath();

// The path with the extension of its last component replaced (or added).
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace tallyclock
