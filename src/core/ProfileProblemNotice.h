// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "settings/ProblemReporter.h"

namespace tallyclock {

// Tells the user that the profile could not be read or written: the line on
// standard error each time, and in a message box over the main window the
// first time in a session. The box waits for the event loop, so a failed
// write never opens a modal loop in the middle of the store's work.
class ProfileProblemNotice final : public QObject, public ProblemReporter {
  public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    void reportProblem(const std::string& line) override;

  private:
    QPointer<QWidget> owner_;
    bool shown_ = false;
};

}  // namespace tallyclock
