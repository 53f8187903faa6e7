// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <iterator>

#include "Text.h"
#include "TextHelpers.h"
#include "UiLanguage.h"

namespace tallyclock {

namespace {
// Numbers, flags and colours are read into 32-byte buffers.
constexpr std::size_t kNumberBuffer = 32;
// The key Section holds at most 259 bytes.
constexpr std::size_t kSectionBuffer = 260;
}  // namespace

// Serves settings from a parsed copy of the profile, cache_, and writes changes back to the file.
// Reads go through document(), which has refresh() parse the file again when its identity has
// changed, unless a batch or snapshot holds the copy still. Each write becomes a Change applied to
// the copy within a batch, and the end of the outermost batch replaces the file under the lock.
// Changes that did not reach the file wait in unsaved_ and are applied again to each newly read
// version. The current section is settled once, in the constructor.
SettingsStore::SettingsStore(std::string filePath, std::string_view defaultSectionName)
    : filePath_(std::move(filePath)) {
    currentSection_ = rawRead(kDefaultSectionName, "Section", defaultSectionName, kSectionBuffer);
    if (currentSection_.empty())
        currentSection_ = std::string(defaultSectionName);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::setProblemReporter(ProblemReporter* reporter) {
    reporter_ = reporter;
    if (!reporter_)
        return;
    // The queue is emptied before the reporter is called, so a call from there back into the store
    // finds no line to deliver twice.
    std::vector<std::string> lines = std::move(undelivered_);
    undelivered_.clear();
    for (const std::string& line : lines)
        reporter_->reportProblem(line);
}

void SettingsStore::report(std::string line) const {
    if (reporter_) {
        reporter_->reportProblem(line);
    } else {
        undelivered_.push_back(std::move(line));
    }
}

void SettingsStore::reportWriteFailure(const std::string& reason) const {
    report(fillIn(uiText("Profile", "設定を保存できませんでした。 %1: %2"), {filePath_, reason}));
}

void SettingsStore::refresh() const {
    std::optional<FileIdentity> now = fileIdentity(filePath_);
    // An unreadable copy is never reused, so a restored permission is noticed at the next read.
    // For a file that is still missing both identities are empty and equal, and the empty copy
    // stays.
    if (cache_ && !cache_->unreadable && cache_->identity == now)
        return;
    FileContents contents = readProfileFile(filePath_);
    Cache fresh;
    int readError = 0;
    switch (contents.kind) {
        case FileContents::Kind::Missing:
            break;
        case FileContents::Kind::Regular:
            fresh.document = IniDocument::parse(contents.bytes);
            fresh.identity = contents.identity;
            break;
        case FileContents::Kind::NotRegular:
            // Read as empty. A device or FIFO is somebody's choice (a link to
            // /dev/null keeps nothing); a folder is a mistake worth a word.
            fresh.identity = contents.identity;
            fresh.notRegular = true;
            if (contents.directory)
                readError = EISDIR;
            break;
        case FileContents::Kind::Unreadable:
            // Read as empty, look again next time, never overwrite.
            fresh.unreadable = true;
            readError = contents.error;
            break;
    }
    // The flag is never reset, so a store reports a read problem once, however often it tries
    // again.
    if (readError != 0 && !readProblemReported_) {
        readProblemReported_ = true;
        report(fillIn(uiText("Profile", "設定を読み込めませんでした。 %1: %2"),
                      {filePath_, fileErrorReason(readError)}));
    }
    // Applied in their first order on top of what other processes wrote: their other keys survive,
    // and for the same key the unsaved change wins.
    for (const Change& change : unsaved_)
        apply(fresh.document, change);
    cache_ = std::move(fresh);
}

const IniDocument& SettingsStore::document() const {
    // Inside a batch the copy holds changes the file lacks, and a refresh could lose them;
    // beginBatch has already filled it. A snapshot reads the file again only if the copy was
    // dropped.
    if (batchDepth_ == 0 && (snapshotDepth_ == 0 || !cache_))
        refresh();
    return cache_->document;
}

// The view points into currentSection_ or the caller's text; rawWrite and removeSection copy it
// before it is stored in a Change.
std::string_view SettingsStore::sectionOr(std::string_view section) const {
    return section.empty() ? std::string_view(currentSection_) : section;
}

std::optional<std::string> SettingsStore::textRefusal(std::string_view text) const {
    const IniDocument& doc = document();
    if (auto character = doc.unencodableCharacter(text))
        return unencodableMessage(*character, doc.encoding());
    return std::nullopt;
}

std::string SettingsStore::rawRead(std::string_view section, std::string_view key,
                                   std::string_view defaultText, std::size_t bufferSize) const {
    // Without this, bufferSize - 1 would wrap round to a huge unsigned number. The one subtracted
    // is the place of a C string's end mark, so a buffer of 32 leaves 31.
    if (bufferSize == 0)
        return {};
    const std::string* value = document().find(section, key);
    std::string result(value ? std::string_view(*value) : defaultText);
    utf8Truncate(result, bufferSize - 1);
    return result;
}

std::vector<std::string> SettingsStore::keyNames(std::string_view section) const {
    return document().keys(sectionOr(section));
}

void SettingsStore::apply(IniDocument& document, const Change& change) {
    switch (change.kind) {
        case Change::Kind::Set:
            document.set(change.section, change.key, change.value);
            break;
        case Change::Kind::Remove:
            document.remove(change.section, change.key);
            break;
        case Change::Kind::RemoveSection:
            document.removeSection(change.section);
            break;
    }
}

// The local batch makes a lone write reach the file on return, while inside an outer batch it only
// deepens the count. It also makes sure that cache_ is filled. The change is applied first,
// because the move empties it.
void SettingsStore::modify(Change change) {
    WriteBatch batch(*this);
    apply(cache_->document, change);
    batchChanges_.push_back(std::move(change));
}

void SettingsStore::rawWrite(std::string_view section, std::string_view key,
                             std::optional<std::string_view> text) {
    if (text) {
        modify({Change::Kind::Set, std::string(section), std::string(key), std::string(*text)});
    } else {
        modify({Change::Kind::Remove, std::string(section), std::string(key), {}});
    }
}

void SettingsStore::beginBatch() {
    if (batchDepth_++ > 0)
        return;
    batchChanges_.clear();
    // A profile that is never replaced gets no lock file beside it either
    // (no /dev/null.lock).
    batchAccess_ = profileWriteAccess(filePath_);
    if (batchAccess_ == WriteAccess::Writable)
        batchLock_ = std::make_unique<ProfileLock>(filePath_);
    // Under the lock, so another process's last write is part of ours.
    refresh();
}

void SettingsStore::endBatch() {
    if (--batchDepth_ > 0)
        return;
    // Held by a local variable, the lock is released on each return path, and only after the file
    // has been replaced.
    std::unique_ptr<ProfileLock> lock = std::move(batchLock_);
    std::vector<Change> changes = std::move(batchChanges_);
    batchChanges_.clear();
    if (changes.empty())
        return;
    if (auto character = cache_->document.unencodableCharacter()) {
        // Could never be written: nothing of it is kept, and the file is not
        // re-encoded. The dialogs refuse such texts before they get here.
        reportWriteFailure(unencodableMessage(*character, cache_->document.encoding()));
        // Earlier unsaved changes go too. The copy already contains the refused text, so it is
        // dropped and the next read parses the file afresh.
        unsaved_.clear();
        cache_.reset();
        return;
    }
    // Stored before the checks below, so that each early return leaves the changes waiting for the
    // next write that succeeds.
    unsaved_.insert(unsaved_.end(), std::make_move_iterator(changes.begin()),
                    std::make_move_iterator(changes.end()));
    if (cache_->unreadable || cache_->notRegular)
        return;  // kept in memory only; an unreadable one was told already
    if (batchAccess_ == WriteAccess::Denied) {
        // Kept in memory for this run only, which the user must hear of.
        reportWriteFailure(fileErrorReason(EACCES));
        return;
    }
    if (batchAccess_ != WriteAccess::Writable)
        return;  // kept in memory only, as the user wanted
    if (!lock || !lock->held()) {
        reportWriteFailure(fillIn(uiText("Profile", "ロックを取得できません (%1)"),
                                  {fileErrorReason(lock ? lock->error() : 0)}));
        return;
    }
    WriteResult written = replaceFileAtomically(filePath_, cache_->document.serialize());
    if (!written.identity) {
        reportWriteFailure(fileErrorReason(written.error));
        return;
    }
    // With the new file's identity noted, the next read does not parse the store's own write
    // again. The document held the earlier unsaved changes as well, so none are left over.
    cache_->identity = written.identity;
    unsaved_.clear();
}

SettingsStore::WriteBatch::WriteBatch(SettingsStore& store) : store_(store) {
    store_.beginBatch();
}
SettingsStore::WriteBatch::~WriteBatch() {
    store_.endBatch();
}

SettingsStore::ReadSnapshot::ReadSnapshot(const SettingsStore& store) : store_(store) {
    // Only the outermost snapshot looks at the file, and not within a batch, where a fresh parse
    // would lose the batch's changes.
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
    // The default is a text as well and takes the same way through parsing and bounding as a
    // stored value.
    std::string text = rawRead(sectionOr(section), key, defaultText, kNumberBuffer);
    return boundInt(parseInteger32(text), min, max);
}

bool SettingsStore::readFlag(std::string_view key, std::string_view defaultText,
                             std::string_view section) const {
    return readInt(key, defaultText, 0, 1, section) == 1;
}

std::int32_t SettingsStore::readColor(std::string_view key, std::int32_t defaultColor,
                                      std::string_view section) const {
    // "#" stands for a missing key, so an absent colour and a stored text that begins with "#"
    // both give defaultColor.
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
    // Any negative colour is stored as "-1", which readColor gives back as -1.
    if (color < 0) {
        rawWrite(sectionOr(section), key, "-1");
        return;
    }
    char text[16];
    // Padded to six digits: 240 becomes "0x0000F0". The longest result, "0x7FFFFFFF", has ten
    // characters and fits the buffer.
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
    rawWrite(sectionOr(section), key, text);
}

// An empty name removes the current section's entries, but currentSection_ keeps its name, so
// later writes go to that section again.
void SettingsStore::removeSection(std::string_view section) {
    modify({Change::Kind::RemoveSection, std::string(sectionOr(section)), {}, {}});
}

}  // namespace tallyclock
