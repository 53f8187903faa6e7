// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace tallyclock {

struct AppOptions;
class MainFrame;
class SettingsStore;
class TimerPanel;

// The operations that read and keep option values for the windows.

// Colours and display font from the store, then the sizes: displays as wide as
// "pm 00：00：00" in the display font plus 2, rows as high as the button of
// the template or that text plus 6, whichever is more. Returns the panel's
// size: the three rows side by side and one above the other, plus 2 down.
QSize applyAppearance(AppOptions& options, const SettingsStore& store, TimerPanel& panel);

// With Save on: selects the stored Select0..2 (or "---" when a name is not
// listed) and, with Auto on, starts the rows restored to a setting.
void restoreSelection(const SettingsStore& store, MainFrame& frame);
// With Save on: writes the three shown names as Select0..2.
void saveSelection(SettingsStore& store, const TimerPanel& panel);

}  // namespace tallyclock
