// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessInfo.h"

#include <malloc.h>

namespace tallyclock {

void trimWorkingSet() {
    ::malloc_trim(0);
}

}  // namespace tallyclock
