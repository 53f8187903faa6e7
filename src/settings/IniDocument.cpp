// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniDocument.h"

#include "Text.h"

namespace tallyclock {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isBlankLine(std::string_view s) {
    return trimmed(s).empty();
}

}  // namespace

std::string singleLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

void IniDocument::Section::reindex() {
    keyIndex.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].key.empty())
            keyIndex.try_emplace(foldCase(lines[i].key), i);
    }
}

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
        doc.newline_ = "\r\n";

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // CRs at a line's end are part of its line break, so no kept line
        // ends in one and a rewrite reads back the same.
        while (raw.ends_with('\r'))
            raw.remove_suffix(1);

        std::string_view content = trimmed(raw);
        if (content.starts_with('[')) {
            std::size_t close = content.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                Section section;
                section.hasHeader = true;
                section.header = std::string(raw);
                section.name = std::string(content.substr(1, close - 1));
                doc.sections_.push_back(std::move(section));
                continue;
            }
        }
        if (doc.sections_.empty())
            doc.sections_.emplace_back();
        Line line{std::string(raw), {}, {}};
        std::size_t eq = content.find('=');
        bool comment = content.starts_with(';') || content.starts_with('#');
        if (!comment && eq != std::string_view::npos) {
            std::string_view key = trimmed(content.substr(0, eq));
            if (!key.empty()) {
                line.key = std::string(key);
                line.value = std::string(trimmed(content.substr(eq + 1)));
            }
        }
        doc.sections_.back().lines.push_back(std::move(line));
    }
    for (Section& section : doc.sections_)
        section.reindex();
    doc.reindexSections();
    return doc;
}

std::string IniDocument::serialize() const {
    std::string out;
    std::size_t total = 0;
    for (const Section& section : sections_) {
        total += section.header.size() + newline_.size();
        for (const Line& line : section.lines)
            total += line.text.size() + newline_.size();
    }
    out.reserve(total);
    for (const Section& section : sections_) {
        if (section.hasHeader) {
            out += section.header;
            out += newline_;
        }
        for (const Line& line : section.lines) {
            out += line.text;
            out += newline_;
        }
    }
    return out;
}

void IniDocument::reindexSections() {
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].hasHeader)
            sectionIndex_.try_emplace(foldCase(sections_[i].name), i);
    }
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    auto it = sectionIndex_.find(foldCase(singleLine(name)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    return const_cast<IniDocument*>(this)->findSection(name);
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    auto it = s->keyIndex.find(foldCase(singleLine(key)));
    return it == s->keyIndex.end() ? nullptr : &s->lines[it->second].value;
}

void IniDocument::set(std::string_view sectionName, std::string_view keyName,
                      std::string_view valueText) {
    std::string key(trimmed(singleLine(keyName)));
    if (key.empty())
        return;
    std::string value(trimmed(singleLine(valueText)));

    Section* section = findSection(sectionName);
    if (!section) {
        if (!sections_.empty()) {
            const Section& last = sections_.back();
            bool endsBlank =
                last.lines.empty() ? !last.hasHeader : isBlankLine(last.lines.back().text);
            if (!endsBlank)
                sections_.back().lines.push_back({});
        }
        Section added;
        added.hasHeader = true;
        added.name = singleLine(sectionName);
        added.header = "[" + added.name + "]";
        sections_.push_back(std::move(added));
        sectionIndex_.try_emplace(foldCase(sections_.back().name), sections_.size() - 1);
        section = &sections_.back();
    }

    auto it = section->keyIndex.find(foldCase(key));
    if (it != section->keyIndex.end()) {
        Line& line = section->lines[it->second];
        if (line.value == value)
            return;
        line.value = std::move(value);
        line.text = line.key + "=" + line.value;
        return;
    }
    // A new key goes after the last non-blank line, before the blank lines
    // that separate this section from the next.
    std::size_t at = section->lines.size();
    while (at > 0 && isBlankLine(section->lines[at - 1].text))
        --at;
    Line line{key + "=" + value, key, value};
    section->lines.insert(section->lines.begin() + static_cast<std::ptrdiff_t>(at),
                          std::move(line));
    if (at + 1 == section->lines.size()) {
        section->keyIndex.try_emplace(foldCase(key), at);
    } else {
        section->reindex();
    }
}

void IniDocument::remove(std::string_view sectionName, std::string_view keyName) {
    Section* section = findSection(sectionName);
    if (!section)
        return;
    std::string folded = foldCase(trimmed(singleLine(keyName)));
    if (!section->keyIndex.contains(folded))
        return;
    std::erase_if(section->lines, [&](const Line& line) {
        return !line.key.empty() && foldCase(line.key) == folded;
    });
    section->reindex();
}

void IniDocument::removeSection(std::string_view sectionName) {
    std::string folded = foldCase(singleLine(sectionName));
    if (!sectionIndex_.contains(folded))
        return;
    std::erase_if(sections_,
                  [&](const Section& s) { return s.hasHeader && foldCase(s.name) == folded; });
    reindexSections();
}

}  // namespace tallyclock
