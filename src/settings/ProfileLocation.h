// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// The executable's path with its extension replaced by ".ini" (portable use)
// when that file exists or its folder is writable; otherwise
// $XDG_CONFIG_HOME/tallyclock/tallyclock.ini (~/.config when unset).
std::string defaultProfilePath();

// The path with the extension of its last component replaced (or added).
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace tallyclock
