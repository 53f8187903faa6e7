// SPDX-License-Identifier: GPL-3.0-or-later
#include "SleepWatcher.h"

namespace tallyclock {

// Turns logind's PrepareForSleep signal on the system bus into resumed(). The signal carries true
// before sleep and false after waking, and only false is passed on. Without a connected bus
// nothing is subscribed.
SleepWatcher::SleepWatcher(const QDBusConnection& systemBus, QObject* parent) : QObject(parent) {
    QDBusConnection bus = systemBus;
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void SleepWatcher::onPrepareForSleep(bool sleeping) {
    if (!sleeping)
        emit resumed();
}

}  // namespace tallyclock
