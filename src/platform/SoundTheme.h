// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyclock {

// Where sound-theme files are looked up: the user's data folder first, then the system ones.
struct SoundThemeDirs {
    std::vector<std::string> baseDirs;  // each holds sounds/<theme>/...

    // From XDG_DATA_HOME (default ~/.local/share) and XDG_DATA_DIRS
    // (default /usr/local/share:/usr/share) of the process environment.
    static SoundThemeDirs fromEnvironment();
    static SoundThemeDirs fromValues(const char* dataHome, const char* dataDirs, const char* home);
};

// The file of a sound-theme sound name, searched in the theme, the themes it inherits and
// then "freedesktop"; a name that is not found is retried without its last dash-separated
// part ("dialog-error" -> "dialog"). Empty when nothing matches.
std::string findThemeSound(const SoundThemeDirs& dirs, std::string_view name,
                           std::string_view theme = "freedesktop");

// The sound-theme name a system sound alias plays; empty for an alias we do not know.
std::string_view themeNameForAlias(std::string_view alias);

// The name of the default sound, played for any sound that cannot be played.
inline constexpr std::string_view kDefaultSoundName = "bell";

}  // namespace tallyclock
