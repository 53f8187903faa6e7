// SPDX-License-Identifier: GPL-3.0-or-later
// Run with TALLYCLOCK_MODULE_DIR naming a folder without the
// speech-dispatcher module, or with one of another version: the service
// answers, yet the engine kind cannot reach it and the engine runs as none.
#include <gtest/gtest.h>

#include "speech/SpeechEngine.h"
#include "speech/SpeechdBackEnd.h"
#include "support/PrivateSpeechService.h"

namespace tallyclock {
namespace {

TEST(SpeechdWithoutModule, TheServiceIsNotReachedAndTheEngineRunsAsNone) {
    PrivateService service;
    if (!service.start())
        GTEST_SKIP() << "speech-dispatcher could not be started here";
    const SpeechdOptions options{service.socketPath(), false, 0};
    EXPECT_EQ(SpeechdConnection::open(options), nullptr);
    EXPECT_EQ(SpeechdConnection::open({service.socketPath(), true, 300}), nullptr);
    EXPECT_FALSE(SpeechdBackEnd::listModes(options));
    EXPECT_TRUE(SpeechdBackEnd::knownVoices(options).empty());
    EXPECT_FALSE(SpeechdBackEnd::probe("anything", options));

    SpeechSettings settings;
    settings.engineKind = kEngineSapi4;
    EXPECT_EQ(SpeechdBackEnd::create(settings, options), nullptr);
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi4, [&](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(s, options));
    });
    EXPECT_EQ(engine.create(settings, nullptr), kEngineNone);
    EXPECT_EQ(engine.engineKind(), kEngineNone);
}

}  // namespace
}  // namespace tallyclock
