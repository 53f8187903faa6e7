// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The interface between the program and its sound module, which holds all of
// GStreamer and is opened on the first sound, so that the media framework and
// its plugins are neither linked nor loaded before a sound plays. Plain C and
// versioned: a module of another version is not used.
extern "C" {

inline constexpr int kSoundModuleVersion = 1;
inline constexpr const char* kSoundModuleName = "tallyclock-gstreamer.so";
inline constexpr const char* kSoundModuleEntry = "tallyclock_sound_module";

// What a stream reports; it comes from the module's threads.
enum TallyclockSoundEvent { kSoundEventEnded = 1, kSoundEventError = 2 };

struct TallyclockSoundPlayer;
struct TallyclockSoundSink;

// Told of a stream's end or error with the generation that play was given.
typedef void (*TallyclockSoundListener)(void* context, unsigned generation, int event);
// Given what a recording sink received: mono 16-bit samples at the sink's rate.
typedef void (*TallyclockSamplesReceiver)(void* context, const std::int16_t* samples,
                                          std::size_t count);

struct TallyclockSoundModule {
    int version;
    // Starts the media framework; nonzero when it works. Called once, before
    // anything else, from any thread.
    int (*setUp)(void);

    // A sink that hands every sample it is given to the receiver in place of
    // a loudspeaker, at the speed of playback when realtime is nonzero.
    // releaseContext is called with the context once the sink is gone.
    TallyclockSoundSink* (*createRecordingSink)(int realtime, int rate,
                                                TallyclockSamplesReceiver receive, void* context,
                                                void (*releaseContext)(void* context));
    // Drops a sink that was not given to a player.
    void (*destroySink)(TallyclockSoundSink* sink);

    // A player on the system's audio output, or on the sink (taken over) when
    // one is given; null when it cannot be made. The listener is called from
    // the module's threads until destroyPlayer returns.
    TallyclockSoundPlayer* (*createPlayer)(TallyclockSoundSink* sink,
                                           TallyclockSoundListener listener, void* context);
    void (*destroyPlayer)(TallyclockSoundPlayer* player);

    // Ends what plays and starts the file (a local path); with loop nonzero
    // the file follows itself without a gap. Its events carry generation.
    // Zero when it cannot start (then no event follows).
    int (*play)(TallyclockSoundPlayer* player, const char* path, int loop, unsigned generation);
    // Ends the sound at once; an event of it still on its way carries its generation.
    void (*stop)(TallyclockSoundPlayer* player);
};

using TallyclockSoundModuleEntry = const TallyclockSoundModule* (*)(void);
}
