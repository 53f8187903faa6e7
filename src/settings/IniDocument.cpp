// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniDocument.h"

#include <utility>

#include "Text.h"

namespace tallyclock {

namespace {

// Holds an INI file as sections of lines, so that a rewrite alters only what was edited. parse
// looks for headers and notes where each body lies in bytes_; findSection reads a body's lines on
// first use, and serialize copies unread bodies byte for byte. Lookups use indexes of case-folded
// names where the first of several equal names wins. These indexes hold positions, so an edit that
// shifts lines or sections must rebuild them.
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Keeps a name or value from breaking into a second line of the file. Each break character becomes
// one space, so "a\r\nb" turns into "a", two spaces and "b".
std::string singleLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

void IniDocument::Section::reindex() const {
    keyIndex.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blank lines and comments have no key and get no entry. try_emplace leaves an existing
        // entry alone, so the first of duplicate keys is the one found.
        if (!lines[i].key.empty())
            keyIndex.try_emplace(foldCase(lines[i].key), i);
    }
}

IniDocument::IniDocument() : codec_(std::make_shared<LineCodec>(TextEncoding::Utf8)) {}

namespace {

// One line of the file: its text without the line break, the break (CRs
// before the LF belong to it, so no kept line ends in one and a rewrite reads
// back the same), and where the next line starts.
struct RawLine {
    std::string_view text;
    std::string_view lineBreak;
    std::size_t next;
};

RawLine rawLineAt(std::string_view bytes, std::size_t pos) {
    std::size_t end = bytes.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos)
        end = bytes.size();
    std::string_view text = bytes.substr(pos, end - pos);
    while (text.ends_with('\r'))
        text.remove_suffix(1);
    // For "a=1\r\r\nb" from 0 the text is "a=1", the break the three bytes after it, and next is
    // 6. A last line without a line feed ends at the end of the bytes.
    return {text, bytes.substr(pos + text.size(), next - pos - text.size()), next};
}

// A header's first byte other than blanks is '[' in every encoding the file
// may have: only such lines need decoding to find the sections.
bool mayBeHeader(std::string_view raw) {
    return trimmed(raw).starts_with('[');
}

}  // namespace

IniDocument::Line IniDocument::readLine(std::string_view raw, std::string_view lineBreak) const {
    Line line;
    line.lineBreak = std::string(lineBreak);
    // No result from decode means the raw bytes serve as the text. Otherwise the raw form is kept
    // beside it, so that an unchanged line is written back exactly as read.
    if (std::optional<std::string> text = codec_->decode(raw)) {
        line.text = *std::move(text);
        line.rawDiffers = true;
        line.raw = std::string(raw);
    } else {
        line.text = std::string(raw);
    }
    return line;
}

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument doc;
    // Taken off so that a header on the first line still begins with '['; serialize puts it back.
    if (bytes.starts_with(kByteOrderMark)) {
        doc.byteOrderMark_ = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    doc.codec_ = std::make_shared<LineCodec>(detectProfileEncoding(bytes));
    // The first line break decides the style of lines added later; a file without any keeps the
    // default.
    std::size_t firstBreak = bytes.find('\n');
    if (firstBreak != std::string_view::npos && firstBreak > 0 && bytes[firstBreak - 1] == '\r')
        doc.newline_ = "\r\n";
    // The document needs its own copy: the caller's bytes may go, and the sections refer to theirs
    // by offset, counted after the byte order mark.
    doc.bytes_ = std::string(bytes);
    const std::string_view all = doc.bytes_;

    // Only the headers are read now; each section's lines when it is first used.
    auto endBody = [&doc](std::size_t at) {
        if (!doc.sections_.empty())
            doc.sections_.back().bodyEnd = at;
    };
    std::size_t pos = 0;
    while (pos < all.size()) {
        const RawLine raw = rawLineAt(all, pos);
        if (mayBeHeader(raw.text)) {
            Line line = doc.readLine(raw.text, raw.lineBreak);
            std::string_view content = trimmed(line.text);
            // The name reaches to the last bracket: "[a]b] x" is the section "a]b".
            std::size_t close = content.rfind(']');
            if (content.starts_with('[') && close != std::string_view::npos && close > 0) {
                // Must come before emplace_back, as it closes whichever section is last.
                endBody(pos);
                Section& section = doc.sections_.emplace_back();
                section.hasHeader = true;
                // Copied before the move below, because content is a view into line.text.
                section.name = std::string(content.substr(1, close - 1));
                section.header = std::move(line);
                section.linesRead = false;
                section.bodyBegin = raw.next;
                pos = raw.next;
                continue;
            }
        }
        // Lines ahead of the first header go into a section without one: it is written back but
        // not indexed, so no lookup reaches it.
        if (doc.sections_.empty()) {
            Section& before = doc.sections_.emplace_back();
            before.linesRead = false;
            before.bodyBegin = pos;
        }
        pos = raw.next;
    }
    endBody(all.size());
    doc.reindexSections();
    return doc;
}

