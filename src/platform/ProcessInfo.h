// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// The absolute path of the running executable; empty if it cannot be read.
std::string executablePath();

// Gives the free heap memory back to the system.
void trimWorkingSet();

}  // namespace tallyclock
