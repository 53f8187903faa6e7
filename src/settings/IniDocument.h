// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextEncoding.h"

namespace tallyclock {

// An INI file in the Windows profile format, held as its lines so that a
// rewrite keeps everything it does not understand (comments, blank lines,
// stray text) and the order of sections and keys. Section and key names are
// compared without regard to letter case; the first of equal names wins.
//
// The document is lossless: a line the program does not change is written
// back byte for byte, with its own line break; the lines it changes or adds
// are written in the file's encoding (see LineCodec).
class IniDocument {
  public:
    IniDocument();
    // The file's bytes; a byte order mark is kept.
    static IniDocument parse(std::string_view bytes);
    // Lines that the encoding cannot hold (see unencodableCharacter) are
    // written as UTF-8 rather than lost.
    std::string serialize() const;

    TextEncoding encoding() const { return codec_->encoding(); }
    // The first character of a changed or added line that the file's encoding
    // cannot hold; a store refuses to write such a document.
    std::optional<char32_t> unencodableCharacter() const;
    // The first character of text that the file's encoding cannot hold.
    std::optional<char32_t> unencodableCharacter(std::string_view text) const {
        return codec_->firstUnencodable(text);
    }

    // The value of key in section, with surrounding blanks removed; null when absent.
    const std::string* find(std::string_view section, std::string_view key) const;
    // The key names of the section, in file order; each name once.
    std::vector<std::string> keys(std::string_view section) const;

    // Replaces the value where it stands, or adds the key at the end of its
    // section, or the section at the end of the file. Line breaks in any of the
    // three texts are written as spaces, so no text can add lines.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section, std::string_view key);
    // Removes every section of that name with its header and all its lines.
    void removeSection(std::string_view section);

    bool empty() const { return sections_.empty(); }

  private:
    struct Line {
        std::string text;  // the line's text, decoded, without its line break
        std::string key;   // empty for a line that is not key=value
        std::string value;
        std::string raw;  // the bytes as read, when they differ from text
        bool rawDiffers = false;
        bool changed = false;   // written by the program: encode text
        std::string lineBreak;  // as read ("\n", "\r\n", ... or none at the end)
    };
    struct Section {
        bool hasHeader = false;  // false only for the lines before the first header
        Line header;             // the header line
        std::string name;
        // Until the section is first used (a look-up reads it, const or not)
        // its lines are only this range of bytes_: a profile of many
        // settings starts without reading them all.
        mutable std::vector<Line> lines;
        mutable std::unordered_map<std::string, std::size_t> keyIndex;  // folded key -> first line
        mutable bool linesRead = true;
        std::size_t bodyBegin = 0;
        std::size_t bodyEnd = 0;
        void reindex() const;
    };

    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    void readLines(const Section& section) const;
    Line readLine(std::string_view raw, std::string_view lineBreak) const;
    void reindexSections();
    Line newLine(std::string text) const;
    void appendLine(std::string& out, const Line& line, bool last) const;

    std::string bytes_;  // the file as read, after a byte order mark
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> first section
    std::string newline_ = "\n";
    bool byteOrderMark_ = false;
    std::shared_ptr<const LineCodec> codec_;
};

// Replaces CR and LF by spaces.
std::string singleLine(std::string_view text);

}  // namespace tallyclock
