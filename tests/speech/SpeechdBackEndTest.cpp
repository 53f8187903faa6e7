// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechdBackEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "speech/SpeechEngine.h"
#include "speech/SpeechText.h"
#include "support/PrivateSpeechService.h"

// Runs the speech-dispatcher back end against a private service that one suite starts once and
// shares among its tests, skipping them if it cannot start. Those tests list voices, create back
// ends with chosen settings, read the values back and finally speak through a SpeechEngine. A
// separate test covers failure: a socket nobody listens on, and a script that takes the service's
// name on PATH and never answers. LC_ALL and PATH are changed for the whole process, so the order
// of those changes and the calls between them matters.
extern char** environ;

namespace tallyclock {
namespace {

namespace fs = std::filesystem;

class SpeechdService : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        service_ = new PrivateService;
        // A failed start puts the pointer back to null, which SetUp takes as the signal to skip.
        if (!service_->start()) {
            delete service_;
            service_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    void SetUp() override {
        // Skipping here keeps the test body from running, so the tests and options() can use
        // service_ without checking it.
        if (!service_)
            GTEST_SKIP() << "speech-dispatcher could not be started here";
    }
    // Dereferences service_, so it may be called only once SetUp has passed. The false means that
    // no service is started on demand.
    static SpeechdOptions options() { return {service_->socketPath(), false, 0}; }
    static SpeechSettings unset(std::string voice = {}) {
        SpeechSettings s;
        s.engineKind = kEngineSapi4;
        s.voiceName = std::move(voice);
        // With the three flags set, a back end made from these settings asks for no speed, volume
        // or pitch of its own.
        s.speedUnset = s.volumeUnset = s.pitchUnset = true;
        return s;
    }

    static PrivateService* service_;
};

PrivateService* SpeechdService::service_ = nullptr;

TEST_F(SpeechdService, ModesAreTheServicesVoicesAndTheDefaultFollowsTheLanguage) {
    std::optional<std::vector<std::string>> modes = SpeechdBackEnd::listModes(options());
    // An empty optional means the service could not be asked, which is different from a service
    // with no voices.
    ASSERT_TRUE(modes);
    ASSERT_FALSE(modes->empty());
    std::vector<SpeechdVoice> voices = SpeechdBackEnd::knownVoices(options());
    ASSERT_EQ(voices.size(), modes->size());
    EXPECT_EQ(voices.front().name, modes->front());
    // Takes the first match in the service's own order, because that is the voice the default is
    // expected to be.
    auto firstOf = [&](const std::string& language) -> std::string {
        for (const SpeechdVoice& v : voices)
            if (primaryLanguage(v.language) == language)
                return v.name;
        return {};
    };
    // Without a Japanese and a German voice the expected names below would be empty and the cases
    // would mean nothing.
    ASSERT_FALSE(firstOf("ja").empty());
    ASSERT_FALSE(firstOf("de").empty());

    struct Case {
        const char* lang;
        std::string mode;
    } cases[] = {
        {"de_DE.UTF-8", firstOf("de")},
        {"ja_JP.UTF-8", firstOf("ja")},
        {"C.UTF-8", firstOf("ja")},      // a locale without a language
        {"xx_YY.UTF-8", firstOf("ja")},  // a language without a voice
    };
    for (const Case& c : cases) {
        // Set before each create, because the default voice is chosen from the locale at that
        // moment. LC_ALL overrides LANG and the other locale variables.
        setenv("LC_ALL", c.lang, 1);
        auto made = SpeechdBackEnd::create(unset(), options());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->currentModeName(), c.mode) << c.lang;
    }
    // The unknown name below is expected to give the Japanese voice, which holds only under a
    // locale without a language.
    setenv("LC_ALL", "C.UTF-8", 1);

