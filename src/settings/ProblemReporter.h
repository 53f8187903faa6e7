// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// Where the settings store tells the program that the profile could not be
// read or written. The line says what failed, names the file and the reason;
// the program shows it to the user.
class ProblemReporter {
  public:
    virtual ~ProblemReporter() = default;
    virtual void reportProblem(const std::string& line) = 0;
};

}  // namespace tallyclock
