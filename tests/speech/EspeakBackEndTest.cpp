// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/EspeakBackEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "settings/UiLanguage.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechText.h"

namespace tallyclock {
namespace {

// Collects what espeak-ng synthesises (on its own thread).
class Recorder : public EspeakSink {
  public:
    void samples(const short* data, int count) override {
        // Synthesis into memory runs far faster than speech; pacing it like a
        // sound card lets a purge come while the text is still being made.
        if (paced)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Taken after the sleep, so a test that polls count() is not held up while the samples are
        // paced.
        std::lock_guard<std::mutex> hold(lock_);
        count_ += count;
        // Samples swing around zero, so their absolute values are added; a plain sum would largely
        // cancel out.
        for (int i = 0; i < count; ++i)
            loudness_ += std::abs(static_cast<long long>(data[i]));
    }
    // The name is copied into a string of its own, so the view need only be valid during the call.
    void phoneme(std::string_view name) override {
        std::lock_guard<std::mutex> hold(lock_);
        phonemes_.emplace_back(name);
    }
    // Resets the totals for the next text but leaves paced as it is. Call it while nothing is
    // being spoken, or late samples of the old text count towards the new one.
    void clear() {
        std::lock_guard<std::mutex> hold(lock_);
        count_ = 0;
        loudness_ = 0;
        phonemes_.clear();
    }
    long long count() {
        std::lock_guard<std::mutex> hold(lock_);
        return count_;
    }
    long long loudness() {
        std::lock_guard<std::mutex> hold(lock_);
        return loudness_;
    }
    // The spoken phonemes, without the pauses espeak-ng reports as "_".
    std::vector<std::string> phonemes() {
        std::lock_guard<std::mutex> hold(lock_);
        std::vector<std::string> out;
        for (const std::string& p : phonemes_)
            if (!p.empty() && p[0] != '_')
                out.push_back(p);
        return out;
    }

    // Atomic because the test sets it while the synthesis thread reads it outside the lock.
    std::atomic<bool> paced{false};