// Const because lookups are, yet it fills the section on first use. Lookups on one document from
// several threads therefore need a lock, even const ones.
void IniDocument::readLines(const Section& section) const {
    if (section.linesRead)
        return;
    section.linesRead = true;
    const std::string_view body =
        std::string_view(bytes_).substr(section.bodyBegin, section.bodyEnd - section.bodyBegin);
    std::size_t pos = 0;
    while (pos < body.size()) {
        const RawLine raw = rawLineAt(body, pos);
        pos = raw.next;
        Line line = readLine(raw.text, raw.lineBreak);
        std::string_view content = trimmed(line.text);
        std::size_t eq = content.find('=');
        bool comment = content.starts_with(';') || content.starts_with('#');
        // Other lines keep an empty key: they are written back but cannot be found or set.
        if (!comment && eq != std::string_view::npos) {
            // The first '=' divides the line: "a = b=c" has the key "a" and the value "b=c".
            std::string_view key = trimmed(content.substr(0, eq));
            if (!key.empty()) {
                line.key = std::string(key);
                line.value = std::string(trimmed(content.substr(eq + 1)));
            }
        }
        section.lines.push_back(std::move(line));
    }
    section.reindex();
}

void IniDocument::appendLine(std::string& out, const Line& line, bool last) const {
    // Only a changed line is encoded anew. If encode gives no bytes, its text goes out as it
    // stands.
    if (!line.changed) {
        out += line.rawDiffers ? line.raw : line.text;
    } else if (auto bytes = codec_->encode(line.text)) {
        out += *bytes;
    } else {
        out += line.text;
    }
    out += line.lineBreak;
    // The last line may end without a line feed (or in CRs alone): a line
    // added after it must still start a line of its own.
    if (!last && !line.lineBreak.ends_with('\n'))
        out += newline_;
}

std::string IniDocument::serialize() const {
    std::string out;
    // Only an estimate for reserve(); a wrong total costs time, not correctness.
    std::size_t total = kByteOrderMark.size();
    for (const Section& section : sections_) {
        total += section.header.text.size() + newline_.size();
        total += section.bodyEnd - section.bodyBegin;
        for (const Line& line : section.lines)
            total += line.text.size() + newline_.size();
    }
    out.reserve(total);
    if (byteOrderMark_)
        out += kByteOrderMark;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        const bool lastSection = s + 1 == sections_.size();
        // The last section's header is the file's last line when no lines follow. An unread
        // section has an empty lines list whatever its body holds, so its range is asked instead.
        const bool noLines =
            section.linesRead ? section.lines.empty() : section.bodyBegin == section.bodyEnd;
        if (section.hasHeader)
            appendLine(out, section.header, lastSection && noLines);
        if (!section.linesRead) {
            // Unchanged, so as read: a body that is not the file's end ends in a line feed.
            out.append(bytes_, section.bodyBegin, section.bodyEnd - section.bodyBegin);
            continue;
        }
        for (std::size_t i = 0; i < section.lines.size(); ++i)
            appendLine(out, section.lines[i], lastSection && i + 1 == section.lines.size());
    }
    return out;
}

std::optional<char32_t> IniDocument::unencodableCharacter() const {
    if (codec_->encoding() == TextEncoding::Utf8)
        return std::nullopt;
    // Unchanged lines are skipped since they are written without encoding.
    auto check = [&](const Line& line) -> std::optional<char32_t> {
        return line.changed ? codec_->firstUnencodable(line.text) : std::nullopt;
    };
    for (const Section& section : sections_) {
        if (auto c = check(section.header))
            return c;
        for (const Line& line : section.lines) {
            if (auto c = check(line))
                return c;
        }
    }
    return std::nullopt;
}

