// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundModule.h"

namespace tallyclock::gst {

// The sound module's player: one playbin with its bus handler and the
// seamless loop; see TallyclockSoundModule for what each call promises.
TallyclockSoundPlayer* createPlayer(TallyclockSoundSink* sink, TallyclockSoundListener listener,
                                    void* context);
void destroyPlayer(TallyclockSoundPlayer* player);
int play(TallyclockSoundPlayer* player, const char* path, int loop, unsigned generation);
void stop(TallyclockSoundPlayer* player);

}  // namespace tallyclock::gst