    // A stored name is found ignoring the case of Latin letters; one that
    // matches nothing gives the default mode.
    std::string german = firstOf("de");
    std::string shouted = german;
    // The cast matters because toupper is undefined for negative values, which the bytes of a
    // non-ASCII name can be where char is signed.
    for (char& ch : shouted)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(SpeechdBackEnd::create(unset(shouted), options())->currentModeName(), german);
    EXPECT_EQ(SpeechdBackEnd::create(unset("no such voice"), options())->currentModeName(),
              firstOf("ja"));
}

TEST_F(SpeechdService, SettingsReachTheServiceAndTheProbeReportsItsRanges) {
    SpeechSettings s = unset();
    // The flags must be cleared, or the numbers that follow would count as unset.
    s.speedUnset = s.volumeUnset = s.pitchUnset = false;
    s.speed = 30;
    s.volume = 40;
    s.pitch = -150;  // bounded to the service's range
    auto made = SpeechdBackEnd::create(s, options());
    ASSERT_TRUE(made);
    SpeechdProbe now = made->currentValues();
    EXPECT_EQ(now.speed, 30);
    EXPECT_EQ(now.volumePercent, 40);
    // The requested -150 is limited to the lower bound of -100.
    EXPECT_EQ(now.pitch, -100);
    EXPECT_EQ(now.speedMin, -100);
    EXPECT_EQ(now.speedMax, 100);
    EXPECT_EQ(now.pitchMin, -100);
    EXPECT_EQ(now.pitchMax, 100);

    made->setSpeed(-7);
    made->setVolumePercent(100);
    made->setPitch(12);
    // The earlier reading is a snapshot, so the values have to be fetched again after the setters.
    now = made->currentValues();
    EXPECT_EQ(now.speed, -7);
    EXPECT_EQ(now.volumePercent, 100);
    EXPECT_EQ(now.pitch, 12);

    // The probe looks at a fresh connection with that voice, not at the
    // live engine.
    std::optional<SpeechdProbe> probed = SpeechdBackEnd::probe(*made->currentModeName(), options());
    ASSERT_TRUE(probed);
    EXPECT_EQ(probed->speedMin, -100);
    EXPECT_EQ(probed->pitchMax, 100);
    // The live back end is at -7, so 0 shows that the probe did not read from it.
    EXPECT_EQ(probed->speed, 0);
    // An unknown voice gives no result here, whereas create falls back to the default voice.
    EXPECT_FALSE(SpeechdBackEnd::probe("no such voice", options()));
}

TEST_F(SpeechdService, SpeaksThroughTheEngineAndPurges) {
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi4, [](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(s, options()));
    });
    // create returns the kind but does not select it. Without the next call the engine would stay
    // at none and speak would not reach the service.
    ASSERT_EQ(engine.create(unset(), nullptr), kEngineSapi4);
    engine.setEngineKind(kEngineSapi4);
    // The sentence is long so that it is likely still being spoken when the next text arrives and
    // has to cut it off.
    EXPECT_EQ(engine.speak("残り 5分です。これは長い文章で、最後まで話すにはしばらくかかります。"),
              kSpeechOk);
    EXPECT_EQ(engine.speak("残り 4分です"), kSpeechOk);
    EXPECT_EQ(engine.backEnd(kEngineSapi4)->purge(), kSpeechOk);
    engine.release();
    EXPECT_EQ(engine.engineKind(), kEngineNone);
}

TEST(SpeechdNoService, CreationFailsQuicklyAndTheEngineRunsAsNone) {
    // A socket nobody listens on, and no start of a service.
    SpeechdOptions nowhere{"/nonexistent/tallyclock/speechd.sock", false, 0};
    SpeechSettings s;
    s.engineKind = kEngineSapi4;
    // The three entry points report an unreachable service by an empty result: a null pointer
    // here, an empty optional for the other two.
    EXPECT_EQ(SpeechdBackEnd::create(s, nowhere), nullptr);
    EXPECT_FALSE(SpeechdBackEnd::listModes(nowhere));
    EXPECT_FALSE(SpeechdBackEnd::probe("anything", nowhere));

    // A service that is started but never answers: the wait for it is
    // bounded (a stand-in that only sleeps takes the service's place).
    char pattern[] = "/tmp/tallyclock-nospeechd-XXXXXX";
    // mkdtemp writes the final name into the array, so it has to be writable, and the path below
    // is built from the result.
    ASSERT_TRUE(mkdtemp(pattern));
    fs::path bin = pattern;
    // It notes the words it was started with.
    std::ofstream(bin / "speech-dispatcher") << "#!/bin/sh\necho \"$*\" > \"$0.tmp\"; /bin/mv "
                                                "\"$0.tmp\" \"$0.args\"\nexec /bin/sleep 1\n";
    // The script needs the execute permission to be started. It writes its words to a temporary
    // name and then renames it, so a reader never finds a half-written file.
    fs::permissions(bin / "speech-dispatcher", fs::perms::owner_all);
    // Copied before the change below, since the pointer from getenv may not stay valid after
    // setenv. A missing PATH becomes an empty string.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH now holds only this directory, so an installed speech-dispatcher cannot be picked up.
    // The script therefore calls its tools by absolute path.
    setenv("PATH", bin.c_str(), 1);
    // Here starting a service is allowed, and 300 limits the wait for it.
    SpeechdOptions bounded{(bin / "speechd.sock").string(), true, 300};
    EXPECT_EQ(SpeechdBackEnd::create(s, bounded), nullptr);
    setenv("PATH", path.c_str(), 1);
    const fs::path args = bin / "speech-dispatcher.args";
    // create may give up before the script has written its words, so this polls for up to 100 x 20
    // ms, or two seconds.
    for (int i = 0; i < 100 && !fs::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string words;
    // If the file never appeared, the string stays empty and the comparison below fails.
    std::getline(std::ifstream(args), words);
    // The script joins its arguments with single spaces, so one comparison checks both the words
    // and their order.
    EXPECT_EQ(words, "--spawn --communication-method unix_socket --socket-path " +
                         (bin / "speechd.sock").string());
    fs::remove_all(bin);

    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi4, [&](const SpeechSettings& settings, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(settings, nowhere));
    });
    // The factory returns null for the unreachable socket, so create answers none although kind 4
    // was requested.
    EXPECT_EQ(engine.create(s, nullptr), kEngineNone);
}

}  // namespace
}  // namespace tallyclock
