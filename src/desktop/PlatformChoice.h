// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tallyclock {

// What decides the window-system platform before Qt starts.
struct PlatformSituation {
    std::string sessionType;     // $XDG_SESSION_TYPE
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    std::string display;         // $DISPLAY: XWayland's, in a Wayland session
    std::string qpaPlatform;     // $QT_QPA_PLATFORM: the user's choice
    bool xcbPluginInstalled = true;
};

// "xcb" in a Wayland session that offers XWayland, when the user chose no
// platform (neither QT_QPA_PLATFORM nor -platform): on X11 the program can
// keep its windows on top, place them and make them translucent, which a
// Wayland client cannot; native Wayland stays the fallback ("xcb;wayland")
// when its socket is known. Empty: leave the choice to Qt.
std::string preferredPlatform(const PlatformSituation& situation,
                              const std::vector<std::string>& arguments);

// The process's situation, read from its environment and Qt's plugin folder.
PlatformSituation currentPlatformSituation();

// argv for QApplication, with "-platform <choice>" added where preferredPlatform
// asks for it. Passing it as an argument, not as QT_QPA_PLATFORM, keeps the
// choice out of the programs that command alarms start. The strings live as
// long as the returned object; data() is null-terminated.
class PlatformArguments {
  public:
    PlatformArguments(int argc, char** argv);
    PlatformArguments(const PlatformArguments&) = delete;  // argv points into it
    PlatformArguments& operator=(const PlatformArguments&) = delete;
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }
    const std::string& chosen() const { return chosen_; }

  private:
    std::vector<std::string> added_;
    std::vector<char*> pointers_;
    int argc_ = 0;
    std::string chosen_;
};

}  // namespace tallyclock
