// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopIdentity.h"

#include <QGuiApplication>

#include "AppIdentity.h"

namespace tallyclock {

// The three setters are static and only store strings, so this also works before the application
// object is made.
void applyDesktopIdentity() {
    QCoreApplication::setApplicationName(QString::fromUtf8(kBinaryName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kAppId));
}

}  // namespace tallyclock
