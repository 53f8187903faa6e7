// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/gst.h>

#include "platform/SoundModule.h"

// A sink made by the module, owned by whoever holds it until a player takes it.
struct TallyclockSoundSink {
    GstElement* element;  // a floating-free reference to the bin
};

namespace tallyclock::gst {

// An audio sink bin that converts what it is given to mono 16-bit samples at
// the rate and hands them to the receiver; null when an element is missing.
TallyclockSoundSink* createRecordingSink(int realtime, int rate, TallyclockSamplesReceiver receive,
                                         void* context, void (*releaseContext)(void* context));
void destroySink(TallyclockSoundSink* sink);

}  // namespace tallyclock::gst
