// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

namespace tallyclock {
namespace {

using Log = std::vector<std::string>;

// Drives a SpeechEngine through its factory hook with a fake back end that writes calls into a
// shared log, so tests can compare the exact order of creation, purge, speech and destruction. The
// fixture registers one fake per kind, which also records the settings and parent it is handed.
// Loading goes from a profile on disk through the store to a factory, while create takes settings
// straight from the test. Creating a back end does not select it, so tests that call create
// directly also set the kind. Several tests clear the log after loading to keep only the later
// calls.
std::string narrow(std::string_view text) {
    return std::string(text);
}

// Speaks into a log. Like a real engine it holds at most one text "in the
// air": a purge cuts it off, and a new text while one is in the air would
// overlap it (which the engine must never let happen).
class FakeBackEnd : public SpeechBackEnd {
  public:
    // The log is held by reference and written to even in the destructor, so it must outlive the
    // back end.
    FakeBackEnd(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    ~FakeBackEnd() override { log_.push_back(name_ + " destroyed"); }

    std::int32_t speak(std::string_view text) override {
        log_.push_back(name_ + " speak \"" + narrow(text) + "\"");
        // The extra line makes exact log comparisons fail if the engine speaks again without a
        // purge in between.
        if (inTheAir_)
            log_.push_back(name_ + " OVERLAP");
        inTheAir_ = true;
        // A distinctive result, so a test can tell that the engine returns the back end's own
        // answer and not one of its own.
        return 0x1234;
    }
    std::int32_t purge() override {
        log_.push_back(name_ + " purge");
        inTheAir_ = false;
        return kSpeechOk;
    }

  private:
    std::string name_;
    Log& log_;
    bool inTheAir_ = false;
};

class SpeechEngineTest : public ::testing::Test {
  protected:
    // Registers a factory for the kind that logs what it is given and
    // succeeds unless told to fail.
    void registerFake(std::int32_t kind, bool succeed = true) {
        // The factory runs later, from load or create, when this local is gone, so the lambda
        // copies the name.
        std::string name = "k" + std::to_string(kind);
        engine.setBackEndFactory(
            kind,
            [this, name, succeed](const SpeechSettings& s,
                                  SpeechParent parent) -> std::unique_ptr<SpeechBackEnd> {
                // Settings and parent are recorded before the outcome is decided, so failed
                // attempts count too.
                created.push_back(s);
                parents.push_back(parent);
                log.push_back(name + (succeed ? " created" : " failed"));
                if (!succeed)
                    return nullptr;
                return std::make_unique<FakeBackEnd>(name, log);
            });
    }

    void writeProfile(std::string_view text) { profile.write(text); }

