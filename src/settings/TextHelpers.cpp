// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextHelpers.h"

#include <algorithm>

#include "settings/Text.h"

namespace tallyclock {

namespace {

// Turns stored text into numbers and strips blanks around it. The parsing calls meet in
// parseInteger: parseInteger32 cuts its result to 32 bits, and parseLeadingNumber first cuts the
// text to a few characters. Nothing here reports bad input; reading stops at the first character
// that does not fit, so "12:30" gives 12.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

std::int64_t parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps without undefined behaviour.
    std::uint64_t value = 0;
    // The prefix is tested after the sign, so "-0x10" gives -16.
    bool hex =
        i + 1 < text.size() && ((text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) ||
                                (text[i] == '&' && (text[i + 1] == 'h' || text[i + 1] == 'H')));
    if (hex) {
        i += 2;
        for (int d; i < text.size() && (d = hexDigit(text[i])) >= 0; ++i)
            value = value * 16 + d;
    } else {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
    }
    // Negating modulo 2^64 and then casting turns 5 into -5.
    if (negative)
        value = 0 - value;
    return static_cast<std::int64_t>(value);
}

std::int32_t parseInteger32(std::string_view text) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(parseInteger(text)));
}

// Unlike std::clamp, this stays defined when min exceeds max, because the lower bound is tested
// first.
std::int32_t boundInt(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

std::int64_t parseLeadingNumber(std::string_view text, int n, bool hexadecimal) {
    // Clamping comes before the text is cut, since a negative n cast to size_t would be huge.
    std::size_t count = static_cast<std::size_t>(std::clamp(n, 0, 29));
    std::string_view head = utf8Prefix(text, count);
    if (!hexadecimal)
        return parseInteger(head);
    std::string prefixed = "0x";
    prefixed.append(head);
    return parseInteger(prefixed);
}

// The end is trimmed first, so text made only of blanks is already empty when the start is looked
// at.
bool trimBlanks(int flags, std::string& text) {
    if (flags & kTrimEnd) {
        for (;;) {
            if (!text.empty() && text.back() == ' ') {
                text.pop_back();
            } else if (text.ends_with(kIdeographicSpace)) {
                text.resize(text.size() - kIdeographicSpace.size());
            } else {
                break;
            }
        }
    }
    if (flags & kTrimStart) {
        std::size_t start = 0;
        for (;;) {
            std::string_view rest = std::string_view(text).substr(start);
            if (rest.starts_with(' ')) {
                start += 1;
            } else if (rest.starts_with(kIdeographicSpace)) {
                start += kIdeographicSpace.size();
            } else {
                break;
            }
        }
        // One erase after the scan moves the remaining bytes once, not once per blank.
        text.erase(0, start);
    }
    return !text.empty();
}

}  // namespace tallyclock