  private:
    // Guards the three fields below, which the synthesis thread fills and the test thread reads.
    std::mutex lock_;
    long long count_ = 0;
    long long loudness_ = 0;
    std::vector<std::string> phonemes_;
};

// Turns sample counts into time: 22050 samples are one second of speech.
constexpr int kSampleRate = 22050;
const char kLongText[] =
    "This is a long text, spoken from its beginning to its end, so that a purge in its "
    "first moments leaves only a small part of it. It goes on for a while, word after "
    "word, sentence after sentence, until the end of the text has come at last.";

// The voices made here keep a pointer to the fixture's recorder, so they must be gone before the
// fixture is. Voices local to a test are.
class EspeakMemory : public ::testing::Test {
  protected:
    // Sets the engine kind itself, so callers fill in only what they test. Output goes to memory,
    // which needs no sound card. A failed creation is recorded and null is returned, since a fatal
    // assertion cannot be used in a function that returns a value.
    std::unique_ptr<EspeakBackEnd> make(SpeechSettings settings = {}) {
        settings.engineKind = kEngineSapi5;
        auto made = EspeakBackEnd::create(settings, {EspeakOutput::Memory, &recorder});
        EXPECT_TRUE(made);
        return made;
    }
    // Speaks to the end and returns the number of samples made.
    long long speakAll(EspeakBackEnd& voice, std::string_view text) {
        // speak() returns before the text is finished, so the total is complete only after
        // waitUntilDone().
        recorder.clear();
        EXPECT_EQ(voice.speak(text), kSpeechOk);
        voice.waitUntilDone();
        return recorder.count();
    }
    // Marks speed, volume and pitch as not stored, which leaves them at the engine's own values.
    SpeechSettings unset() {
        SpeechSettings s;
        s.speedUnset = s.volumeUnset = s.pitchUnset = true;
        return s;
    }
    Recorder recorder;
};

TEST_F(EspeakMemory, JapaneseTextIsSpokenWithItsKanjiReading) {
    auto voice = make(unset());
    ASSERT_TRUE(voice);
    ASSERT_TRUE(isJapaneseLanguage(voice->voice().language)) << voice->voice().description;

    long long samples = speakAll(*voice, "残り 5分です");
    std::vector<std::string> spoken = recorder.phonemes();
    // About a second and a half of speech: neither silence nor a spelt-out text.
    EXPECT_GT(samples, kSampleRate / 2);
    EXPECT_LT(samples, kSampleRate * 4);

    // The kana spelling of the word that opens the first text. If the kanji was read correctly,
    // the phonemes of the first text begin with the ones made here.
    speakAll(*voice, "のこり");
    std::vector<std::string> reading = recorder.phonemes();
    // The Japanese voice's own phonemes, not an English "Japanese letter".
    ASSERT_GE(reading.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(reading.begin(), reading.begin() + 4),
              (std::vector<std::string>{"n", "o", "k", "o"}));
    // Keeps the iterator range in the next check inside the vector.
    ASSERT_GE(spoken.size(), reading.size());
    EXPECT_EQ(std::vector<std::string>(spoken.begin(), spoken.begin() + reading.size()), reading);
}

TEST_F(EspeakMemory, VoiceListPutsJapaneseThenTheUsersLanguageFirstWithUniqueNames) {
    std::vector<EspeakVoiceItem> voices = espeakVoiceList("de_DE.UTF-8");
    ASSERT_GT(voices.size(), 10u);
    EXPECT_TRUE(isJapaneseLanguage(voices[0].language));
    std::size_t i = 0;
    // Steps over the Japanese voices; the later loop steps over the German ones. After both, i is
    // the first voice of the rest, so a German voice beyond it would be out of order.
    while (i < voices.size() && isJapaneseLanguage(voices[i].language))
        ++i;
    ASSERT_LT(i, voices.size());
    EXPECT_EQ(primaryLanguage(voices[i].language), "de") << voices[i].description;
    while (i < voices.size() && primaryLanguage(voices[i].language) == "de")
        ++i;
    for (std::size_t j = 0; j < voices.size(); ++j) {
        EXPECT_FALSE(voices[j].identifier.empty());
        if (j > i) {
            EXPECT_NE(primaryLanguage(voices[j].language), "de");
        }
        // Descriptions must differ pairwise because a stored voice is looked up by its
        // description.
        for (std::size_t k = 0; k < j; ++k)
            EXPECT_NE(voices[j].description, voices[k].description);
    }
}

TEST_F(EspeakMemory, StoredVoiceIsFoundIgnoringCaseAndUnknownOnesGiveTheFirst) {
    auto voice = make();
    ASSERT_TRUE(voice);
    // A reference into the voice, as are the iterators taken from it, so voice has to live until
    // the end of the test.
    const std::vector<EspeakVoiceItem>& list = voice->voices();
    auto english = std::find_if(list.begin(), list.end(),
                                [](const EspeakVoiceItem& v) { return v.language == "en-gb"; });
    ASSERT_NE(english, list.end());
    std::string shouted = english->description;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        std::string stored;
        std::string chosen;
    } cases[] = {
        {english->description, english->description},
        {shouted, english->description},
        {"No Such Voice (xx)", list[0].description},
        {"", list[0].description},
    };
    for (const Case& c : cases) {
        SpeechSettings s = unset();
        s.voiceName = c.stored;
        auto made = make(s);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->voice().description, c.chosen) << c.stored;
    }

    // The chosen voice is the one that speaks: a British and a French voice
    // say the same word with different phonemes.
    auto french = std::find_if(list.begin(), list.end(),
                               [](const EspeakVoiceItem& v) { return v.language == "fr-fr"; });
    ASSERT_NE(french, list.end());
    // The temporary voice lives until speakAll has returned, and speakAll waits for the end, so
    // the phonemes are complete when they are read.
    auto phonemesOf = [&](const std::string& description) {
        SpeechSettings s = unset();
        s.voiceName = description;
        speakAll(*make(s), "bonjour");
        return recorder.phonemes();
    };
    EXPECT_NE(phonemesOf(english->description), phonemesOf(french->description));
}

