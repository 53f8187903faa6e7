// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tallyclock {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, so that the
// ordinary shutdown runs instead of the process dying with unsaved state.
// The handler only writes a byte into a pipe; the event loop reads it.
class SignalQuitter : public QObject {
    Q_OBJECT
  public:
    explicit SignalQuitter(std::function<void()> onSignal, QObject* parent = nullptr);
    ~SignalQuitter() override;

    // Whether the handlers are installed.
    bool isActive() const { return notifier_ != nullptr; }

  private:
    void readSignal();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tallyclock
