// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIcon;

namespace tallyclock {

// The icons the windows and the tray show. Icon 1 is the program's icon and
// the tray's idle image; icon 51 the image while any timer row is started.
inline constexpr int kIdleIconId = 1;
inline constexpr int kRunningIconId = 51;
// Each is a set of PNG images ("<base>-<size>.png") drawn from our SVGs.
inline constexpr const char* kIdleIconBase = ":/icons/idle";
inline constexpr const char* kRunningIconBase = ":/icons/running";
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};
// The program's scalable icon, as installed for the desktop.
inline constexpr const char* kAppIconPath = ":/icons/app.svg";

// Registers the compiled-in resources; call once before the first icon is
// loaded (a static library's resources are not registered by themselves).
void initResources();

// The icon of resource 1 or 51; a null icon for any other id. Every call
// gives the same icon, so its rendered images are cached once.
QIcon iconResource(int id);

}  // namespace tallyclock
