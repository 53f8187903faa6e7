// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace tallyclock {

class SpeechEngine;

// How long a voice alarm may wait for its engine to come up; asked when the
// alarm is handed over.
using LateLimit = std::function<std::chrono::steady_clock::duration()>;

// Registers the Linux engines for the two engine kinds: kind 5 speaks through
// espeak-ng in process, kind 4 through the desktop's speech-dispatcher. A kind
// whose engine cannot start fails and the engine runs as none.
void registerSpeechBackEnds(SpeechEngine& engine, LateLimit lateLimit = {});

}  // namespace tallyclock
