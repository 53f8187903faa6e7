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

// Carries the verbs out in the running program through the rows' controller
// and the window's own commands, so the window's rules hold (a running row
// keeps its setting).
class InstanceControl {
  public:
    explicit InstanceControl(MainFrame& frame) : frame_(frame) {}

    ControlError apply(const RemoteVerb& verb);
    RowStatusList status() const;

  private:
    MainFrame& frame_;
};

}  // namespace tallyclock::remote
