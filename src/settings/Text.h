// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

// The program's one home for walking, comparing and converting text. Text is
// UTF-8; a byte that does not start a well-formed character (a stray
// continuation byte, a cut or overlong sequence, an encoded surrogate, a
// value above U+10FFFF) is malformed and counts as one character of one byte,
// so no walk ever reads past a text or loops.

struct Utf8Char {
    char32_t codePoint = 0;  // U+FFFD for a malformed byte
    std::size_t length = 1;  // bytes taken
    bool valid = false;
};
// The character that starts at byte pos (pos < text.size()).
Utf8Char decodeUtf8(std::string_view text, std::size_t pos);

bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

// Characters are code points.
std::size_t utf8Length(std::string_view text);
// Byte length of the first n characters of text (the whole text if shorter).
std::size_t utf8PrefixBytes(std::string_view text, std::size_t n);
// The first n characters of text.
std::string_view utf8Prefix(std::string_view text, std::size_t n);
// Cuts text to at most n characters, never splitting one.
void utf8Truncate(std::string& text, std::size_t n);

// Each malformed byte becomes one U+FFFD; an unpaired surrogate becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Letter case of A to Z only.
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Letter case of ASCII and full-width Latin letters, as names are compared.
std::string foldCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Conversion between encodings through iconv, one converter reused for many
// texts. What happens to input that does not convert:
enum class OnInvalid {
    Fail,      // the conversion gives nothing
    KeepByte,  // the byte is copied to the output as it is
};
class TextConverter {
  public:
    TextConverter(const char* to, const char* from);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    bool ok() const;
    // Nothing when the converter could not be opened, or on invalid input
    // with OnInvalid::Fail.
    std::optional<std::string> convert(std::string_view in, OnInvalid onInvalid) const;

  private:
    void* cd_;
};

}  // namespace tallyclock
