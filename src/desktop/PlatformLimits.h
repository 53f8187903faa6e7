// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace tallyclock {

// True on a native Wayland platform: there a client cannot keep its window
// on top, place it, or change its opacity, so those options do nothing.
bool windowPlacementLimited();

// The note shown on controls of options that cannot work here.
QString placementLimitNote();

// Disables a control of such an option and says why in its tooltip (shown on
// the disabled control too). The stored value is kept.
void markUnavailableHere(QWidget* control);
void markUnavailableHere(QAction* item);

}  // namespace tallyclock
