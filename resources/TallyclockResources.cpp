// SPDX-License-Identifier: GPL-3.0-or-later
#include "TallyclockResources.h"

#include <QIcon>
#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerTallyclockResources() {
    Q_INIT_RESOURCE(tallyclock);
}

namespace tallyclock {

void initResources() {
    static const bool registered = (registerTallyclockResources(), true);
    (void)registered;
}

QIcon iconResource(int id) {
    initResources();
    switch (id) {
        case kIdleIconId:
            return QIcon(QString::fromLatin1(kIdleIconPath));
        case kRunningIconId:
            return QIcon(QString::fromLatin1(kRunningIconPath));
        default:
            return QIcon();
    }
}

}  // namespace tallyclock
