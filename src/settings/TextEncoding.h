// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

// Profiles written by the Windows program are Shift-JIS (CP932); ours are UTF-8.
enum class TextEncoding { Utf8, Cp932 };

// The encoding of a profile: the one that most of its non-ASCII lines are in.
// A line counts for UTF-8 when it is valid UTF-8 with a character of three
// or more bytes (a strong sign: other text rarely is), else for CP932 when
// CP932 reads it whole; a line that neither reads counts for none, so a
// stray byte never decides the file. Ties and files of ASCII alone are UTF-8.
TextEncoding detectProfileEncoding(std::string_view bytes);

// Reads and writes the lines of a profile in its encoding. The program never
// re-encodes a file as a whole: lines it does not change are written back as
// they were read (see IniDocument), and the lines it writes are in the file's
// encoding, so they always read back the same.
class LineCodec {
  public:
    explicit LineCodec(TextEncoding encoding);
    ~LineCodec();
    LineCodec(const LineCodec&) = delete;
    LineCodec& operator=(const LineCodec&) = delete;

    TextEncoding encoding() const { return encoding_; }

    // A line's text, UTF-8: read in the file's encoding, else in the other
    // one when that reads it whole (a Shift-JIS line the Windows program put
    // into a UTF-8 file), else in the file's encoding with every byte that
    // does not decode kept as it is (it shows as U+FFFD wherever it is
    // displayed, and is written back unchanged). Nothing when the text is
    // the bytes themselves, as for every line of ASCII or of a UTF-8 file.
    std::optional<std::string> decode(std::string_view raw) const;

    // A new or changed line in the file's encoding; the bytes kept by decode
    // are written as they were. Nothing when a character has no form in the
    // encoding.
    std::optional<std::string> encode(std::string_view text) const;

    // The first character of text that the encoding cannot hold.
    std::optional<char32_t> firstUnencodable(std::string_view text) const;

  private:
    struct Converters;
    // Opened when a line first needs them: a profile of ASCII and UTF-8
    // lines never loads the Shift-JIS tables.
    const Converters& converters() const;

    TextEncoding encoding_;
    mutable std::once_flag opened_;
    mutable std::unique_ptr<Converters> converters_;
};

// The refusal shown where the user enters a text that the profile's encoding
// cannot hold: names the character and the encoding.
std::string unencodableMessage(char32_t character, TextEncoding encoding);

}  // namespace tallyclock
