// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundModule.h"

namespace tallyclock {

// The sound module, opened and set up on the first call, once per process
// and from any thread (a second caller waits for the first); null when it
// is missing, of another version or its media framework does not start.
// This can take a while: the player calls it off the user-interface thread.
const TallyclockSoundModule* soundModule();

}  // namespace tallyclock
