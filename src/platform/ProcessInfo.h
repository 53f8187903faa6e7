// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

// Gives the free heap memory back to the system.
void trimWorkingSet();

}  // namespace tallyclock
