// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "speech/EspeakBackEnd.h"
#include "speech/SpeechBackEnds.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {
namespace {

// Speaking to the sound card needs a device; without one the engine kind
// fails to create (so the program runs as none) instead of synthesising into
// nothing. The environment here points both sound servers nowhere.
TEST(EspeakPlayback, WithoutASoundDeviceCreationFailsAndTheEngineRunsAsNone) {
    setenv("PULSE_SERVER", "unix:/nonexistent/tallyclock-pulse", 1);
    setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    ASSERT_FALSE(espeakSoundDeviceOpens());

    SpeechSettings settings;
    settings.engineKind = kEngineSapi5;
    EXPECT_EQ(EspeakBackEnd::create(settings), nullptr);

    SpeechEngine engine;
    registerSpeechBackEnds(engine);
    engine.load(nullptr);  // no keys: a SAPI5 attempt
    EXPECT_EQ(engine.engineKind(), kEngineNone);
    EXPECT_EQ(engine.speak(u"残り 5分です"), kSpeechOk);
}

}  // namespace
}  // namespace tallyclock
