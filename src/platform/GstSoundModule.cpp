// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module: GStreamer behind the program's sound interface.
#include <gst/gst.h>

#include "platform/GstPlayer.h"
#include "platform/GstRecordingSink.h"
#include "platform/SoundModule.h"

namespace {

// Offers the GStreamer functions as one constant table behind a single exported entry. Setup uses
// the checking form of initialisation, so a failure comes back as 0 instead of ending the process.
int setUp() {
    return gst_init_check(nullptr, nullptr, nullptr) ? 1 : 0;
}

const TallyclockSoundModule kModule{
    kSoundModuleVersion,
    setUp,
    tallyclock::gst::createRecordingSink,
    tallyclock::gst::destroySink,
    tallyclock::gst::createPlayer,
    tallyclock::gst::destroyPlayer,
    tallyclock::gst::play,
    tallyclock::gst::stop,
};

}  // namespace

// C linkage keeps the name unmangled for lookup by string.
extern "C" __attribute__((visibility("default"))) const TallyclockSoundModule*
tallyclock_sound_module(void) {
    return &kModule;
}
