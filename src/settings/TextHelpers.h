// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallyclock {

// The program's one integer parser: leading spaces, one sign, then decimal or
// hexadecimal after "0x" or "&h" (either case). No digits give 0; the value
// wraps on overflow. Callers take the low 32 bits as a signed integer.
std::int64_t parseInteger(std::string_view text);

// The low 32 bits of parseInteger's result, as a signed value.
std::int32_t parseInteger32(std::string_view text);

// Signed bounding: below min gives min, else above max gives max.
std::int32_t boundInt(std::int32_t value, std::int32_t min, std::int32_t max);

// Parses at most the first n characters of text (n cut to 29); in the
// hexadecimal form the characters are read as if prefixed with "0x".
std::int64_t parseLeadingNumber(std::string_view text, int n, bool hexadecimal = false);

// Flags for trimBlanks.
inline constexpr int kTrimEnd = 1;
inline constexpr int kTrimStart = 16;
inline constexpr int kTrimBoth = kTrimEnd | kTrimStart;

// Removes ASCII spaces and ideographic spaces (U+3000) from the end (kTrimEnd)
// and/or the beginning (kTrimStart) of text; returns whether text is non-empty.
bool trimBlanks(int flags, std::string& text);

}  // namespace tallyclock
