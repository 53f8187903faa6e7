// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

class SpeechEngine;

// Registers the Linux engines for the two engine kinds: kind 5 speaks through
// espeak-ng in process, kind 4 through the desktop's speech-dispatcher. A kind
// whose engine cannot start fails to create and the engine runs as none.
void registerSpeechBackEnds(SpeechEngine& engine);

}  // namespace tallyclock
