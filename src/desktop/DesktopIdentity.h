// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

// Names the program to the desktop: application name and version, and the
// desktop entry its windows belong to, which is the Wayland app id. The
// application name is the X11 window class, matched by the entry's
// StartupWMClass. Call before the first window is created.
void applyDesktopIdentity();

}  // namespace tallyclock
