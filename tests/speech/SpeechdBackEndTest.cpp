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

extern char** environ;

namespace tallyclock {
namespace {

namespace fs = std::filesystem;

// A private speech-dispatcher for the tests: its own socket, runtime and home
// directory in a temporary folder, the espeak-ng output module, and libao's
// null driver as the sound output, so no sound card is needed.
class PrivateService {
  public:
    PrivateService() {
        char pattern[] = "/tmp/tallyclock-speechd-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir_ = pattern;
        fs::create_directories(dir_ / "conf" / "modules");
        fs::create_directories(dir_ / "conf" / "clients");
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "log");
        fs::create_directories(dir_ / "home");
        std::ofstream(dir_ / "home" / ".libao") << "default_driver=null\n";
        chmod((dir_ / "run").c_str(), 0700);
        std::ofstream(dir_ / "conf" / "speechd.conf")
            << "LogLevel 1\n"
            << "LogDir \"" << (dir_ / "log").string() << "\"\n"
            << "AudioOutputMethod \"libao\"\n"
            << "DefaultModule espeak-ng\n"
            << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n";
        std::error_code ignored;
        fs::copy_file("/etc/speech-dispatcher/modules/espeak-ng.conf",
                      dir_ / "conf" / "modules" / "espeak-ng.conf", ignored);
        socket_ = (dir_ / "run" / "speechd.sock").string();
    }
    ~PrivateService() {
        stop();
        if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    // Starts the service and waits (a few seconds at most) for its socket.
    bool start() {
        if (dir_.empty())
            return false;
        std::string conf = (dir_ / "conf").string();
        std::string pid = (dir_ / "run" / "pid").string();
        std::string runtimeDir = "XDG_RUNTIME_DIR=" + (dir_ / "run").string();
        std::string home = "HOME=" + (dir_ / "home").string();
        std::vector<std::string> args = {
            "speech-dispatcher", "-s", "-t", "30", "-C", conf, "-S", socket_, "-P", pid};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("HOME=", 0) != 0)
                env.push_back(*e);
        }
        env.push_back(runtimeDir.data());
        env.push_back(home.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int failed =
            posix_spawnp(&pid_, "speech-dispatcher", &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            pid_ = -1;
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            if (SpeechdConnection::open(options()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends the service: politely first, then for sure.
    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 40; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    SpeechdOptions options() const { return {socket_, false, 0}; }

  private:
    fs::path dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

class SpeechdService : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        service_ = new PrivateService;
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
        if (!service_)
            GTEST_SKIP() << "speech-dispatcher could not be started here";
    }
    static SpeechdOptions options() { return service_->options(); }
    static SpeechSettings unset(std::string voice = {}) {
        SpeechSettings s;
        s.engineKind = kEngineSapi4;
        s.voiceName = std::move(voice);
        s.speedUnset = s.volumeUnset = s.pitchUnset = true;
        return s;
    }

    static PrivateService* service_;
};

PrivateService* SpeechdService::service_ = nullptr;

TEST_F(SpeechdService, ModesAreTheServicesVoicesAndTheDefaultFollowsTheLanguage) {
    std::optional<std::vector<std::string>> modes = SpeechdBackEnd::listModes(options());
    ASSERT_TRUE(modes);
    ASSERT_FALSE(modes->empty());
    std::vector<SpeechdVoice> voices = SpeechdBackEnd::knownVoices(options());
    ASSERT_EQ(voices.size(), modes->size());
    EXPECT_EQ(voices.front().name, modes->front());
    auto firstOf = [&](const std::string& language) -> std::string {
        for (const SpeechdVoice& v : voices)
            if (primaryLanguage(v.language) == language)
                return v.name;
        return {};
    };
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
        setenv("LC_ALL", c.lang, 1);
        auto made = SpeechdBackEnd::create(unset(), options());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->currentModeName(), c.mode) << c.lang;
    }
    setenv("LC_ALL", "C.UTF-8", 1);

    // A stored name is found ignoring the case of Latin letters; one that
    // matches nothing gives the default mode.
    std::string german = firstOf("de");
    std::string shouted = german;
    for (char& ch : shouted)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(SpeechdBackEnd::create(unset(shouted), options())->currentModeName(), german);
    EXPECT_EQ(SpeechdBackEnd::create(unset("no such voice"), options())->currentModeName(),
              firstOf("ja"));
}

TEST_F(SpeechdService, SettingsReachTheServiceAndTheProbeReportsItsRanges) {
    SpeechSettings s = unset();
    s.speedUnset = s.volumeUnset = s.pitchUnset = false;
    s.speed = 30;
    s.volume = 40;
    s.pitch = -150;  // bounded to the service's range
    auto made = SpeechdBackEnd::create(s, options());
    ASSERT_TRUE(made);
    SpeechdProbe now = made->currentValues();
    EXPECT_EQ(now.speed, 30);
    EXPECT_EQ(now.volumePercent, 40);
    EXPECT_EQ(now.pitch, -100);
    EXPECT_EQ(now.speedMin, -100);
    EXPECT_EQ(now.speedMax, 100);
    EXPECT_EQ(now.pitchMin, -100);
    EXPECT_EQ(now.pitchMax, 100);

    made->setSpeed(-7);
    made->setVolumePercent(100);
    made->setPitch(12);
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
    EXPECT_EQ(probed->speed, 0);
    EXPECT_FALSE(SpeechdBackEnd::probe("no such voice", options()));
}

TEST_F(SpeechdService, SpeaksThroughTheEngineAndPurges) {
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi4, [](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(s, options()));
    });
    ASSERT_EQ(engine.create(unset(), nullptr), kEngineSapi4);
    engine.setEngineKind(kEngineSapi4);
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
    EXPECT_EQ(SpeechdBackEnd::create(s, nowhere), nullptr);
    EXPECT_FALSE(SpeechdBackEnd::listModes(nowhere));
    EXPECT_FALSE(SpeechdBackEnd::probe("anything", nowhere));

    // A service that is started but never answers: the wait for it is
    // bounded (a stand-in that only sleeps takes the service's place).
    char pattern[] = "/tmp/tallyclock-nospeechd-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    fs::path bin = pattern;
    // It notes the words it was started with.
    std::ofstream(bin / "speech-dispatcher") << "#!/bin/sh\necho \"$*\" > \"$0.tmp\"; /bin/mv "
                                                "\"$0.tmp\" \"$0.args\"\nexec /bin/sleep 1\n";
    fs::permissions(bin / "speech-dispatcher", fs::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    SpeechdOptions bounded{(bin / "speechd.sock").string(), true, 300};
    EXPECT_EQ(SpeechdBackEnd::create(s, bounded), nullptr);
    setenv("PATH", path.c_str(), 1);
    const fs::path args = bin / "speech-dispatcher.args";
    for (int i = 0; i < 100 && !fs::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string words;
    std::getline(std::ifstream(args), words);
    EXPECT_EQ(words, "--spawn --communication-method unix_socket --socket-path " +
                         (bin / "speechd.sock").string());
    fs::remove_all(bin);

    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi4, [&](const SpeechSettings& settings, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(settings, nowhere));
    });
    EXPECT_EQ(engine.create(s, nullptr), kEngineNone);
}

}  // namespace
}  // namespace tallyclock
