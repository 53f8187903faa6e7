// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

// What tells one version of a file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::time_t mtimeSeconds = 0;
    long mtimeNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; nothing when there is no such file.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// Reads the whole file with the identity of what was read; nothing when the
// file cannot be opened.
struct FileContents {
    std::string bytes;
    FileIdentity identity;
};
std::optional<FileContents> readWholeFile(const std::string& path);

// Serialises read-modify-write cycles between processes: an exclusive
// advisory lock on a file beside the profile, held while the object lives.
class ProfileLock {
  public:
    explicit ProfileLock(const std::string& profilePath);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Writes bytes to a file beside path, flushes it and renames it over path, so
// the file at path is always either the old or the new one. Creates missing
// parent folders. Returns the identity of the new file, nothing on failure
// (and then path is untouched).
std::optional<FileIdentity> replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tallyclock
