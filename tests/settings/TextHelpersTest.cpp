#include <gtest/gtest.h>

#include "settings/TextHelpers.h"

using namespace tallyclock;

TEST(ParseInteger, Table) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {" 42", 42},       {"-0x10", -16}, {"&HFF", 255}, {"&hff", 255},  {"12abc", 12},
        {"0x", 0},         {"\t5", 0},     {"", 0},       {"+7", 7},      {"-", 0},
        {"4294967295", -1}, {"  -25", -25}, {"0X1f", 31}, {"--5", 0},     {"1 2", 1},
        {"99999999999999999999", static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                     static_cast<std::uint64_t>(7766279631452241919ULL)))},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInteger32(c.text), c.expected) << c.text;
}
