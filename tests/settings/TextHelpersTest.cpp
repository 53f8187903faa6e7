// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/TextHelpers.h"

using namespace tallyclock;

// Pins down the small helpers that parse, bound and trim text, mostly as tables of input and
// expected result. Integer parsing skips leading spaces but not a tab, takes one sign, accepts 0x
// or &H in front of hex digits and stops at the first character that does not fit. Without any
// digits the result is 0, so a caller cannot tell bad text from a real zero. Values too large for
// 32 bits wrap instead of stopping at the limit.
TEST(ParseInteger, Table) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {" 42", 42},
        {"-0x10", -16},
        {"&HFF", 255},
        {"&hff", 255},
        {"12abc", 12},
        {"0x", 0},
        {"\t5", 0},
        {"", 0},
        {"+7", 7},
        {"-", 0},
        {"4294967295", -1},
        {"  -25", -25},
        {"0X1f", 31},
        {"--5", 0},
        {"1 2", 1},
        {"4294967296", 0},
        {"0x7FFFFFFF", 2147483647},
        {"-2147483648", INT32_MIN},
        {"99999999999999999999", 1661992959},  // wraps in 64 bits, then the low 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger32(c.text), c.expected) << c.text;
}

TEST(BoundInt, BelowAboveInside) {
    // The arguments are the value, then the lowest and the highest result allowed.
    EXPECT_EQ(boundInt(5, 100, 600000), 100);
    EXPECT_EQ(boundInt(700000, 100, 600000), 600000);
    EXPECT_EQ(boundInt(-3, -1, 4), -1);
    EXPECT_EQ(boundInt(2, -1, 4), 2);
}

TEST(ParseLeadingNumber, Table) {
    struct Case {
        const char* text;
        int n;
        bool hex;
        std::int64_t expected;
    };
    // n is the number of characters looked at, not a number of digits required: "000090W0010" with
    // 6 gives 90, "1234" with 3 gives 123, and "12" with 3 simply ends early.
    const Case cases[] = {
        {"000090W0010", 6, false, 90},
        {"255100", 3, false, 255},
        {"1234", 3, false, 123},
        {"12", 3, false, 12},
        {"", 3, false, 0},
        {"ff", 2, true, 255},
        {"1a2b", 2, true, 0x1a},
        {"-5x", 2, false, -5},
        {"７", 3, false, 0},
        // n is cut to 29 characters.
        {"000000000000000000000000000001", 40, false, 0},
        {"00000000000000000000000000001", 40, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseLeadingNumber(c.text, c.n, c.hex), c.expected) << c.text << " " << c.n;
}

TEST(TrimBlanks, Table) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"  Tea  ", "Tea"},
        {"\u3000Tea ", "Tea"},
        {" \u3000 お茶\u3000休憩\u3000 ", "お茶\u3000休憩"},
        {"\u3000\u3000", ""},
        {"\tTea", "\tTea"},  // only spaces are blanks
        {"", ""},
    };
    for (const Case& c : cases) {
        // trimBlanks changes its argument in place, so the row is copied first.
        std::string text = c.text;
        // The return value tells whether any text is left, not whether something was trimmed:
        // "\tTea" is unchanged and still gives true.
        EXPECT_EQ(trimBlanks(kTrimBoth, text), !c.expected.empty()) << c.text;
        EXPECT_EQ(text, c.expected);
    }
    std::string endOnly = " a ";
    trimBlanks(kTrimEnd, endOnly);
    EXPECT_EQ(endOnly, " a");
}