// With the English interface and no stored voice, a voice of the user's
// language; English when the locale names none.
TEST_F(EspeakMemory, EnglishInterfaceDefaultsToTheUsersLanguage) {
    struct Case {
        const char* locale;
        // A Japanese locale gives English here: with the English interface it is not followed as
        // the French one is.
        const char* language;
    } cases[] = {{"C.UTF-8", "en"}, {"fr_FR.UTF-8", "fr"}, {"ja_JP.UTF-8", "en"}};
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because a later setenv may invalidate the pointer from getenv. After that,
    // saved only tells whether the variable was set.
    const std::string kept = saved ? saved : "";
    setCurrentUiLanguage(UiLanguage::English);
    for (const Case& c : cases) {
        // Has to come before make(), where the default voice is chosen.
        setenv("LC_ALL", c.locale, 1);
        auto made = make(unset());
        ASSERT_TRUE(made);
        EXPECT_EQ(primaryLanguage(made->voice().language), c.language) << c.locale;
    }
    // LC_ALL still names ja_JP from the last case, so the interface language alone turns the
    // default from English to Japanese. This also leaves the interface in Japanese for the tests
    // that follow.
    setCurrentUiLanguage(UiLanguage::Japanese);
    auto japanese = make(unset());
    ASSERT_TRUE(japanese);
    EXPECT_EQ(primaryLanguage(japanese->voice().language), "ja");
    if (saved)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(EspeakMemory, RateScalesTheSpeedGeometricallyAndReachesTheEngine) {
    struct Case {
        int stored;
        // The speed is 175 * 3^(rate / 10) words per minute with the rate bounded to -10..10. So 5
        // gives 303, -10 gives 58, and 25 gives the same 525 as 10.
        int wpm;
    } cases[] = {{0, 175}, {10, 525}, {-10, 58}, {5, 303}, {-5, 101}, {25, 525}, {-30, 58}};
    auto voice = make();
    ASSERT_TRUE(voice);
    for (const Case& c : cases) {
        voice->setRate(c.stored);
        EXPECT_EQ(voice->wordsPerMinute(), c.wpm) << c.stored;
    }

    auto samplesAt = [&](int rate) {
        SpeechSettings s;
        s.speed = rate;
        s.volumeUnset = true;
        auto made = make(s);
        return speakAll(*made, "残り 5分です、お茶の時間です");
    };
    // Slower speech makes more samples. Five steps change the speed by a factor of about 1.73, so
    // asking for only 1.25 leaves room for pauses and rounding.
    long long slow = samplesAt(-5), normal = samplesAt(0), fast = samplesAt(5);
    EXPECT_GT(slow, normal * 5 / 4);
    EXPECT_GT(normal, fast * 5 / 4);
    // An unset speed is espeak-ng's normal one (its output varies by a few
    // samples from run to run).
    EXPECT_NEAR(static_cast<double>(speakAll(*make(unset()), "残り 5分です、お茶の時間です")),
                static_cast<double>(normal), static_cast<double>(normal) / 50);
}

TEST_F(EspeakMemory, VolumeReachesTheEngineAndIsBounded) {
    auto loudnessAt = [&](int volume) {
        SpeechSettings s;
        s.speedUnset = true;
        s.volume = static_cast<std::int8_t>(volume);
        auto made = make(s);
        EXPECT_EQ(made->volume(), std::clamp(volume, 0, 100));
        speakAll(*made, "残り 5分です");
        return recorder.loudness();
    };
    // -56 is what a stored Volume=200 becomes in eight signed bits. It is bounded to 0 and so must
    // be nearly silent, not loud.
    long long full = loudnessAt(100), quiet = loudnessAt(20), silent = loudnessAt(-56);
    EXPECT_LT(quiet * 3, full);
    EXPECT_GT(quiet, 0);
    EXPECT_LT(silent, quiet / 10);
}

TEST_F(EspeakMemory, PurgeCutsALongTextShort) {
    auto voice = make(unset());
    ASSERT_TRUE(voice);
    // Measured without pacing, as the length against which the purged run is compared.
    long long whole = speakAll(*voice, kLongText);
    ASSERT_GT(whole, kSampleRate * 5);

    recorder.clear();
    recorder.paced = true;
    ASSERT_EQ(voice->speak(kLongText), kSpeechOk);
    // Waits for the first samples, so the purge meets a text that is being made and not one that
    // has yet to start.
    while (recorder.count() == 0)
        std::this_thread::yield();
    EXPECT_EQ(voice->purge(), kSpeechOk);
    long long atPurge = recorder.count();
    voice->waitUntilDone();
    EXPECT_LT(recorder.count(), whole / 2);
    // Nothing more arrives once the purge has returned.
    EXPECT_EQ(recorder.count(), atPurge);
}

TEST_F(EspeakMemory, EngineSpeaksThroughItAndEachAlarmCutsTheOneBefore) {
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi5, [this](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(
            EspeakBackEnd::create(s, {EspeakOutput::Memory, &recorder}));
    });
    engine.load(nullptr);
    ASSERT_EQ(engine.engineKind(), kEngineSapi5);
    // The cast holds because the factory above makes this type. The engine owns the object, so the
    // pointer is dead after release().
    auto* voice = static_cast<EspeakBackEnd*>(engine.backEnd(kEngineSapi5));
    long long shortText = speakAll(*voice, "残り 5分です");

    recorder.clear();
    recorder.paced = true;
    engine.speak(kLongText);
    while (recorder.count() == 0)
        std::this_thread::yield();
    // Pacing is needed only to catch the first text in progress; the second may run at full speed.
    recorder.paced = false;
    engine.speak("残り 5分です");
    voice->waitUntilDone();
    // Only the start of the first text and the whole second one were made.
    EXPECT_LT(recorder.count(), shortText + kSampleRate * 2);
    engine.release();
    EXPECT_EQ(engine.backEnd(kEngineSapi5), nullptr);
}

}  // namespace
}  // namespace tallyclock
