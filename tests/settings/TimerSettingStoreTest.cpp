// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/Text.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "support/TempProfile.h"

using namespace tallyclock;

// Drives the profile readers and writers through real files: a test writes profile text, opens a
// SettingsStore on its path, and compares either what a reader returns or the text a writer leaves
// behind. The alarm codec and the sort are checked on values alone. Names and alarms are lists of
// keys numbered from 0, and a reader stops at the first gap, so a writer that shortens a list has
// to remove the key just after its last entry. Keys beyond that gap may stay in the file unread.
TEST(SettingNames, ReadTable) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"gap ends the list", "[Default]\nName0=A\nName1=\nName2=B\n", {"A"}},
        {"absent key ends the list", "[Default]\nName0=A\nName2=B\n", {"A"}},
        {"blank-only name ends the list", "[Default]\nName0=A\nName1=\u3000\nName2=B\n", {"A"}},
        {"trimmed, duplicates ignoring case skipped",
         "[Default]\nName0=\u3000Tea \nName1=TEA\nName2=Coffee\nName3=ｔｅａ\nName4=ＴＥＡ\n",
         {"Tea", "Coffee", "ｔｅａ"}},
        {"63 characters kept",
         "[Default]\nName0=" + std::string(70, 'x') + "\n",
         {std::string(63, 'x')}},
        {"no file", "", {}},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        if (!c.file.empty())
            profile.write(c.file);
        SettingsStore store(profile.path());
        EXPECT_EQ(readSettingNames(store), c.expected) << c.name;
    }
}

// The 1200 names are distinct and have no gap, so only the limit can end the list: Name0 to
// Name998 are read, which makes 999 names, the last one n998.
TEST(SettingNames, ReadersStopAt999Keys) {
    TempProfile profile;
    std::string file = "[Default]\n";
    for (int i = 0; i < 1200; ++i)
        file += "Name" + std::to_string(i) + "=n" + std::to_string(i) + "\n";
    profile.write(file);
    SettingsStore store(profile.path());
    auto names = readSettingNames(store);
    ASSERT_EQ(names.size(), 999u);
    EXPECT_EQ(names.back(), "n998");
}

// Two names are written over four. Name0 and Name1 are replaced and Name2 is removed to make the
// gap. Name3 stays in the file, yet the reader stops before it.
TEST(SettingNames, WriteTrimsAndEndsTheList) {
    TempProfile profile;
    profile.write("[Default]\nName0=x\nName1=y\nName2=z\nName3=w\n");
    SettingsStore store(profile.path());
    writeSettingNames(store, {" Tea\u3000", "Coffee"});
    EXPECT_EQ(profile.read(), "[Default]\nName0=Tea\nName1=Coffee\nName3=w\n");
    EXPECT_EQ(readSettingNames(store), (std::vector<std::string>{"Tea", "Coffee"}));
}

