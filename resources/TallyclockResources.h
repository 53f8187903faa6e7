// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIcon;

namespace tallyclock {

// The icons the windows and the tray show. Icon 1 is the program's icon and
// the tray's idle image; icon 51 the image while any timer row is started.
inline constexpr int kIdleIconId = 1;
inline constexpr int kRunningIconId = 51;
inline constexpr const char* kIdleIconPath = ":/icons/idle.svg";
inline constexpr const char* kRunningIconPath = ":/icons/running.svg";
inline constexpr const char* kAppIconPath = ":/icons/app.svg";

// Registers the compiled-in resources; call once before the first icon is
// loaded (a static library's resources are not registered by themselves).
void initResources();

// The icon of resource 1 or 51; a null icon for any other id.
QIcon iconResource(int id);

}  // namespace tallyclock
