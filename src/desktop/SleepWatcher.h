// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

namespace tallyclock {

// Listens to logind's PrepareForSleep on the system bus and says when the
// machine has woken up, so that the first tick after a resume runs at once.
// Without a system bus or logind it never says anything.
class SleepWatcher : public QObject {
    Q_OBJECT
  public:
    explicit SleepWatcher(const QDBusConnection& systemBus, QObject* parent = nullptr);

  signals:
    void resumed();

  private slots:
    void onPrepareForSleep(bool sleeping);
};

}  // namespace tallyclock
