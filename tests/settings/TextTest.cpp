// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Text.h"

#include <gtest/gtest.h>

namespace tallyclock {
namespace {

// Checks the text helpers: conversion between UTF-8, UTF-16 and a legacy code page, counting and
// cutting by character, and comparison without regard to case. The UTF-8 to UTF-16 cases are rows
// of a table run through one parameterized test; the other helpers have plain tests with inline
// values. Much of the input is malformed on purpose, to fix what becomes of each bad byte or
// surrogate.
struct Utf16Case {
    const char* name;
    std::string_view utf8;
    std::u16string expected;
};

class Utf16Table : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Table, Converts) {
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().expected);
}

// Malformed input gives one U+FFFD per byte, not one per sequence: the four bytes F4 90 80 80
// become four of them. Some literals are split because a hex escape takes in every hex digit after
// it, so "\x80b" would be read as one escape. The embedded NUL row passes its length, 3, since a
// plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Table,
    ::testing::Values(Utf16Case{"Empty", "", u""}, Utf16Case{"Ascii", "abc 1", u"abc 1"},
                      Utf16Case{"Japanese", "残り5分です", u"残り5分です"},
                      Utf16Case{"FullWidthColon",
                                "00\xEF\xBC\x9A"
                                "04",
                                u"00\uFF1A04"},
                      Utf16Case{"OutsideBmpIsSurrogatePair", "\xF0\x9F\x94\x94", u"\U0001F514"},
                      Utf16Case{"StrayContinuation",
                                "a\x80"
                                "b",
                                u"a\uFFFDb"},
                      Utf16Case{"CutSequenceAtEnd", "a\xE6\xAE", u"a\uFFFD\uFFFD"},
                      Utf16Case{"CutSequenceBeforeAscii",
                                "\xE6\xAE"
                                "x",
                                u"\uFFFD\uFFFDx"},
                      Utf16Case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      Utf16Case{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                      Utf16Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      Utf16Case{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf16Case{"EmbeddedNulKept", std::string_view("a\0b", 3),
                                std::u16string(u"a\0b", 3)}),
    [](const auto& row) { return std::string(row.param.name); });

// Limits count characters, not bytes: cutting to 3 keeps nine of the fifteen bytes here, and a
// limit beyond the end changes nothing.
TEST(Utf8, TruncateNeverSplitsACharacter) {
    std::string text = "あいうえお";
    EXPECT_EQ(utf8Length(text), 5u);
    utf8Truncate(text, 3);
    EXPECT_EQ(text, "あいう");
    std::string shortText = "ab";
    utf8Truncate(shortText, 10);
    EXPECT_EQ(shortText, "ab");
    // Malformed bytes count one each and are never read past.
    std::string broken = "a\xE3\x81";
    EXPECT_EQ(utf8Length(broken), 3u);
    // With each malformed byte counting as one character, a prefix of 2 may end inside the broken
    // sequence.
    EXPECT_EQ(utf8Prefix(broken, 2), "a\xE3");
}

TEST(FoldCase, AsciiAndFullWidthLetters) {
    EXPECT_TRUE(equalsIgnoringCase("DEFAULT", "default"));
    EXPECT_TRUE(equalsIgnoringCase("ＴＥＡ", "ｔｅａ"));
    EXPECT_FALSE(equalsIgnoringCase("Tea", "Tee"));
    EXPECT_FALSE(equalsIgnoringCase("お茶", "お茶 "));
    EXPECT_TRUE(equalsIgnoringCase("お茶", "お茶"));
}

TEST(Utf16, ToUtf8KeepsEveryCharacterAndMendsLoneSurrogates) {
    EXPECT_EQ(utf16ToUtf8(u"残り 5分"), "残り 5分");
    EXPECT_EQ(utf16ToUtf8(u"a\U0001F600b"),
              "a\xF0\x9F\x98\x80"
              "b");
    // A string literal cannot name a lone surrogate, so the units are listed by hand with a
    // closing 0. D800 is followed by no low half and DC00 has no high half before it; each becomes
    // U+FFFD, which is EF BF BD in UTF-8.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(FoldCase, AsciiOnlyComparisonLeavesFullWidthLetters) {
    EXPECT_TRUE(equalsIgnoringAsciiCase("SystemHand", "systemhand"));
    // The same pair compares equal under equalsIgnoringCase, which also folds full-width letters.
    EXPECT_FALSE(equalsIgnoringAsciiCase("ＴＥＡ", "ｔｅａ"));
    EXPECT_EQ(lowerAscii("Ja_JP.UTF-8"), "ja_jp.utf-8");
}

TEST(TextConverter, FailsOrKeepsTheBytesThatDoNotConvert) {
    // The target encoding comes first and the source second.
    TextConverter toUtf8("UTF-8", "CP932");
    ASSERT_TRUE(toUtf8.ok());
    // お茶, then a lead byte with no second byte.
    const std::string sjis = "\x82\xa8\x92\x83";
    EXPECT_EQ(toUtf8.convert(sjis, OnInvalid::Fail), "お茶");
    EXPECT_EQ(toUtf8.convert(sjis + "\x82", OnInvalid::Fail), std::nullopt);
    // KeepByte copies 80 and the cut-off lead byte 82 through unchanged, so the result need not be
    // valid UTF-8.
    EXPECT_EQ(toUtf8.convert("a\x80" + sjis + "\x82", OnInvalid::KeepByte), "a\x80お茶\x82");
    // The converter is reused: no state is left from a failed text.
    EXPECT_EQ(toUtf8.convert(sjis, OnInvalid::Fail), "お茶");
    TextConverter toSjis("CP932", "UTF-8");
    // The emoji has no CP932 code, so valid input can fail as well.
    EXPECT_EQ(toSjis.convert("お茶🍵", OnInvalid::Fail), std::nullopt);
    EXPECT_FALSE(TextConverter("NO-SUCH-CODE", "UTF-8").ok());
}

}  // namespace
}  // namespace tallyclock
