// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

// Profiles written by the Windows program are Shift-JIS (CP932); ours are UTF-8.
enum class TextEncoding { Utf8, Utf8WithBom, Cp932 };

// CP932 to UTF-8. A byte sequence that is not CP932 becomes U+FFFD.
std::string cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932; nothing when a character has no CP932 form.
std::optional<std::string> utf8ToCp932(std::string_view text);

// The file's bytes as UTF-8 text, and the encoding to write it back in.
struct DecodedText {
    std::string text;
    TextEncoding encoding = TextEncoding::Utf8;
};
DecodedText decodeProfileBytes(std::string_view bytes);

// Text in the given encoding. A text that CP932 cannot hold is written as
// UTF-8 rather than losing characters; `encoding` tells what was used.
std::string encodeProfileText(std::string_view text, TextEncoding& encoding);

}  // namespace tallyclock
