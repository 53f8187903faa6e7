// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformChoice.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>

namespace tallyclock {

namespace {

// Chooses Qt's platform plugin and builds the argument vector that carries the choice.
// currentPlatformSituation gathers the facts, preferredPlatform decides from its parameters alone,
// and PlatformArguments joins the two. The object must be built before QApplication and be fed to
// it through argc() and argv(). Its vector holds the caller's own argv pointers, not copies, so
// those strings must outlive it.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Qt takes "-platform name" and "--platform name".
bool platformGiven(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "-platform" || argument == "--platform")
            return true;
    return false;
}

}  // namespace

std::string preferredPlatform(const PlatformSituation& situation,
                              const std::vector<std::string>& arguments) {
    const bool wayland = situation.sessionType == "wayland" || !situation.waylandDisplay.empty();
    // Each of these conditions alone leaves the choice to Qt: no Wayland session, no X display to
    // connect to, a platform already chosen, or no xcb plugin to load.
    if (!wayland || situation.display.empty() || !situation.qpaPlatform.empty() ||
        !situation.xcbPluginInstalled || platformGiven(arguments))
        return {};
    // Qt tries the list in order: native Wayland is still there should
    // XWayland not answer.
    return situation.waylandDisplay.empty() ? "xcb" : "xcb;wayland";
}

PlatformSituation currentPlatformSituation() {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return {environment("XDG_SESSION_TYPE"), environment("WAYLAND_DISPLAY"), environment("DISPLAY"),
            environment("QT_QPA_PLATFORM"),
            QFileInfo::exists(plugins + QStringLiteral("/platforms/libqxcb.so"))};
}

PlatformArguments::PlatformArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    chosen_ = preferredPlatform(currentPlatformSituation(), arguments);
    for (int i = 0; i < argc; ++i)
        pointers_.push_back(argv[i]);
    if (!chosen_.empty()) {
        // Both strings must be in place before their data() is taken below; changing added_ later
        // would leave dangling pointers in pointers_.
        added_ = {"-platform", chosen_};
        // After the program's name, before the user's own arguments.
        pointers_.insert(pointers_.begin() + (argc > 0 ? 1 : 0),
                         {added_[0].data(), added_[1].data()});
    }
    // Counted before the terminating null is added: {"prog", "-x"} becomes {"prog", "-platform",
    // "xcb", "-x"} with argc 4.
    argc_ = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);
}

}  // namespace tallyclock
