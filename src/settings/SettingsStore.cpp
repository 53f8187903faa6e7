// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include <cstdio>

#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

namespace {
// Numbers, flags and colours are read into 32-byte buffers.
constexpr std::size_t kNumberBuffer = 32;
// The key Section holds at most 259 bytes.
constexpr std::size_t kSectionBuffer = 260;
}  // namespace

SettingsStore::SettingsStore(std::string filePath, std::string_view defaultSectionName)
    : filePath_(std::move(filePath)) {
    currentSection_ = rawRead(kDefaultSectionName, "Section", defaultSectionName, kSectionBuffer);
    if (currentSection_.empty())
        currentSection_ = std::string(defaultSectionName);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::refresh() const {
    std::optional<FileIdentity> now = fileIdentity(filePath_);
    if (cache_ && cache_->identity == now)
        return;
    Cache fresh;
    if (now) {
        if (auto contents = readWholeFile(filePath_)) {
            DecodedText decoded = decodeProfileBytes(contents->bytes);
            fresh.document = IniDocument::parse(decoded.text);
            fresh.encoding = decoded.encoding;
            fresh.identity = contents->identity;
        } else {
            // Present but unreadable: read as empty, look again next time.
            fresh.identity = FileIdentity{};
            fresh.unreadable = true;
        }
    }
    cache_ = std::move(fresh);
}

const IniDocument& SettingsStore::document() const {
    if (batchDepth_ == 0 && (snapshotDepth_ == 0 || !cache_))
        refresh();
    return cache_->document;
}

std::string_view SettingsStore::sectionOr(std::string_view section) const {
    return section.empty() ? std::string_view(currentSection_) : section;
}

std::string SettingsStore::rawRead(std::string_view section, std::string_view key,
                                   std::string_view defaultText, std::size_t bufferSize) const {
    if (bufferSize == 0)
        return {};
    const std::string* value = document().find(section, key);
    std::string result(value ? std::string_view(*value) : defaultText);
    utf8Truncate(result, bufferSize - 1);
    return result;
}

template <typename Change>
void SettingsStore::modify(Change&& change) {
    WriteBatch batch(*this);
    change(cache_->document);
    batchDirty_ = true;
}

void SettingsStore::rawWrite(std::string_view section, std::string_view key,
                             std::optional<std::string_view> text) {
    modify([&](IniDocument& doc) {
        if (text) {
            doc.set(section, key, *text);
        } else {
            doc.remove(section, key);
        }
    });
}

void SettingsStore::beginBatch() {
    if (batchDepth_++ > 0)
        return;
    batchLock_ = std::make_unique<ProfileLock>(filePath_);
    batchDirty_ = false;
    // Under the lock, so another process's last write is part of ours.
    refresh();
}

void SettingsStore::endBatch() {
    if (--batchDepth_ > 0)
        return;
    if (batchDirty_) {
        std::optional<FileIdentity> written;
        if (batchLock_->held() && !cache_->unreadable) {
            TextEncoding encoding = cache_->encoding;
            std::string bytes = encodeProfileText(cache_->document.serialize(), encoding);
            written = replaceFileAtomically(filePath_, bytes);
            if (written)
                cache_->encoding = encoding;
        }
        if (written) {
            cache_->identity = written;
        } else {
            // Nothing reached the file: forget the changed copy.
            cache_.reset();
        }
    }
    batchDirty_ = false;
    batchLock_.reset();
}

SettingsStore::WriteBatch::WriteBatch(SettingsStore& store) : store_(store) {
    store_.beginBatch();
}
SettingsStore::WriteBatch::~WriteBatch() {
    store_.endBatch();
}

SettingsStore::ReadSnapshot::ReadSnapshot(const SettingsStore& store) : store_(store) {
    if (store_.snapshotDepth_++ == 0 && store_.batchDepth_ == 0)
        store_.refresh();
}
SettingsStore::ReadSnapshot::~ReadSnapshot() {
    --store_.snapshotDepth_;
}

std::string SettingsStore::readText(std::string_view key, std::string_view defaultText,
                                    std::size_t bufferSize, std::string_view section) const {
    std::string text = rawRead(sectionOr(section), key, defaultText, bufferSize);
    if (text.empty() && bufferSize > 0) {
        text = std::string(defaultText);
        utf8Truncate(text, bufferSize - 1);
    }
    return text;
}

std::int32_t SettingsStore::readInt(std::string_view key, std::string_view defaultText,
                                    std::int32_t min, std::int32_t max,
                                    std::string_view section) const {
    std::string text = rawRead(sectionOr(section), key, defaultText, kNumberBuffer);
    return boundInt(parseInteger32(text), min, max);
}

bool SettingsStore::readFlag(std::string_view key, std::string_view defaultText,
                             std::string_view section) const {
    return readInt(key, defaultText, 0, 1, section) == 1;
}

std::int32_t SettingsStore::readColor(std::string_view key, std::int32_t defaultColor,
                                      std::string_view section) const {
    std::string text = rawRead(sectionOr(section), key, "#", kNumberBuffer);
    if (text.starts_with('#'))
        return defaultColor;
    if (text.starts_with('-'))
        return -1;
    return parseInteger32(text);
}

void SettingsStore::writeInt(std::string_view key, std::int32_t value, std::string_view section) {
    rawWrite(sectionOr(section), key, std::to_string(value));
}

void SettingsStore::writeText(std::string_view key, std::optional<std::string_view> text,
                              std::string_view section) {
    rawWrite(sectionOr(section), key, text);
}

void SettingsStore::writeFlag(std::string_view key, bool flag, std::string_view section) {
    rawWrite(sectionOr(section), key, flag ? "1" : "0");
}

void SettingsStore::writeColor(std::string_view key, std::int32_t color, std::string_view section) {
    if (color < 0) {
        rawWrite(sectionOr(section), key, "-1");
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
    rawWrite(sectionOr(section), key, text);
}

void SettingsStore::removeSection(std::string_view section) {
    std::string name(sectionOr(section));
    modify([&](IniDocument& doc) { doc.removeSection(name); });
}

}  // namespace tallyclock
