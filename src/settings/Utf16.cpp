// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Utf16.h"

#include <cstdint>

namespace tallyclock {

namespace {

// Converts UTF-8 to UTF-16 one code point at a time. utf8ToUtf16 walks the bytes and asks decodeAt
// for the sequence at each position; on failure it writes this character and moves on by a single
// byte.
constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes the sequence at pos; on success stores the code point and its
// length, on failure returns false and the caller takes one byte.
bool decodeAt(std::string_view text, std::size_t pos, char32_t& cp, std::size_t& len) {
    // The cast matters where char is signed, since bytes from 0x80 up would compare as negative.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    unsigned char lead = byte(0);
    // The smallest code point that needs this length; E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        len = 1;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    // Must come before the loop, which reads the following bytes without checking the end.
    if (pos + len > text.size())
        return false;
    for (std::size_t i = 1; i < len; ++i) {
        if (!isContinuation(byte(i)))
            return false;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF)
        return false;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return true;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence gives more units than it has bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        std::size_t len = 1;
        if (!decodeAt(text, pos, cp, len)) {
            out.push_back(kReplacement);
            // The next byte gets its own try, so E3 80 41 gives two replacements and then "A".
            ++pos;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        pos += len;
    }
    return out;
}

}  // namespace tallyclock
