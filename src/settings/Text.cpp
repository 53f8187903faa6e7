// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Text.h"

#include <iconv.h>

#include <cerrno>

namespace tallyclock {

namespace {

// Walks, compares and converts text, with decodeUtf8 as the step beneath the length, prefix and
// UTF-16 functions. They advance by the length it returns, which is at least 1, so their loops end
// on broken input too. Case folding works on bytes and keeps the length. TextConverter owns one
// iconv handle from constructor to destructor; convert changes that handle's state although it is
// const, so threads must not share a converter without taking turns.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

iconv_t handle(void* cd) {
    return static_cast<iconv_t>(cd);
}

bool opened(void* cd) {
    // iconv_open signals failure with -1, not null, so a null test would not detect it.
    return handle(cd) != reinterpret_cast<iconv_t>(-1);
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text, std::size_t pos) {
    const Utf8Char malformed{kReplacement, 1, false};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length;
    char32_t cp;
    char32_t min;
    // C0 and C1 could begin only overlong forms of ASCII, so they fall through to malformed
    // together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return malformed;
    }
    // Has to precede the loop, which reads up to length - 1 bytes past pos without checking again.
    if (pos + length > text.size())
        return malformed;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return malformed;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Well-shaped sequences can still be wrong: E0 80 80 gives 0, below its minimum 0x800; ED A0
    // 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return malformed;
    return {cp, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        Utf8Char c = decodeUtf8(text, pos);
        if (!c.valid)
            return false;
        pos += c.length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += decodeUtf8(text, pos).length)
        ++count;
    return count;
}

std::size_t utf8PrefixBytes(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count)
        pos += decodeUtf8(text, pos).length;
    return pos;
}

std::string_view utf8Prefix(std::string_view text, std::size_t n) {
    return text.substr(0, utf8PrefixBytes(text, n));
}

void utf8Truncate(std::string& text, std::size_t n) {
    text.resize(utf8PrefixBytes(text, n));
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: one to three bytes become one unit, and four bytes become two.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        Utf8Char c = decodeUtf8(text, pos);
        pos += c.length;
        char32_t cp = c.codePoint;
        if (cp >= 0x10000) {
            // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give D83D, its low ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins only with a low one right after it. Otherwise it alone is
        // replaced, and the next unit gets its own turn.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = lowerAscii(c);
    return lowered;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string foldCase(std::string_view text) {
    std::string folded = lowerAscii(text);
    for (std::size_t i = 0; i + 2 < folded.size(); ++i) {
        // Full-width A..Z are EF BC A1..BA; a..z are EF BD 81..9A.
        if (folded[i] != '\xEF' || folded[i + 1] != '\xBC')
            continue;
        // A1 (A) becomes 81 under the new second byte BD, so EF BC A1 turns into EF BD 81. Other
        // characters under EF BC, such as digits, stay as they are.
        unsigned char third = static_cast<unsigned char>(folded[i + 2]);
        if (third >= 0xA1 && third <= 0xBA) {
            folded[i + 1] = '\xBD';
            folded[i + 2] = static_cast<char>(third - 0xA1 + 0x81);
        }
        // Together with the loop's own step this passes the whole three-byte character.
        i += 2;
    }
    return folded;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Comparing sizes first is valid because folding never changes the byte count, and it spares
    // two copies when they differ.
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

TextConverter::TextConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

TextConverter::~TextConverter() {
    if (opened(cd_))
        iconv_close(handle(cd_));
}

bool TextConverter::ok() const {
    return opened(cd_);
}

std::optional<std::string> TextConverter::convert(std::string_view in, OnInvalid onInvalid) const {
    if (!ok())
        return std::nullopt;
    iconv_t cd = handle(cd_);
    // Returns the handle to its initial state, since an earlier conversion may have stopped
    // partway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[512];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    for (;;) {
        char* outPtr = buffer;
        std::size_t room = sizeof buffer;
        // A last call with no input flushes a stateful encoding's shift.
        std::size_t result = inLeft > 0 ? iconv(cd, &inPtr, &inLeft, &outPtr, &room)
                                        : iconv(cd, nullptr, nullptr, &outPtr, &room);
        // Appended before the result is examined: a call that fails may already have written good
        // output.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        // The buffer is full, but inPtr and inLeft have moved on, so the next round continues from
        // there with an empty buffer.
        if (errno == E2BIG)
            continue;
        // EILSEQ, or a sequence cut short at the end (EINVAL).
        if (onInvalid == OnInvalid::Fail || inLeft == 0)
            return std::nullopt;
        // iconv stops at the start of the bad sequence. Just one byte is copied, because the
        // following one may begin a good character.
        out += *inPtr;
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace tallyclock
