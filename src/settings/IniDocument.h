// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tallyclock {

// An INI file in the Windows profile format, held as its lines so that a
// rewrite keeps everything it does not understand (comments, blank lines,
// stray text) and the order of sections and keys. Section and key names are
// compared without regard to letter case; the first of equal names wins.
class IniDocument {
  public:
    static IniDocument parse(std::string_view text);
    std::string serialize() const;

    // The value of key in section, with surrounding blanks removed; null when absent.
    const std::string* find(std::string_view section, std::string_view key) const;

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
        std::string text;  // the line as it stands in the file
        std::string key;   // empty for a line that is not key=value
        std::string value;
    };
    struct Section {
        bool hasHeader = false;  // false only for the lines before the first header
        std::string header;      // the header line as it stands
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keyIndex;  // folded key -> first line
        void reindex();
    };

    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    void reindexSections();

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> first section
    std::string newline_ = "\n";
};

// Replaces CR and LF by spaces.
std::string singleLine(std::string_view text);

}  // namespace tallyclock
