// SPDX-License-Identifier: GPL-3.0-or-later
// A sound module as a later release might ship it: the program must not use
// any of it (its entries are null, so a call would crash the test).
#include "platform/SoundModule.h"

namespace {

const TallyclockSoundModule kModule{
    kSoundModuleVersion + 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallyclockSoundModule*
tallyclock_sound_module(void) {
    return &kModule;
}
