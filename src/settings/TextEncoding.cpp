// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include "Text.h"

namespace tallyclock {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::string cp932ToUtf8(std::string_view bytes) {
    TextConverter converter("UTF-8", "CP932");
    std::string kept = converter.convert(bytes, OnInvalid::KeepByte).value_or(std::string());
    // Each byte that is not CP932 becomes U+FFFD.
    std::string out;
    for (std::size_t pos = 0; pos < kept.size();) {
        Utf8Char c = decodeUtf8(kept, pos);
        appendUtf8(out, c.codePoint);
        pos += c.length;
    }
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view text) {
    return TextConverter("CP932", "UTF-8").convert(text, OnInvalid::Fail);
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
