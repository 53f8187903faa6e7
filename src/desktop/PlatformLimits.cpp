// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformLimits.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

namespace tallyclock {

// Detects a native Wayland platform and marks controls that cannot work there. The marking
// functions do not check the platform themselves, so the caller decides when to use them.
bool windowPlacementLimited() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString placementLimitNote() {
    return QCoreApplication::translate("Dialog",
                                       "Waylandでは使えません（XWaylandで起動すると使えます）");
}

void markUnavailableHere(QWidget* control) {
    if (control == nullptr)
        return;
    control->setEnabled(false);
    control->setToolTip(placementLimitNote());
}

void markUnavailableHere(QAction* item) {
    if (item == nullptr)
        return;
    item->setEnabled(false);
    item->setToolTip(placementLimitNote());
    // QMenu hides its items' tooltips by default. Only menus that already hold the item are
    // reached, so add it to its menu first.
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            menu->setToolTipsVisible(true);
}

}  // namespace tallyclock
