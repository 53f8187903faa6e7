// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "IniDocument.h"
#include "ProblemReporter.h"
#include "ProfileFile.h"

namespace tallyclock {

// The program's one persistent key/value store over the profile file. Every
// read sees the file as it is now (a parsed copy is reused only while the
// file is unchanged); every write reaches the file at once, atomically.
//
// Reads that fail yield their defaults. A profile the user made read-only,
// or one that is not a regular file (a link to /dev/null), is never
// replaced, without a word; another user's profile that this user may not
// write is reported; a profile that cannot be read is reported once
// and never written. A write that fails otherwise is reported to the
// ProblemReporter. In every such case the store keeps the writes in memory
// (reads see them), and the next write that succeeds stores them as well.
//
// An operation given no section (an empty section name) uses the current
// section: "Default", or the section that the key Section of "Default" names.
class SettingsStore {
  public:
    static constexpr std::string_view kDefaultSectionName = "Default";

    SettingsStore(std::string filePath, std::string_view defaultSectionName = kDefaultSectionName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& filePath() const { return filePath_; }

    // Problems found before a reporter is set (reading the profile at
    // start-up) are handed to it when it is set. Null stops reporting.
    void setProblemReporter(ProblemReporter* reporter);

    // The refusal to show when text cannot be stored in the profile's
    // encoding (an emoji in a Shift-JIS profile); nothing when it can.
    std::optional<std::string> textRefusal(std::string_view text) const;
    const std::string& currentSection() const { return currentSection_; }

    // The stored text, or the default when the section or key is absent, cut
    // to bufferSize - 1 characters.
    std::string rawRead(std::string_view section, std::string_view key,
                        std::string_view defaultText, std::size_t bufferSize) const;
    // The key names of a section (the current one when none is given).
    std::vector<std::string> keyNames(std::string_view section = {}) const;
    // No text removes the key.
    void rawWrite(std::string_view section, std::string_view key,
                  std::optional<std::string_view> text);

    // A key present with an empty value reads as the default too.
    std::string readText(std::string_view key, std::string_view defaultText, std::size_t bufferSize,
                         std::string_view section = {}) const;
    std::int32_t readInt(std::string_view key, std::string_view defaultText, std::int32_t min,
                         std::int32_t max, std::string_view section = {}) const;
    bool readFlag(std::string_view key, std::string_view defaultText,
                  std::string_view section = {}) const;
    // A COLORREF (red in the low byte); −1 for a stored text beginning with "-".
    std::int32_t readColor(std::string_view key, std::int32_t defaultColor,
                           std::string_view section = {}) const;

    void writeInt(std::string_view key, std::int32_t value, std::string_view section = {});
    void writeText(std::string_view key, std::optional<std::string_view> text,
                   std::string_view section = {});
    void removeKey(std::string_view key, std::string_view section = {}) {
        writeText(key, std::nullopt, section);
    }
    void writeFlag(std::string_view key, bool flag, std::string_view section = {});
    void writeColor(std::string_view key, std::int32_t color, std::string_view section = {});
    void removeSection(std::string_view section = {});

    // Gathers the writes made while it lives into one atomic replacement of
    // the file, made when it ends; other processes' writes wait meanwhile.
    // Reads inside a batch see its writes. Batches nest.
    class WriteBatch {
      public:
        explicit WriteBatch(SettingsStore& store);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

      private:
        SettingsStore& store_;
    };

    // Makes the reads made while it lives see one version of the file, and
    // checks the file only once. Snapshots nest.
    class ReadSnapshot {
      public:
        explicit ReadSnapshot(const SettingsStore& store);
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot&) = delete;
        ReadSnapshot& operator=(const ReadSnapshot&) = delete;

      private:
        const SettingsStore& store_;
    };

  private:
    struct Cache {
        IniDocument document;
        std::optional<FileIdentity> identity;  // none: there was no file
        bool unreadable = false;               // present but not readable: never written
        bool notRegular = false;  // a device, FIFO, socket or directory: never replaced
    };
    // One change, kept until it reaches the file so that it can be made again
    // on a newer version of the file.
    struct Change {
        enum class Kind { Set, Remove, RemoveSection } kind;
        std::string section;
        std::string key;
        std::string value;
    };

    const IniDocument& document() const;
    void refresh() const;
    std::string_view sectionOr(std::string_view section) const;
    void modify(Change change);
    static void apply(IniDocument& document, const Change& change);
    void beginBatch();
    void endBatch();
    void report(std::string line) const;
    void reportWriteFailure(const std::string& reason) const;

    std::string filePath_;
    std::string currentSection_;
    mutable std::optional<Cache> cache_;
    mutable int snapshotDepth_ = 0;
    int batchDepth_ = 0;
    std::vector<Change> batchChanges_;
    std::vector<Change> unsaved_;  // made in memory, not yet in the file
    WriteAccess batchAccess_ = WriteAccess::Writable;
    std::unique_ptr<ProfileLock> batchLock_;
    ProblemReporter* reporter_ = nullptr;
    mutable std::vector<std::string> undelivered_;
    mutable bool readProblemReported_ = false;
};

}  // namespace tallyclock
