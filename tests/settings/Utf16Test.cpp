// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Utf16.h"

#include <gtest/gtest.h>

namespace tallyclock {
namespace {

// Runs a table of UTF-8 texts through utf8ToUtf16 and compares the results with the expected
// UTF-16. The parameterized test takes one row at a time and is named after it, so a failure
// points to its row. Malformed input is replaced with U+FFFD and never makes the conversion stop:
// the text after it is still converted.
struct Utf16Case {
    const char* name;
    // Held as a view so that a row can state its length; a plain C string would end at the
    // embedded NUL.
    std::string_view utf8;
    std::u16string expected;
};

class Utf16Table : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Table, Converts) {
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().expected);
}

// Bytes are replaced singly, so the overlong E0 80 AF gives three U+FFFD and not one. The same
// holds for ED A0 80, which would encode a surrogate.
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
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyclock
