// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _GstElement GstElement;

namespace tallyclock {

// Gives every audio sink that appears inside the bin, at any depth and at any
// time, the stream role of an event (media.role=event), where the sink takes
// stream properties (PulseAudio's and PipeWire's do). Desktop sound policies
// route and keep alarm sounds by that role instead of treating them as music.
void tagEventStreams(GstElement* bin);

}  // namespace tallyclock
