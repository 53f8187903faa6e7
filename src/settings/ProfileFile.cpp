// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace tallyclock {

namespace {

FileIdentity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A profile reached through a symbolic link is replaced at its target, so the
// link stays.
std::string resolvedTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto target = std::filesystem::canonical(path, ec);
        if (!ec)
            return target.string();
    }
    return path;
}

void ensureParentFolder(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

std::optional<FileContents> readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FileContents contents;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    contents.identity = identityOf(st);
    contents.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == contents.bytes.size())
            contents.bytes.resize(used + 4096);
        ssize_t n = ::read(fd, contents.bytes.data() + used, contents.bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(used);
    ::close(fd);
    return contents;
}

ProfileLock::ProfileLock(const std::string& profilePath) {
    std::string lockPath = resolvedTarget(profilePath) + ".lock";
    ensureParentFolder(lockPath);
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing releases the lock
}

std::optional<FileIdentity> replaceFileAtomically(const std::string& path, std::string_view bytes) {
    std::string target = resolvedTarget(path);
    ensureParentFolder(target);
    // Callers hold the profile lock, so one fixed name beside the file is
    // enough, and a writer killed half-way leaves nothing that piles up.
    std::string temp = target + ".new";
    mode_t mode = 0644;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    bool ok =
        writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    // Make the rename itself durable.
    auto parent = std::filesystem::path(target).parent_path();
    int dirFd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return identityOf(st);
}

}  // namespace tallyclock
