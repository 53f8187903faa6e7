// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tallyclock {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Converts with iconv; on an invalid input sequence either gives up (strict)
// or writes U+FFFD and skips one byte.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in,
                                   bool strict) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (strict) {
            ok = false;
            break;
        } else {
            // EILSEQ or a truncated sequence at the end.
            out.resize(std::max(out.size(), used + 8));
            out.replace(used, 3, "\xEF\xBF\xBD");
            used += 3;
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(used);
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        if (c1 < lo || c1 > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += len;
    }
    return true;
}

std::string cp932ToUtf8(std::string_view bytes) {
    return convert("UTF-8", "CP932", bytes, false).value_or(std::string());
}

std::optional<std::string> utf8ToCp932(std::string_view text) {
    return convert("CP932", "UTF-8", text, true);
}

DecodedText decodeProfileBytes(std::string_view bytes) {
    if (bytes.starts_with(kBom)) {
        bytes.remove_prefix(kBom.size());
        if (isValidUtf8(bytes))
            return {std::string(bytes), TextEncoding::Utf8WithBom};
        // A mark before bytes that are not UTF-8: trust the bytes.
        return {cp932ToUtf8(bytes), TextEncoding::Cp932};
    }
    if (isValidUtf8(bytes))
        return {std::string(bytes), TextEncoding::Utf8};
    return {cp932ToUtf8(bytes), TextEncoding::Cp932};
}

std::string encodeProfileText(std::string_view text, TextEncoding& encoding) {
    switch (encoding) {
        case TextEncoding::Utf8WithBom:
            return std::string(kBom) + std::string(text);
        case TextEncoding::Cp932:
            if (auto converted = utf8ToCp932(text))
                return *std::move(converted);
            encoding = TextEncoding::Utf8;
            return std::string(text);
        case TextEncoding::Utf8:
            break;
    }
    return std::string(text);
}

}  // namespace tallyclock