    Log log;
    std::vector<SpeechSettings> created;
    std::vector<SpeechParent> parents;
    TempProfile profile;
    // Built from the profile's path, so the profile must be declared before it.
    SettingsStore store{profile.path()};
    SpeechEngine engine;  // last: destroyed first, while the log still exists
};

TEST_F(SpeechEngineTest, ConstructedAsNone) {
    EXPECT_EQ(engine.engineKind(), 0);
    EXPECT_EQ(engine.store(), nullptr);
    EXPECT_EQ(engine.speak("x"), 0);
}

// Both kinds have a factory, but load builds just the stored one. The parent pointer is compared
// only as an address, to show it reaches the factory unchanged.
TEST_F(SpeechEngineTest, LoadBuildsTheStoredKindFromTheStoredKeys) {
    registerFake(4);
    registerFake(5);
    writeProfile("[Default]\nSAPI=4\nVoice=ja\nVolume=300\nPitch=\n");
    int parentToken = 0;
    engine.load(&store, &parentToken);
    EXPECT_EQ(engine.engineKind(), 4);
    EXPECT_EQ(engine.store(), &store);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].voiceName, "ja");
    EXPECT_FALSE(created[0].volumeUnset);
    // The volume keeps its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(created[0].volume, 44);
    // A key that is present without a value counts as unset.
    EXPECT_TRUE(created[0].pitchUnset);
    EXPECT_EQ(parents[0], &parentToken);
    EXPECT_NE(engine.backEnd(4), nullptr);
    EXPECT_EQ(engine.backEnd(5), nullptr);
}

TEST_F(SpeechEngineTest, NoSapiKeyTriesTheSapi5Kind) {
    registerFake(5);
    engine.load(&store);
    EXPECT_EQ(engine.engineKind(), 5);
    EXPECT_EQ(log, (Log{"k5 created"}));
}

TEST_F(SpeechEngineTest, ReloadWithoutAStoreRereadsTheRememberedOne) {
    registerFake(4);
    registerFake(5);
    engine.load(&store);
    // Releasing drops the back end and sets the kind to 0 but keeps the store, which is why the
    // null load below can still read the rewritten profile.
    engine.release();
    writeProfile("[Default]\nSAPI=4\nSpeed=7\n");
    engine.load(nullptr);
    EXPECT_EQ(engine.engineKind(), 4);
    // Both loads ran a factory, so index 1 holds the settings of the reload.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].speed, 7);
}

TEST_F(SpeechEngineTest, LoadWithoutAnyStoreUsesTheDefaults) {
    registerFake(5);
    engine.load(nullptr);
    EXPECT_EQ(engine.engineKind(), 5);
    ASSERT_EQ(created.size(), 1u);
    // With no store given now or earlier, the factory receives the built-in defaults, whose kind
    // is 5.
    EXPECT_EQ(created[0], defaultSpeechSettings());
}

TEST_F(SpeechEngineTest, KindsWithoutABackEndRunAsNoneSilently) {
    // No factory for either kind, as on a machine without the back ends.
    for (const char* sapi : {"4", "5"}) {
        writeProfile(std::string("[Default]\nSAPI=") + sapi + "\n");
        engine.load(&store);
        // The stored 4 or 5 is not kept when nothing could be created. The kind falls to 0, so
        // speaking answers 0 and not kSpeechNoInterface.
        EXPECT_EQ(engine.engineKind(), 0) << sapi;
        EXPECT_EQ(engine.speak("hello"), 0);
    }
}

TEST_F(SpeechEngineTest, FailedCreationGivesNoneAndNothingSpeaks) {
    registerFake(5, /*succeed=*/false);
    engine.load(&store);
    EXPECT_EQ(engine.engineKind(), 0);
    EXPECT_EQ(engine.backEnd(5), nullptr);
    EXPECT_EQ(engine.speak("hello"), 0);
    // With kind 0, stop and release have no back end to call, so the log keeps its single line.
    engine.stop();
    engine.release();
    EXPECT_EQ(log, (Log{"k5 failed"}));
}

TEST_F(SpeechEngineTest, OtherKindsAreNotCreatedAndBehaveAsNone) {
    registerFake(4);
    registerFake(5);
    // Reading a profile bounds the kind to 0 to 5, so 6 and -1 can arrive only through create and
    // setEngineKind, as here.
    for (std::int32_t kind : {0, 1, 2, 3, 6, -1}) {
        SpeechSettings settings;
        settings.engineKind = kind;
        // For kinds other than 4 and 5, create hands the number back without running a factory.
        EXPECT_EQ(engine.create(settings), kind);
        engine.setEngineKind(kind);
        EXPECT_EQ(engine.speak("x"), 0) << kind;
        engine.stop();
    }
    writeProfile("[Default]\nSAPI=2\n");
    engine.load(&store);
    EXPECT_EQ(engine.engineKind(), 2);
    EXPECT_EQ(engine.speak("x"), 0);
    // The message is evaluated only on failure, when the log has an entry, so front() is valid.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SpeechEngineTest, CreateNeitherReleasesNorSetsTheKind) {
    registerFake(4);
    registerFake(5);
    engine.load(&store);  // kind 5
    SpeechSettings settings;
    settings.engineKind = 4;
    // The result reports what was made, and it is up to the caller to store it. Until then kind 5
    // stays selected, with both back ends alive.
    EXPECT_EQ(engine.create(settings), 4);
    EXPECT_EQ(engine.engineKind(), 5);
    EXPECT_NE(engine.backEnd(5), nullptr);
    EXPECT_NE(engine.backEnd(4), nullptr);
    // The dialog stores the result itself; speech then goes to kind 4.
    engine.setEngineKind(4);
    engine.speak("a");
    EXPECT_EQ(log.back(), "k4 speak \"a\"");
}

TEST_F(SpeechEngineTest, SpeakPurgesThenHandsTheTextOnAndReturnsItsResult) {
    registerFake(5);
    engine.load(&store);
    log.clear();
    EXPECT_EQ(engine.speak("Tea 5 min"), 0x1234);
    // The purge comes first even though nothing was being spoken.
    EXPECT_EQ(log, (Log{"k5 purge", "k5 speak \"Tea 5 min\""}));
}

TEST_F(SpeechEngineTest, EachTextCutsOffTheOneBefore) {
    registerFake(5);
    engine.load(&store);
    log.clear();
    engine.speak("first");
    engine.speak("second");
    // Each purge clears the fake's flag before the next text arrives, so no OVERLAP line appears.
    EXPECT_EQ(log, (Log{"k5 purge", "k5 speak \"first\"", "k5 purge", "k5 speak \"second\""}));
}

TEST_F(SpeechEngineTest, EmptyTextStillPurgesAndIsHandedOn) {
    registerFake(4);
    writeProfile("[Default]\nSAPI=4\n");
    engine.load(&store);
    log.clear();
    // An empty text is no shortcut: it silences the current speech and still reaches the back end.
    engine.speak("");
    EXPECT_EQ(log, (Log{"k4 purge", "k4 speak \"\""}));
}

TEST_F(SpeechEngineTest, TextEndsAtItsFirstNul) {
    registerFake(5);
    engine.load(&store);
    log.clear();
    // The length is given explicitly because a view built from the bare literal would already stop
    // at the NUL and prove nothing.
    engine.speak(std::string_view("ab\0cd", 5));
    EXPECT_EQ(log.back(), "k5 speak \"ab\"");
}

TEST_F(SpeechEngineTest, KindWithoutItsBackEndAnswersNoInterface) {
    registerFake(5);
    engine.load(&store);
    engine.setEngineKind(4);  // as a dialog might store a kind whose creation it did not make
    // The engine does not fall back to the living kind 5. A selected kind without a back end gives
    // an error, unlike kind 0, which quietly answers 0.
    EXPECT_EQ(engine.speak("x"), kSpeechNoInterface);
}

TEST_F(SpeechEngineTest, StopPurgesTheLiveKindOnly) {
    registerFake(4);
    registerFake(5);
    engine.load(&store);
    SpeechSettings four;
    four.engineKind = 4;
    // Kind 4 now exists but kind 5 is still the selected one, so only kind 5 is purged below.
    engine.create(four);
    log.clear();
    engine.stop();
    EXPECT_EQ(log, (Log{"k5 purge"}));
}

TEST_F(SpeechEngineTest, ReleaseStopsThenFreesBothAndIsSafeToRepeat) {
    registerFake(4);
    registerFake(5);
    engine.load(&store);
    SpeechSettings four;
    four.engineKind = 4;
    engine.create(four);
    log.clear();
    engine.release();
    // The selected kind is purged while its back end still exists; then 4 and 5 are freed in that
    // order.
    EXPECT_EQ(log, (Log{"k5 purge", "k4 destroyed", "k5 destroyed"}));
    EXPECT_EQ(engine.engineKind(), 0);
    EXPECT_EQ(engine.backEnd(4), nullptr);
    EXPECT_EQ(engine.backEnd(5), nullptr);
    EXPECT_EQ(engine.speak("x"), 0);
    engine.release();
    // The second release adds nothing to the three lines from the first.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SpeechEngineTest, ReleaseOnANeverLoadedEngineDoesNothing) {
    engine.release();
    engine.release();
    EXPECT_EQ(engine.engineKind(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpeechEngineTest, RecreatingAKindFreesTheOldBackEnd) {
    registerFake(5);
    engine.load(&store);
    engine.load(&store);  // a caller that forgot to release
    // The new back end is created before the old one is destroyed, so two of a kind exist for a
    // moment. The second one is still alive here and logs its end at teardown.
    EXPECT_EQ(log, (Log{"k5 created", "k5 created", "k5 destroyed"}));
    EXPECT_EQ(engine.engineKind(), 5);
}

TEST(SpeechEngineLifetime, DestructorReleases) {
    // Declared outside the block so that it survives the engine, whose destructor causes the last
    // writes.
    Log log;
    {
        SpeechEngine engine;
        engine.setBackEndFactory(5, [&log](const SpeechSettings&, SpeechParent) {
            return std::make_unique<FakeBackEnd>("k5", log);
        });
        engine.create([] {
            SpeechSettings s;
            s.engineKind = 5;
            return s;
        }());
        // Without this the kind would stay 0 and the destructor would have no selected back end to
        // purge.
        engine.setEngineKind(5);
    }
    EXPECT_EQ(log, (Log{"k5 purge", "k5 destroyed"}));
}

}  // namespace
}  // namespace tallyclock
