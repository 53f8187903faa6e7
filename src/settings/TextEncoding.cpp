// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include <cstdio>

#include "Text.h"
#include "UiLanguage.h"

namespace tallyclock {

namespace {

// Chooses a profile's encoding and translates single lines between it and UTF-8.
// detectProfileEncoding lets the non-ASCII lines vote; a LineCodec, built for one encoding,
// decodes lines that were read and encodes lines to be written. ASCII lines skip conversion, and
// both converters are opened together on first need, then reused.
bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool hasLongSequence(std::string_view text) {
    for (char c : text) {
        // Meaningful only for a line already known to be valid UTF-8, where bytes from E0 up occur
        // solely as leads of three- or four-byte characters.
        if (static_cast<unsigned char>(c) >= 0xE0)
            return true;
    }
    return false;
}

std::string_view lineAt(std::string_view bytes, std::size_t& pos) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos)
        end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    // After a last line without a newline, pos becomes size + 1, which still ends a loop testing
    // pos < size.
    pos = end + 1;
    return line;
}

}  // namespace

struct LineCodec::Converters {
    TextConverter fromCp932{"UTF-8", "CP932"};
    TextConverter toCp932{"CP932", "UTF-8"};
};

TextEncoding detectProfileEncoding(std::string_view bytes) {
    std::optional<TextConverter> fromCp932;  // only for a line that is not UTF-8
    std::size_t utf8Lines = 0;
    std::size_t cp932Lines = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::string_view line = lineAt(bytes, pos);
        if (isAscii(line))
            continue;
        if (isValidUtf8(line)) {
            // Shift-JIS text is valid UTF-8 only by chance, nearly always as
            // two-byte pairs of half-width kana; Japanese in UTF-8 takes three
            // bytes a character. Only such lines are evidence.
            if (hasLongSequence(line))
                ++utf8Lines;
        } else {
            if (!fromCp932)
                fromCp932.emplace("UTF-8", "CP932");
            if (fromCp932->convert(line, OnInvalid::Fail))
                ++cp932Lines;
        }
    }
    return cp932Lines > utf8Lines ? TextEncoding::Cp932 : TextEncoding::Utf8;
}

LineCodec::LineCodec(TextEncoding encoding) : encoding_(encoding) {}

// Defined here because unique_ptr needs the complete Converters type to delete it, and the header
// only declares that type.
LineCodec::~LineCodec() = default;

const LineCodec::Converters& LineCodec::converters() const {
    std::call_once(opened_, [this] { converters_ = std::make_unique<Converters>(); });
    return *converters_;
}

std::optional<std::string> LineCodec::decode(std::string_view raw) const {
    if (isAscii(raw))
        return std::nullopt;
    if (encoding_ == TextEncoding::Utf8 && isValidUtf8(raw))
        return std::nullopt;
    const TextConverter& fromCp932 = converters().fromCp932;
    if (encoding_ == TextEncoding::Utf8) {
        // A Shift-JIS line, or stray bytes that stay as they are.
        return fromCp932.convert(raw, OnInvalid::Fail);
    }
    // CP932 is tried before UTF-8, so a line that both can read follows the file's encoding.
    if (auto text = fromCp932.convert(raw, OnInvalid::Fail))
        return text;
    if (isValidUtf8(raw))
        return std::nullopt;
    // Last resort for a line neither encoding reads whole: its good characters are converted and
    // its bad bytes copied, so the result may not be valid UTF-8.
    return fromCp932.convert(raw, OnInvalid::KeepByte);
}

std::optional<std::string> LineCodec::encode(std::string_view text) const {
    if (encoding_ == TextEncoding::Utf8 || isAscii(text))
        return std::string(text);
    const TextConverter& toCp932 = converters().toCp932;
    if (auto bytes = toCp932.convert(text, OnInvalid::Fail))
        return bytes;
    // Tells apart the two reasons for failure: a real character without a CP932 form refuses the
    // line, while malformed bytes alone do not.
    if (firstUnencodable(text))
        return std::nullopt;
    // Only bytes kept from the file are left over: they go back as they were.
    return toCp932.convert(text, OnInvalid::KeepByte);
}

std::optional<char32_t> LineCodec::firstUnencodable(std::string_view text) const {
    if (encoding_ == TextEncoding::Utf8)
        return std::nullopt;
    for (std::size_t pos = 0; pos < text.size();) {
        Utf8Char c = decodeUtf8(text, pos);
        // Testing valid skips kept raw bytes, which also decode as U+FFFD. Converting one
        // character at a time finds the exact culprit.
        if (c.valid && c.codePoint >= 0x80 &&
            !converters().toCp932.convert(text.substr(pos, c.length), OnInvalid::Fail))
            return c.codePoint;
        pos += c.length;
    }
    return std::nullopt;
}

std::string unencodableMessage(char32_t character, TextEncoding encoding) {
    std::string shown;
    appendUtf8(shown, character);
    char code[16];
    // Pads to at least four digits: U+00E9, but U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    const char* name = encoding == TextEncoding::Cp932 ? "Shift_JIS (CP932)" : "UTF-8";
    return fillIn(uiText("Profile", "「%1」(%2) は設定ファイルの文字コード %3 で保存できません。"),
                  {shown, code, name});
}

}  // namespace tallyclock
