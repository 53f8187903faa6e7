// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundTheme.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

#include "settings/Text.h"

namespace tallyclock {
namespace {

// Finds the sound file for a theme sound name along a list of base folders, and maps system
// aliases to such names. findThemeSound shortens the name step by step and runs findName for each
// form; that walks the themes, reading each one's index for subfolders and parents, and then tries
// files outside any theme. The order of the base folders decides between equal matches, so an
// earlier folder wins. Lists from index files and from the environment go through the same
// splitter, which trims blanks and drops empty parts: "a, ,b" gives "a" and "b". Nothing is
// cached, so each lookup reads the disk again.
std::vector<std::string> splitList(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) {
            part.remove_prefix(1);
        }
        while (!part.empty() &&
               (part.back() == ' ' || part.back() == '\t' || part.back() == '\r')) {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// found keeps a theme without an index apart from one whose index lists no directories: the first
// is searched in "stereo", the second in no subfolder.
struct ThemeIndex {
    bool found = false;
    std::vector<std::string> directories;
    std::vector<std::string> inherits;
};

// The [Sound Theme] group of the first index.theme of the theme along the base folders.
ThemeIndex readThemeIndex(const SoundThemeDirs& dirs, const std::string& theme) {
    ThemeIndex index;
    for (const std::string& base : dirs.baseDirs) {
        std::ifstream in(base + "/sounds/" + theme + "/index.theme");
        if (!in) {
            continue;
        }
        index.found = true;
        bool inGroup = false;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty() && line.front() == '[') {
                // Each header switches the flag, so keys of other groups are skipped even when
                // they have the same names.
                inGroup = line == "[Sound Theme]";
                continue;
            }
            if (!inGroup) {
                continue;
            }
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) {
                continue;
            }
            std::string key = line.substr(0, eq);
            // Allows "Directories = stereo": the blank before the equals sign is cut here, the one
            // after it by splitList.
            while (!key.empty() && key.back() == ' ') {
                key.pop_back();
            }
            const std::string_view value = std::string_view(line).substr(eq + 1);
            if (key == "Directories") {
                index.directories = splitList(value, ',');
            } else if (key == "Inherits") {
                index.inherits = splitList(value, ',');
            }
        }
        // The first readable index counts alone; indexes of the same theme in later base folders
        // are not merged in. Sound files are still searched in every base folder.
        break;
    }
    return index;
}

constexpr std::array<std::string_view, 3> kExtensions = {".oga", ".ogg", ".wav"};

// Base folders are the outer loop, so a .wav in the first folder is preferred to an .oga in the
// second; the extension order decides only within one folder.
std::string findInFolder(const SoundThemeDirs& dirs, const std::string& relative,
                         std::string_view name) {
    for (const std::string& base : dirs.baseDirs) {
        for (std::string_view ext : kExtensions) {
            std::string path = base + "/sounds/" + relative;
            path += '/';
            path += name;
            path += ext;
            if (isRegularFile(path)) {
                return path;
            }
        }
    }
    return {};
}

// Looks through one theme only. On a miss it appends the parents to pending, which the loop in
// findName is still walking; on a hit they are not needed.
std::string findInTheme(const SoundThemeDirs& dirs, std::string_view name, const std::string& theme,
                        std::vector<std::string>& pending) {
    const ThemeIndex index = readThemeIndex(dirs, theme);
    const std::vector<std::string> subdirs =
        index.found ? index.directories : std::vector<std::string>{"stereo"};
    for (const std::string& sub : subdirs) {
        std::string path = findInFolder(dirs, theme + "/" + sub, name);
        if (!path.empty()) {
            return path;
        }
    }
    pending.insert(pending.end(), index.inherits.begin(), index.inherits.end());
    return {};
}

std::string findName(const SoundThemeDirs& dirs, std::string_view name, std::string_view theme) {
    // The theme, breadth first along Inherits, and the fallback theme last.
    std::vector<std::string> pending{std::string(theme)};
    std::set<std::string> visited;
    // The size is read anew on each pass because findInTheme grows the list, and the index equal
    // to the size stands for the fallback. If "a" inherits "b" and "b" inherits nothing, the
    // passes are "a", "b", "freedesktop".
    for (std::size_t i = 0; i <= pending.size(); ++i) {
        // This must be a copy: a reference into pending would dangle once findInTheme appends to
        // it and the vector reallocates.
        const std::string current = i < pending.size() ? pending[i] : "freedesktop";
        // Skips a theme already searched, so themes that inherit each other cannot loop forever
        // and the fallback is not searched twice.
        if (!visited.insert(current).second) {
            continue;
        }
        std::string path = findInTheme(dirs, name, current, pending);
        if (!path.empty()) {
            return path;
        }
    }
    // Sounds that belong to no theme lie directly in sounds/.
    for (const std::string& base : dirs.baseDirs) {
        for (std::string_view ext : kExtensions) {
            std::string path = base + "/sounds/";
            path += name;
            path += ext;
            if (isRegularFile(path)) {
                return path;
            }
        }
    }
    return {};
}

}  // namespace

SoundThemeDirs SoundThemeDirs::fromEnvironment() {
    return fromValues(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_DATA_DIRS"),
                      std::getenv("HOME"));
}

// An empty variable counts as unset. With neither dataHome nor home there is no user folder, and
// the list starts with the system ones.
SoundThemeDirs SoundThemeDirs::fromValues(const char* dataHome, const char* dataDirs,
                                          const char* home) {
    SoundThemeDirs dirs;
    if (dataHome != nullptr && *dataHome != '\0') {
        dirs.baseDirs.emplace_back(dataHome);
    } else if (home != nullptr && *home != '\0') {
        dirs.baseDirs.push_back(std::string(home) + "/.local/share");
    }
    const std::string_view list =
        (dataDirs != nullptr && *dataDirs != '\0') ? dataDirs : "/usr/local/share:/usr/share";
    for (std::string& dir : splitList(list, ':')) {
        dirs.baseDirs.push_back(std::move(dir));
    }
    return dirs;
}

std::string findThemeSound(const SoundThemeDirs& dirs, std::string_view name,
                           std::string_view theme) {
    std::string_view current = name;
    while (!current.empty()) {
        // Each form of the name goes through all of findName before it is shortened, so an exact
        // match in the fallback theme or outside any theme beats a shorter name in the requested
        // theme.
        std::string path = findName(dirs, current, theme);
        if (!path.empty()) {
            return path;
        }
        const std::size_t dash = current.rfind('-');
        if (dash == std::string_view::npos) {
            break;
        }
        // "dialog-warning" becomes "dialog", which has no dash left and ends the search if it is
        // missing too. A dash at position 0 leaves an empty name, which ends the loop.
        current = current.substr(0, dash);
    }
    return {};
}

// The returned view points into a string literal, so it stays valid for the whole run.
std::string_view themeNameForAlias(std::string_view alias) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAliases = {{
        {".Default", "bell"},
        {"SystemAsterisk", "dialog-information"},
        {"SystemQuestion", "window-question"},
        {"SystemExclamation", "dialog-warning"},
        {"SystemHand", "dialog-error"},
    }};
    for (const auto& [key, value] : kAliases) {
        if (equalsIgnoringAsciiCase(alias, key)) {
            return value;
        }
    }
    return {};
}

}  // namespace tallyclock
