// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace tallyclock {

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    finish();
}

void FontConfigWarmUp::finish() {
    // Makes a second call harmless; the destructor needs the join, as destroying a running
    // std::thread ends the program.
    if (thread_.joinable())
        thread_.join();
}

}  // namespace tallyclock
