// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "remote/CommandLine.h"
#include "remote/RowStatus.h"

namespace tallyclock {
class MainFrame;
}

namespace tallyclock::remote {

// A verb the instance refused: the error's name on the bus and the message
// the command line prints. No name means it was carried out.
struct ControlError {
    QString name;
    QString message;
    explicit operator bool() const { return !name.isEmpty(); }
};

// Carries the verbs out in the running program the way the window does: every
// row verb is the command of the matching menu item or button, sent through
// the main window's dispatcher; a choice of setting is the list's own choice.
// The window's rules hold (a running row keeps its setting).
class InstanceControl {
  public:
    explicit InstanceControl(MainFrame& frame) : frame_(frame) {}

    ControlError apply(const RemoteVerb& verb);
    RowStatusList status() const;

  private:
    ControlError start(int row);
    ControlError stop(int row);
    ControlError pause(int row);
    ControlError select(int row, const QString& name);

    MainFrame& frame_;
};

}  // namespace tallyclock::remote
