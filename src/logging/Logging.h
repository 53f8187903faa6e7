// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace tallyclock {

// One category per area, named after the program ("tallyclock.core"); each
// is on from its warnings up, and QT_LOGGING_RULES turns them on and off.
const QLoggingCategory& logApp();     // putting the window program together
const QLoggingCategory& logCore();    // the running program: failures, the profile
const QLoggingCategory& logRemote();  // the command line and the bus

// Our categories' messages go to standard error as "tallyclock: message",
// the form users and scripts read; the others go as Qt sends them. Each
// program installs it once, first thing.
void installLogHandler();

}  // namespace tallyclock