IniDocument::Line IniDocument::newLine(std::string text) const {
    Line line;
    line.text = std::move(text);
    // There is no raw form to fall back on, so the line must be marked for encoding.
    line.changed = true;
    line.lineBreak = newline_;
    return line;
}

void IniDocument::reindexSections() {
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // The first of several sections with the same name is the one found.
        if (sections_[i].hasHeader)
            sectionIndex_.try_emplace(foldCase(sections_[i].name), i);
    }
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    auto it = sectionIndex_.find(foldCase(singleLine(name)));
    if (it == sectionIndex_.end())
        return nullptr;
    const Section& section = sections_[it->second];
    // Callers rely on this: lines and keyIndex are filled in whatever section they get.
    readLines(section);
    return &section;
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// Null when the section or key is absent; a key with nothing after '=' gives an empty string
// instead. The pointer leads into the document, so do not keep it across an edit.
const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    auto it = s->keyIndex.find(foldCase(singleLine(key)));
    return it == s->keyIndex.end() ? nullptr : &s->lines[it->second].value;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    const Section* s = findSection(section);
    if (!s)
        return names;
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        const Line& line = s->lines[i];
        if (line.key.empty())
            continue;
        // Only the line the index points to is listed, so "Key" and a later "key" appear once, in
        // the first spelling.
        const auto first = s->keyIndex.find(foldCase(line.key));
        if (first != s->keyIndex.end() && first->second == i)
            names.push_back(line.key);
    }
    return names;
}

void IniDocument::set(std::string_view sectionName, std::string_view keyName,
                      std::string_view valueText) {
    // Trimmed as readLines trims, so that the key is found again after the file is written and
    // read back.
    std::string key(trimmed(singleLine(keyName)));
    if (key.empty())
        return;
    std::string value(trimmed(singleLine(valueText)));

    Section* section = findSection(sectionName);
    if (!section) {
        if (!sections_.empty()) {
            // Must precede the added blank line: serialize writes the old bytes of an unread
            // section and would leave that line out.
            readLines(sections_.back());
            const Section& last = sections_.back();
            // With no lines, a bare header still needs a blank line after it; an empty headerless
            // section does not.
            bool endsBlank =
                last.lines.empty() ? !last.hasHeader : isBlankLine(last.lines.back().text);
            if (!endsBlank)
                sections_.back().lines.push_back(newLine({}));
        }
        Section added;
        added.hasHeader = true;
        added.name = singleLine(sectionName);
        added.header = newLine("[" + added.name + "]");
        sections_.push_back(std::move(added));
        sectionIndex_.try_emplace(foldCase(sections_.back().name), sections_.size() - 1);
        // Taken after push_back, which may move the sections.
        section = &sections_.back();
    }

    auto it = section->keyIndex.find(foldCase(key));
    if (it != section->keyIndex.end()) {
        Line& line = section->lines[it->second];
        // Setting the same value leaves the line as the user wrote it, spacing included.
        if (line.value == value)
            return;
        line.value = std::move(value);
        // The file's spelling of the key stays, the blanks around '=' do not: "Late = 5" set to 10
        // becomes "Late=10".
        line.text = line.key + "=" + line.value;
        line.changed = true;
        return;
    }
    // A new key goes after the last non-blank line, before the blank lines
    // that separate this section from the next.
    std::size_t at = section->lines.size();
    // With two keys followed by two blank lines, at goes from 4 to 2.
    while (at > 0 && isBlankLine(section->lines[at - 1].text))
        --at;
    Line line = newLine(key + "=" + value);
    line.key = key;
    line.value = value;
    section->lines.insert(section->lines.begin() + static_cast<std::ptrdiff_t>(at),
                          std::move(line));
    // Added at the very end, the line shifts no other and one new entry will do; anywhere else the
    // later positions move and the index is rebuilt.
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
    // Duplicates go too, or the next one would take effect in place of the removed key.
    std::erase_if(section->lines, [&](const Line& line) {
        return !line.key.empty() && foldCase(line.key) == folded;
    });
    section->reindex();
}

void IniDocument::removeSection(std::string_view sectionName) {
    std::string folded = foldCase(singleLine(sectionName));
    if (!sectionIndex_.contains(folded))
        return;
    // All sections of that name go, with their comments. The hasHeader test spares the opening
    // lines, whose section has an empty name just as "[]" does.
    std::erase_if(sections_,
                  [&](const Section& s) { return s.hasHeader && foldCase(s.name) == folded; });
    reindexSections();
}

}  // namespace tallyclock
