// SPDX-License-Identifier: GPL-3.0-or-later
// Run with TALLYCLOCK_MODULE_DIR naming a folder without the espeak-ng module
// or with one of another version, or with espeak-ng's data missing: the
// program as installed without a working espeak-ng.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "speech/EspeakBackEnd.h"
#include "speech/SpeechBackEnds.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {
namespace {

class NullSink : public EspeakSink {
  public:
    void samples(const short*, int) override {}
    void phoneme(std::string_view) override {}
};

TEST(EspeakWithoutModule, NoVoicesAndNoBackEnd) {
    EXPECT_TRUE(espeakVoiceList("ja_JP.UTF-8").empty());
    SpeechSettings settings;
    settings.engineKind = kEngineSapi5;
    NullSink sink;
    EXPECT_EQ(EspeakBackEnd::create(settings, {EspeakOutput::Memory, &sink}), nullptr);
    EXPECT_EQ(EspeakBackEnd::create(settings), nullptr);
}

TEST(EspeakWithoutModule, NoSoundDeviceToSpeakTo) {
    EXPECT_FALSE(espeakSoundDeviceOpens());
}

TEST(EspeakWithoutModule, TheEngineRunsAsNoneAfterItsFirstText) {
    SpeechEngine engine;
    registerSpeechBackEnds(engine, [] { return std::chrono::seconds(1); });
    engine.load(nullptr);  // no keys: espeak-ng's kind
    EXPECT_EQ(engine.speak("残り 5分です"), kSpeechOk);
    for (int i = 0; i < 200 && engine.engineKind() != kEngineNone; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(engine.engineKind(), kEngineNone);
    EXPECT_EQ(engine.speak("残り 5分です"), kSpeechOk);
}

}  // namespace
}  // namespace tallyclock
