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

// The identity of the file at path (through symbolic links); nothing when
// there is no such file or it cannot be reached.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// The path a profile is written at: the end of its chain of symbolic links
// (also when that end does not exist yet), so the links stay.
std::string profileTarget(const std::string& path);

// Only a regular file is ever read or replaced: a device, a FIFO, a socket or
// a directory in the profile's place reads as empty without blocking.
struct FileContents {
    enum class Kind {
        Missing,     // no such file: reads as empty, the first write creates it
        Regular,     // bytes holds the whole file
        NotRegular,  // device, FIFO, socket or directory
        Unreadable,  // present but not readable (error tells why)
    };
    Kind kind = Kind::Missing;
    std::string bytes;
    FileIdentity identity;
    bool directory = false;
    int error = 0;
};
FileContents readProfileFile(const std::string& path);

// Whether a write may replace the profile. Read-only is the user's choice
// (no write permission bit at all, a file the user may not write, or a
// read-only file system) and is respected without a word; so is a profile
// that is not a regular file.
// ReadOnly: the file has no write bit at all (chmod a-w) or lies on a
// read-only file system, the user's way of freezing it. Denied: it may be
// written, only not by this user (another user's file): a failure to tell.
enum class WriteAccess { Writable, ReadOnly, NotRegular, Denied };
WriteAccess profileWriteAccess(const std::string& path);

// Serialises read-modify-write cycles between processes: an exclusive
// advisory lock on a file beside the profile, held while the object lives.
class ProfileLock {
  public:
    explicit ProfileLock(const std::string& profilePath);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

// Writes bytes to a file beside path's target, flushes it and renames it
// over the target, so the file is always either the old or the new one.
// Creates missing parent folders. Gives the identity of the new file, or the
// errno of the failure (and then the file is untouched).
struct WriteResult {
    std::optional<FileIdentity> identity;
    int error = 0;
};
WriteResult replaceFileAtomically(const std::string& path, std::string_view bytes);

// A short Japanese reason for an errno, for the messages about the profile.
std::string fileErrorReason(int error);

}  // namespace tallyclock
