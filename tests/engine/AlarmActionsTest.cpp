// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "settings/AppOptions.h"

namespace tallyclock::test {
namespace {

// Writes each action as one line in call order, so a test can compare the whole sequence at once.
// The two prepare calls are only counted and stay out of `calls`, which keeps preparing apart from
// playing.
class RecordingOutputs final : public AlarmOutputs {
  public:
    std::vector<std::string> calls;
    std::vector<std::string> spoken;
    int speechPrepared = 0;
    int soundPrepared = 0;

    void stopSound() override { calls.push_back("stop"); }
    void playSound(std::string_view sound, SoundSource source, int loopFor) override {
        // Gives lines such as "file /s/a.wav loop 5". A `loopFor` of zero or less is logged as
        // "once", so the log does not tell 0 from -3.
        calls.push_back(std::string(source == SoundSource::File ? "file " : "alias ") +
                        std::string(sound) +
                        (loopFor > 0 ? " loop " + std::to_string(loopFor) : " once"));
    }
    void runCommand(std::string_view line) override { calls.push_back("run " + std::string(line)); }
    void shellOpen(std::string_view target) override {
        calls.push_back("open " + std::string(target));
    }
    void speak(std::string_view text) override {
        // The log gets only the word "speak"; the text goes to `spoken`, where tests of the
        // wording look for it.
        calls.push_back("speak");
        spoken.emplace_back(text);
    }
    void prepareSpeech() override { ++speechPrepared; }
    void refuseCutCommand(std::string_view text) override {
        calls.push_back("refuse " + std::string(text));
    }
    void prepareSound() override { ++soundPrepared; }
};

// The options as a fresh profile gives them: sound on, 時間/分/秒.
struct OptionsFixture {
    // The order of these members matters: the store opens a path inside the directory, and the
    // options are built from the store.
    TempProfile dir;
    SettingsStore store{dir.path()};
    AppOptions options{store};
};

TEST(AlarmOptions, DefaultsFromAnEmptyProfile) {
    OptionsFixture f;
    EXPECT_TRUE(f.options.soundOn);
    EXPECT_EQ(f.options.hourWord, "時間");
    EXPECT_EQ(f.options.minuteWord, "分");
    EXPECT_EQ(f.options.secondWord, "秒");
}

// One row of the table below: the switch and the alarm going in, and the complete list of calls
// coming out. `name` becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct FireCase {
    const char* name;
    bool soundOn;
    char kind;
    std::int32_t loop;
    std::string text;
    std::vector<std::string> calls;
};

class FireAlarm : public ::testing::TestWithParam<FireCase> {};

// A command or document whose stored text arrived cut runs as nothing else:
// it is refused and told, whatever its form.
TEST(FireAlarmCut, CutCommandOrDocumentIsRefusedNotRun) {
    OptionsFixture f;
    // Uncut, the first text would be run because it has a space and the second opened because it
    // has none. With `cut` set, both must end in the single call "refuse", with nothing run or
    // opened beside it.
    for (const char* text : {"touch /tmp/long_xx", "/home/u/long_report"}) {
        RecordingOutputs out;
        AlarmEntry alarm{0, 'C', 0, text};
        alarm.cut = true;
        fireAlarm(f.options, out, alarm, " 5 min");
        EXPECT_EQ(out.calls, std::vector<std::string>{"refuse " + std::string(text)});
    }
}

TEST_P(FireAlarm, Actions) {
    const FireCase& c = GetParam();
    OptionsFixture f;
    f.options.soundOn = c.soundOn;
    RecordingOutputs out;
    // The display text is the same for every row and matters only to voice alarms, whose wording
    // is not compared here.
    fireAlarm(f.options, out, AlarmEntry{0, c.kind, c.loop, c.text}, " 5 min");
    EXPECT_EQ(out.calls, c.calls);
}

// The rows fix these rules. A 'C' text with an ASCII space is run, one without is opened, and the
// ideographic space does not count; the sound switch has no say in either. An 'S' name is what
// follows the first slash, so "a/b/c" plays "b/c", and without a slash the whole text is used.
// Each sound is preceded by a stop. Sounds and voice are silent with the switch off, and an empty
// text or a kind other than these capital letters does nothing, not even a stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, FireAlarm,
    ::testing::Values(
        FireCase{"CommandSingleWordOpens",
                 false,
                 'C',
                 0,
                 "/home/u/report.pdf",
                 {"open /home/u/report.pdf"}},
        FireCase{
            "CommandUrlOpens", true, 'C', 0, "https://example.org/", {"open https://example.org/"}},
        FireCase{"CommandWithSpaceRuns",
                 false,
                 'C',
                 0,
                 "aplay /tmp/a b.wav",
                 {"run aplay /tmp/a b.wav"}},
        FireCase{"CommandIdeographicSpaceOpens",
                 true,
                 'C',
                 0,
                 "資料\u3000一覧",
                 {"open 資料\u3000一覧"}},
        FireCase{
            "SystemSoundAlias", true, 'S', 0, "ビープ音/.Default", {"stop", "alias .Default once"}},
        FireCase{"SystemSoundWithoutSlash",
                 true,
                 'S',
                 0,
                 "SystemHand",
                 {"stop", "alias SystemHand once"}},
        FireCase{"SystemSoundAfterFirstSlash", true, 'S', 0, "a/b/c", {"stop", "alias b/c once"}},
        FireCase{"SystemSoundLooping",
                 true,
                 'S',
                 3,
                 "メッセージ（警告）/SystemExclamation",
                 {"stop", "alias SystemExclamation loop 3"}},
        FireCase{"FileLooping", true, 'W', 5, "/s/a.wav", {"stop", "file /s/a.wav loop 5"}},
        FireCase{
            "FileLongestLoop", true, 'W', 9999, "/s/a.wav", {"stop", "file /s/a.wav loop 9999"}},
        FireCase{
            "FileNegativeLoopPlaysOnce", true, 'W', -3, "/s/a.wav", {"stop", "file /s/a.wav once"}},
        FireCase{"VoiceSpeaks", true, 'V', 0, "残り{%N}です", {"speak"}},
        FireCase{"SoundOffSystemSound", false, 'S', 0, "ビープ音/.Default", {}},
        FireCase{"SoundOffFile", false, 'W', 5, "/s/a.wav", {}},
        FireCase{"SoundOffVoice", false, 'V', 0, "残り{%N}です", {}},
        FireCase{"EmptyCommand", true, 'C', 0, "", {}},
        FireCase{"EmptySound", true, 'S', 0, "", {}}, FireCase{"EmptyFile", true, 'W', 5, "", {}},
        FireCase{"EmptyVoice", true, 'V', 0, "", {}},
        FireCase{"NoKind", true, '\0', 0, "/s/a.wav", {}},
        FireCase{"LowerCaseKind", true, 'c', 0, "/s/a.wav", {}},
        FireCase{"UnknownKind", true, '?', 0, "/s/a.wav", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FireAlarmVoice, SpeaksTheComposedTextAsUtf8) {
    OptionsFixture f;
    RecordingOutputs out;
    // The display " 5 min" takes the place of the placeholder, its unit becomes the option's
    // minute word, and its leading space stays.
    fireAlarm(f.options, out, AlarmEntry{0, 'V', 0, "残り{%N}です"}, " 5 min");
    ASSERT_EQ(out.spoken.size(), 1u);
    EXPECT_EQ(out.spoken[0], "残り 5 分です");
}

TEST(FireAlarmVoice, SecondSoundReplacesTheFirstAndItsTimer) {
    OptionsFixture f;
    RecordingOutputs out;
    fireAlarm(f.options, out, AlarmEntry{0, 'W', 5, "/s/a.wav"}, "");
    // Both alarms go to the same outputs, so the log shows the second stop falling between the two
    // sounds. The first alarm also stops, though nothing is playing yet.
    fireAlarm(f.options, out, AlarmEntry{0, 'S', 0, "ビープ音/.Default"}, "");
    EXPECT_EQ(out.calls, (std::vector<std::string>{"stop", "file /s/a.wav loop 5", "stop",
                                                   "alias .Default once"}));
}

// `text` is the stored alarm text, `display` the time as the timer shows it, and `spoken` the
// expected sentence. `englishWords` comes last with a default, so the Japanese rows can leave it
// out.
struct VoiceCase {
    const char* name;
    std::string text;
    std::string display;
    std::string spoken;
    bool englishWords = false;
};

class VoiceComposition : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceComposition, Compose) {
    OptionsFixture f;
    // All three words are changed together, since one display can need each of them, as in "1 hour
    // 1 minute 1 second".
    if (GetParam().englishWords) {
        f.options.hourWord = "hours";
        f.options.minuteWord = "minutes";
        f.options.secondWord = "seconds";
    }
    EXPECT_EQ(composeVoiceText(GetParam().text, GetParam().display, f.options), GetParam().spoken);
}

// In the colon forms, leading zeros and zero parts are dropped: "-01：00：07 " becomes " -1時間7秒",
// and only when all parts are zero does "0秒" remain. A time of day such as "13：05：09 " reads
// "13時", while a counted time, here led by a space or a minus, uses the hour word. With English
// words a 1 takes the singular, and the time of day keeps its colons. A space is put in front
// where the display has none. `{%N}` is replaced once, and `{%n}` only when no `{%N}` is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceComposition,
    ::testing::Values(
        // The unit letters are replaced; the space before them stays.
        VoiceCase{"MinutesLeft", "残り{%N}です", " 5 min", "残り 5 分です"},
        // Times with colons are read as words, not as full-width digits.
        VoiceCase{"ClockHMS", "{%N}になりました", "13：05：09 ", " 13時5分9秒になりました"},
        VoiceCase{"ClockOnTheMinute", "{%N}", "09：30：00 ", " 9時30分"},
        VoiceCase{"AmPmGetsASpace", "It is{%N}", "pm01：05：09", "It is pm1時5分9秒"},
        VoiceCase{"ClockMinutesGetsASpace", "{%N}", "785 min", " 785 分"},
        VoiceCase{"OvertimeSignGetsASpace", "過ぎて{%N}", "-3 sec", "過ぎて -3 秒"},
        VoiceCase{"Hours", "経過{%N}", " 2 hour", "経過 2 時間"},
        VoiceCase{"HMSCounted", "残り{%N}です", " 00：04：59 ", "残り 4分59秒です"},
        VoiceCase{"HMSManyHours", "{%N}", " 150：00：00 ", " 150時間"},
        VoiceCase{"HMSNothingLeft", "{%N}", " 00：00：00 ", " 0秒"},
        VoiceCase{"HMSOvertime", "{%N}", "-01：00：07 ", " -1時間7秒"},
        VoiceCase{"EnglishHMS", "{%N} left", " 00：04：59 ", " 4 minutes 59 seconds left", true},
        VoiceCase{"EnglishOnes", "{%N}to go", " 01：01：01 ", " 1 hour 1 minute 1 second to go",
                  true},
        VoiceCase{"EnglishClock", "It is{%N}", "13：05：09 ", "It is 13:05:09", true},
        VoiceCase{"EnglishOneMinute", "{%N} left", " 1 min", " 1 minute left", true},
        VoiceCase{"EnglishMinutes", "{%N} left", " 2 min", " 2 minutes left", true},
        VoiceCase{"LowerPlaceholder", "{%n}だよ", " 7 sec", " 7 秒だよ"},
        VoiceCase{"BothReplacesUpperOnly", "{%n}と{%N}", " 2 hour", "{%n}と 2 時間"},
        VoiceCase{"OnlyFirstReplaced", "{%N}/{%N}", " 1 min", " 1 分/{%N}"},
        VoiceCase{"NoPlaceholder", "お茶の時間です", " 5 min", "お茶の時間です"},
        VoiceCase{"BrokenPlaceholder", "{%N って", " 5 min", "{%N って"},
        VoiceCase{"EmptyDisplay", "a{%N}b", "", "a b"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(VoiceComposition, NothingIsCutWhateverTheLengths) {
    OptionsFixture f;
    // In UTF-8 this is 23 single bytes and three characters of three bytes each, 32 bytes in all,
    // so a cut by bytes could also split a character.
    f.options.secondWord = std::string(23, 'S') + "びょう";
    // A stored text at its longest: 288 characters with the placeholder in the middle.
    const std::string before(142, 'a');
    // Together with the 142 characters before it and the four of the placeholder, this makes 142 +
    // 4 + 142 = 288. The change from 'b' to 'c' shows whether the tail arrives whole and in order.
    const std::string after = std::string(71, 'b') + std::string(71, 'c');
    const std::string text = before + "{%N}" + after;
    // The number is the largest a signed 32-bit integer holds, giving the longest run of digits
    // for that type.
    const std::string display = " 2147483647 sec";
    const std::string spoken = composeVoiceText(text, display, f.options);
    EXPECT_EQ(spoken, before + " 2147483647 " + f.options.secondWord + after);

    // Long unit words, each of them, and a text of multibyte characters.
    f.options.minuteWord = std::string(200, 'M');
    // Each side becomes 144 characters of three bytes, 432 bytes, so the length in bytes is far
    // above the length in characters.
    std::string kana;
    for (int i = 0; i < 144; ++i)
        kana += "ふ";
    EXPECT_EQ(composeVoiceText(kana + "{%N}" + kana, " 5 min", f.options),
              kana + " 5 " + f.options.minuteWord + kana);
}

TEST(AlarmActions, RowsReachTheOutputsThroughTheHandler) {
    OptionsFixture f;
    RecordingOutputs out;
    AlarmActions actions(f.options, out);
    RecordingView view;
    // The setting is stored and the view's name set before the row is made, so the row can find
    // "Tea". Its alarm sits at 300 seconds, the full length of the timer.
    storeSetting(f.store, "Tea",
                 {"2", "0", "300", "0", "2", {alarmValue(300, 'V', "残り{%N}です")}});
    view.name = "Tea";
    TimerRow row(1, f.store, view, actions);
    row.applyCommand(1781085600, RowCommand::Button);
    // The tick carries the same second as the command, so no time has passed and 300 seconds are
    // left: the alarm is due at once and is spoken as 5 minutes.
    row.tick(1781085600);
    ASSERT_EQ(out.spoken.size(), 1u);
    EXPECT_EQ(out.spoken[0], "残り 5 分です");
    // The switch is read at each alarm.
    f.options.soundOn = false;
    // The same handler is used again without being rebuilt, so it has to look at the options anew
    // and not keep the value it started with. The count of one spoken text proves the second alarm
    // stayed silent.
    row.applyCommand(1781085600, RowCommand::Start);
    row.tick(1781085600);
    EXPECT_EQ(out.spoken.size(), 1u);
}

TEST(AlarmActions, SpeechAndSoundArePreparedOnlyWithTheSoundOn) {
    OptionsFixture f;
    RecordingOutputs out;
    AlarmActions actions(f.options, out);
    RecordingView view;
    // One voice alarm and one sound file, so that a single start has a reason to prepare both
    // outputs.
    storeSetting(f.store, "Tea",
                 {"2",
                  "0",
                  "300",
                  "0",
                  "2",
                  {alarmValue(0, 'V', "残り"), alarmValue(10, 'W', "/tmp/tea.wav")}});
    view.name = "Tea";
    TimerRow row(0, f.store, view, actions);
    row.applyCommand(1781085600, RowCommand::Start);
    EXPECT_EQ(out.speechPrepared, 1);
    EXPECT_EQ(out.soundPrepared, 1);
    // No tick has been sent, so starting may prepare the outputs but must not play, speak or stop
    // anything.
    EXPECT_TRUE(out.calls.empty());
    f.options.soundOn = false;
    // A second start with the switch off must leave both counters at 1, which shows that preparing
    // follows the switch at each start.
    row.applyCommand(1781085600, RowCommand::Start);
    EXPECT_EQ(out.speechPrepared, 1);
    EXPECT_EQ(out.soundPrepared, 1);
}

}  // namespace
}  // namespace tallyclock::test
