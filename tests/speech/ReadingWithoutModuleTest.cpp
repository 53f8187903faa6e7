// SPDX-License-Identifier: GPL-3.0-or-later
// Run with TALLYCLOCK_MODULE_DIR naming an empty folder: the program as
// installed without its kanji-reading module.
#include <gtest/gtest.h>

#include "speech/JapaneseReading.h"

namespace tallyclock {
namespace {

TEST(JapaneseReadingWithoutModule, TextPassesUnchanged) {
    EXPECT_FALSE(japaneseReadingAvailable());
    EXPECT_EQ(japaneseReading("残り 5分です"), "残り 5分です");
    EXPECT_EQ(japaneseReading(""), "");
}

}  // namespace
}  // namespace tallyclock
