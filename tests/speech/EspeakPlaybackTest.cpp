// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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
    engine.load(nullptr);  // no keys: a SAPI5 attempt, made in the background on first use
    EXPECT_EQ(engine.speak("残り 5分です"), kSpeechOk);
    for (int i = 0; i < 200 && engine.engineKind() != kEngineNone; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(engine.engineKind(), kEngineNone);
    EXPECT_EQ(engine.speak("残り 5分です"), kSpeechOk);
}

// Runs an action with standard error going to a file and returns what it wrote.
template <typename Action>
std::string stderrOf(Action action) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// A start without a sound card is quiet: the device probe expects to fail
// and drops ALSA's lookup messages. ALSA reports real errors again afterwards.
TEST(EspeakPlayback, TheDeviceProbeIsQuietAndAlsaSpeaksAgainAfterIt) {
    setenv("PULSE_SERVER", "unix:/nonexistent/tallyclock-pulse", 1);
    setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    bool opened = true;
    EXPECT_EQ(stderrOf([&] { opened = espeakSoundDeviceOpens(); }), "");
    EXPECT_FALSE(opened);

    using PcmOpen = int (*)(void**, const char*, int, int);
    // The ALSA that espeak-ng's module brought in.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(alsa, nullptr);
    auto pcmOpen = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(pcmOpen, nullptr);
    void* pcm = nullptr;
    const std::string later = stderrOf([&] { pcmOpen(&pcm, "default", 0, 0); });
    EXPECT_NE(later.find("ALSA lib"), std::string::npos) << later;
}

}  // namespace
}  // namespace tallyclock
