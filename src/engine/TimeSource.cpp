// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeSource.h"

#include <ctime>

namespace tallyclock {

Instant SystemTimeSource::now() const {
    return static_cast<Instant>(std::time(nullptr));
}

}  // namespace tallyclock