// A value is read by position: six characters of time, one of kind, four of a second number, then
// the text. A value that ends early leaves the remaining fields at zero or empty, and a number
// field without leading ASCII digits counts as 0. In "99999 W0001x" the blank fills the sixth
// place, so W is still found in the seventh.
TEST(Alarm, DecodeTable) {
    struct Case {
        const char* value;
        AlarmEntry expected;
    };
    const Case cases[] = {
        {"000090W0010C:\\a.wav", {90, 'W', 10, "C:\\a.wav"}},
        {"000300V0000{%N}", {300, 'V', 0, "{%N}"}},
        {"000000S0000ビープ音/.Default", {0, 'S', 0, "ビープ音/.Default"}},
        {"000120", {120, '\0', 0, ""}},
        {"0001", {1, '\0', 0, ""}},
        {"000120C", {120, 'C', 0, ""}},
        {"000120C00", {120, 'C', 0, ""}},
        {"000120C0012", {120, 'C', 12, ""}},
        {"", {0, '\0', 0, ""}},
        {"99999 W0001x", {99999, 'W', 1, "x"}},
        {"abcdefVxxxx音声", {0, 'V', 0, "音声"}},
        // offsets count characters
        {"００００６０V0000t", {0, 'V', 0, "t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeAlarm(c.value), c.expected) << c.value;
}

TEST(Alarm, EncodeRoundTrips) {
    // 99999 and 9999 are large values for their fields of six and four digits. The third text
    // mixes one-byte and three-byte characters, 93 + 11 + 170 = 274 in number.
    const AlarmEntry alarms[] = {
        {90, 'W', 10, "C:\\a.wav"},
        {99999, 'C', 9999, "notify-send \"残り\" \"{%N}\""},
        {0, 'V', 0, std::string(279 / 3, 'x') + "残り時間は{%N}です" + std::string(170, 'y')},
        {86399, 'S', 0, "システムエラー/SystemHand"},
    };
    // The exact spelling is checked as well, because a round trip alone would pass for any layout
    // on which encoder and decoder agree.
    EXPECT_EQ(encodeAlarm(alarms[0]), "000090W0010C:\\a.wav");
    for (const AlarmEntry& alarm : alarms)
        EXPECT_EQ(decodeAlarm(encodeAlarm(alarm)), alarm);
}

// Remaining sorts from the longest time down (300, 60, 60, 0), Elapsed from the shortest up. In
// both, "a" stays ahead of "d", its equal at 60, so one order is not simply the other reversed:
// that would give "cdab".
TEST(Alarm, SortIsStableAndFollowsTheDisplayKind) {
    std::vector<AlarmEntry> alarms = {
        {60, 'V', 0, "a"}, {300, 'V', 0, "b"}, {0, 'V', 0, "c"}, {60, 'V', 0, "d"}};
    auto remaining = alarms;
    sortAlarms(remaining, Remaining);
    auto elapsed = alarms;
    sortAlarms(elapsed, Elapsed);
    auto texts = [](const std::vector<AlarmEntry>& list) {
        std::string s;
        for (const auto& a : list)
            s += a.text;
        return s;
    };
    EXPECT_EQ(texts(remaining), "badc");
    EXPECT_EQ(texts(elapsed), "cadb");
}

TEST(TimerSetting, ScalarsAreClamped) {
    struct Case {
        const char* lines;
        TimerSetting expected;
    };
    // Builds the expected setting. The name is "T" because a loaded setting carries the name it
    // was asked for, which no key in the section holds.
    auto make = [](int type, int type2, int time, bool type3, int fmt) {
        TimerSetting s;
        s.name = "T";
        s.displayKind = type;
        s.atTimeOfDay = type2;
        s.time = time;
        s.amPmOrPast = type3;
        s.displayFormat = fmt;
        return s;
    };
    // The type is bounded to 0..2, the format to 0..3 and the time to 0..86399, the last second of
    // a day. The flags are bounded too rather than tested for non-zero: 2 gives true but -1 gives
    // false. Text that is no number reads as 0, and 0x10 reads as 16.
    const Case cases[] = {
        {"Type=7\nFmt=9\nTime=90000\n", make(2, 0, 86399, false, 3)},
        {"Time=-5\nType3=2\nType2=5\n", make(0, 1, 0, true, 0)},
        {"Type3=-1\nType=-1\n", make(0, 0, 0, false, 0)},
        {"Type=1\nType2=1\nTime=32400\nType3=1\nFmt=2\n", make(1, 1, 32400, true, 2)},
        {"Type=abc\nTime=0x10\n", make(0, 0, 16, false, 0)},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write(std::string("[T]\n") + c.lines);
        SettingsStore store(profile.path());
        EXPECT_EQ(loadTimerSetting(store, "T"), c.expected) << c.lines;
    }
    // A section that does not exist loads as a setting with zero values and the requested name,
    // not as an error.
    TempProfile empty;
    SettingsStore store(empty.path());
    EXPECT_EQ(loadTimerSetting(store, "T"), make(0, 0, 0, false, 0));
}

TEST(TimerSetting, SaveWritesInOrderAndEndsTheAlarmList) {
    TempProfile profile;
    profile.write(
        "[Tea]\nAlarm0=000005V0000a\nAlarm1=000004V0000b\nAlarm2=000003V0000c\n"
        "Alarm3=000002V0000d\nAlarm4=000001V0000e\n");
    SettingsStore store(profile.path());
    TimerSetting tea;
    tea.name = "Tea";
    tea.displayKind = Remaining;
    tea.time = 180;
    tea.alarms = {{60, 'V', 0, "x"}, {30, 'W', 3, "/tmp/a.wav"}, {0, 'C', 0, "touch done"}};
    saveTimerSetting(store, tea);
    // Three alarms replace Alarm0 to Alarm2, and Alarm3 goes to end the list, while Alarm4 is
    // left. The scalar keys were absent, so they are appended in the order in which they are
    // saved.
    EXPECT_EQ(profile.read(),
              "[Tea]\nAlarm0=000060V0000x\nAlarm1=000030W0003/tmp/a.wav\nAlarm2=000000C0000touch "
              "done\nAlarm4=000001V0000e\nType=2\nType2=0\nType3=0\nTime=180\nFmt=0\n");
    EXPECT_EQ(loadTimerSetting(store, "Tea"), tea);
}

// Alarm keys from the 51st on are never read; a save removes those an older
// file left, whatever their spelling of the key, and keeps keys it does not write.
TEST(TimerSetting, SaveRemovesAlarmKeysNoReaderReaches) {
    TempProfile profile;
    profile.write(
        "[Tea]\nAlarm0=000005V0000a\nAlarm1=000004V0000b\nAlarm2=000003V0000c\n"
        "Alarm50=000002V0000d\nalarm51=000001V0000e\nAlarm1234567890=x\nAlarm050=y\n"
        "AlarmX=z\n");
    SettingsStore store(profile.path());
    TimerSetting tea;
    tea.name = "Tea";
    tea.alarms = {{60, 'V', 0, "x"}};
    saveTimerSetting(store, tea);
    // With one alarm saved, Alarm1 goes as the end of the list and Alarm2 stays. Alarm50, alarm51
    // and Alarm1234567890 go because their index is 50 or more. Alarm050 with its leading zero and
    // AlarmX do not count as alarm keys and are kept.
    EXPECT_EQ(profile.read(),
              "[Tea]\nAlarm0=000060V0000x\nAlarm2=000003V0000c\nAlarm050=y\nAlarmX=z\n"
              "Type=0\nType2=0\nType3=0\nTime=0\nFmt=0\n");

    // Saving more than fifty writes them all and removes only what lies beyond.
    tea.alarms.assign(52, AlarmEntry{1, 'V', 0, "t"});
    profile.write("[Tea]\nAlarm52=old\nAlarm53=old\n");
    saveTimerSetting(store, tea);
    // Fifty-two alarms fill Alarm0 to Alarm51. The default "<absent>" in the next checks tells a
    // removed key from one with an empty value.
    EXPECT_EQ(store.rawRead("Tea", "Alarm51", "", 64), "000001V0000t");
    EXPECT_EQ(store.rawRead("Tea", "Alarm52", "<absent>", 64), "<absent>");
    EXPECT_EQ(store.rawRead("Tea", "Alarm53", "<absent>", 64), "<absent>");
}

TEST(TimerSetting, OnlyTheFirstFiftyAlarmsAreRead) {
    TempProfile profile;
    std::string file = "[Many]\n";
    for (int i = 0; i < 51; ++i) {
        // The longest line, for i = 50, takes 23 characters and the terminator, so 32 bytes are
        // enough.
        char value[32];
        std::snprintf(value, sizeof value, "Alarm%d=%06dV0000t%d\n", i, i, i);
        file += value;
    }
    profile.write(file);
    SettingsStore store(profile.path());
    TimerSetting many = loadTimerSetting(store, "Many");
    ASSERT_EQ(many.alarms.size(), 50u);
    EXPECT_EQ(many.alarms.back().text, "t49");
}

TEST(TimerSetting, JapaneseTextsAtTheirLimitsRoundTrip) {
    TempProfile profile;
    SettingsStore store(profile.path());
    TimerSetting setting;
    setting.name = "お茶の時間\u3000休憩タイム終了まで";  // 16 characters
    setting.displayKind = Elapsed;
    std::string voice;
    for (int i = 0; i < 279; ++i)
        voice += "音";
    // The second text holds characters that have a meaning in profile syntax. The times run from
    // 99999 to 100, so the comparison at the end also requires that saving and loading keep the
    // given order and do not sort.
    setting.alarms = {{99999, 'V', 0, voice}, {100, 'C', 0, "x=y [d] ;c a]b"}};
    saveTimerSetting(store, setting);
    writeSettingNames(store, {setting.name});
    // A second store on the same path has to get its values from the file, not from anything the
    // first one holds.
    SettingsStore fresh(profile.path());
    EXPECT_EQ(readSettingNames(fresh), std::vector<std::string>{setting.name});
    EXPECT_EQ(loadTimerSetting(fresh, setting.name), setting);
}

// A value longer than a reader takes (written elsewhere) arrives cut and says
// so; one that just fits does not. In characters, Japanese ones too.
TEST(TimerSetting, ValueLongerThanTheRoomArrivesMarkedCut) {
    const std::string head = "000001C0000";  // 11 characters before the text
    const auto repeat = [](const char* piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    struct Case {
        std::string text;
        bool cut;
    };
    // The reader takes 299 characters of a value: the 11 of the head and 288 of text. "touch
    // /tmp/" is itself 11 characters long, hence the subtraction. One character more sets the
    // mark, and three-byte characters have the same limit.
    const Case cases[] = {
        {"touch /tmp/" + repeat("x", 288 - 11), false},
        {"touch /tmp/" + repeat("x", 289 - 11), true},
        {"touch /tmp/" + repeat("x", 100000), true},
        {repeat("長", 288), false},
        {repeat("長", 289), true},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write("[Default]\nName0=Long\n[Long]\nType=1\nAlarm0=" + head + c.text + "\n");
        SettingsStore store(profile.path());
        const TimerSetting setting = loadTimerSetting(store, "Long");
        ASSERT_EQ(setting.alarms.size(), 1u);
        EXPECT_EQ(setting.alarms[0].cut, c.cut) << utf8Length(c.text);
        EXPECT_EQ(utf8Length(setting.alarms[0].text),
                  std::min<std::size_t>(utf8Length(c.text), 288));
    }
}

TEST(TimerSetting, ReservedNamesNeverTouchTheOptions) {
    TempProfile profile;
    profile.write("[Default]\nSection=Work\nInt=300\n[Work]\nName0=A\n");
    SettingsStore store(profile.path());
    const std::string before = profile.read();
    // Reserved are Default, the section that its Section key names, and names that are blank once
    // trimmed, with case ignored. Saving or deleting under one of them must leave the file as it
    // was, byte for byte.
    for (const char* name : {"Default", "DEFAULT", "work", "", "\u3000"}) {
        TimerSetting setting;
        setting.name = name;
        saveTimerSetting(store, setting);
        deleteTimerSetting(store, name);
    }
    EXPECT_EQ(profile.read(), before);

    TimerSetting tea;
    tea.name = "Tea";
    saveTimerSetting(store, tea);
    deleteTimerSetting(store, "TEA");
    // The delete finds "Tea" under another case and takes the whole section away. Only the line
    // break remains.
    EXPECT_EQ(profile.read(), before + "\n");
}
