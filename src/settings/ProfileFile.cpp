// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFile.h"
#include "UiLanguage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tallyclock {

namespace {

// Reads, checks, locks and replaces the profile on disk through POSIX calls. Reading lets the
// system follow symbolic links, while locking, replacing and the access check first resolve them
// with profileTarget, so the lock file and the temporary file lie beside the real file. A writer
// has to hold a ProfileLock around replaceFileAtomically, because the temporary name is fixed.
// Failures come back as errno values, which fileErrorReason turns into text for the user.
FileIdentity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// One write may take only part of the bytes, so the view shrinks by what was taken until it is
// empty. On false, errno still holds the reason, and replaceFileAtomically reads it from there.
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

// Gives 0 also when the folder already exists or when path is a bare file name with no parent to
// create.
int ensureParentFolder(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    return ec.value();
}

std::string parentFolder(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Closes the descriptor on each return path of readProfileFile. A negative number is a failed open
// and is not closed; copies are forbidden because two owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

std::string profileTarget(const std::string& path) {
    std::filesystem::path current(path);
    std::error_code ec;
    // As many links as the system follows itself.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(current, ec); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
            break;
        // A relative link counts from the folder that holds the link, not from the working
        // directory: /a/x.ini pointing to y.ini continues at /a/y.ini.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.lexically_normal().string();
}

FileContents readProfileFile(const std::string& path) {
    FileContents contents;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // ENOENT keeps the kind at Missing, which allows a first write. With another errno, such
        // as EACCES on a folder, a file may well exist, so it must not pass for an empty one.
        if (errno != ENOENT) {
            contents.kind = FileContents::Kind::Unreadable;
            contents.error = errno;
        }
        return contents;
    }
    contents.identity = identityOf(st);
    if (!S_ISREG(st.st_mode)) {
        // Not even opened: opening a FIFO or a device can block or act.
        contents.kind = FileContents::Kind::NotRegular;
        contents.directory = S_ISDIR(st.st_mode);
        return contents;
    }
    // Without blocking, and looked at again once open: the name may have
    // been given to something else in between.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        contents.kind = FileContents::Kind::Unreadable;
        contents.error = errno;
        return contents;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        contents.kind = FileContents::Kind::NotRegular;
        contents.directory = S_ISDIR(st.st_mode);
        return contents;
    }
    // Taken from the open descriptor, so it describes the file that is read even if the name has
    // changed hands, and before reading, so that a later change shows as a different identity.
    contents.identity = identityOf(st);
    contents.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        // The size from fstat is only a first guess; the end is where read gives 0. A file of 100
        // bytes fills the buffer, which grows to 4196, the next read gives 0 and the buffer is cut
        // back to 100.
        if (used == contents.bytes.size())
            contents.bytes.resize(used + 4096);
        ssize_t n = ::read(fd.get(), contents.bytes.data() + used, contents.bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            contents.kind = FileContents::Kind::Unreadable;
            contents.error = errno;
            contents.bytes.clear();
            return contents;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(used);
    contents.kind = FileContents::Kind::Regular;
    return contents;
}

WriteAccess profileWriteAccess(const std::string& path) {
    const std::string target = profileTarget(path);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        // No file yet: only a read-only file system says no beforehand; any
        // other obstacle is a failed write.
        if (::access(parentFolder(target).c_str(), W_OK) != 0 && errno == EROFS)
            return WriteAccess::ReadOnly;
        return WriteAccess::Writable;
    }
    if (!S_ISREG(st.st_mode))
        return WriteAccess::NotRegular;
    // No write bit at all is a frozen file, for root as well.
    if ((st.st_mode & 0222) == 0)
        return WriteAccess::ReadOnly;
    // AT_EACCESS asks for the effective user, whose rights a real write uses. An errno not handled
    // below counts as writable, so the write itself meets the obstacle and reports it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EROFS)
            return WriteAccess::ReadOnly;
        if (errno == EACCES || errno == EPERM)
            return WriteAccess::Denied;
    }
    return WriteAccess::Writable;
}

ProfileLock::ProfileLock(const std::string& profilePath) {
    // The lock needs a file of its own: the rename gives the profile a new inode, and a lock on
    // the old one would not hold back a process that opens the new one.
    std::string lockPath = profileTarget(profilePath) + ".lock";
    ensureParentFolder(lockPath);
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // Waits until the other holder lets go, and waits again after a signal. On another failure the
    // descriptor is closed, so held() is false and error() gives the reason.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = errno;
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

WriteResult replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = profileTarget(path);
    if (int error = ensureParentFolder(target))
        return {std::nullopt, error};
    // Callers hold the profile lock, so one fixed name beside the file is
    // enough, and a writer killed half-way leaves nothing that piles up.
    const std::string temp = target + ".new";
    mode_t mode = 0644;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return {std::nullopt, EINVAL};
        // The new file takes over the permission bits of the old one; the mask drops the file type
        // bits that st_mode also carries.
        mode = old.st_mode & 07777;
    }

    // A newly created temporary file is private until fchmod gives it the final mode, after the
    // bytes are in. O_NOFOLLOW makes the open fail if a symbolic link has the name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {std::nullopt, errno};
    struct stat st;
    int error = 0;
    // The data must be on disk before the rename, or a crash could leave the profile's name on an
    // incomplete file. The fstat comes after the last write, so its size and time are those the
    // file keeps through the rename.
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 ||
        ::fstat(fd, &st) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return {std::nullopt, error};
    }
    // Make the rename itself durable.
    int dirFd = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the new file is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {identityOf(st), 0};
}

std::string fileErrorReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return uiText("Profile", "ディスクの空きが足りません");
        case EIO:
            return uiText("Profile", "入出力エラーが起きました");
        case EACCES:
        case EPERM:
            return uiText("Profile", "アクセスが許可されていません");
        case EROFS:
            return uiText("Profile", "読み取り専用の場所です");
        case ENOENT:
        case ENOTDIR:
            return uiText("Profile", "フォルダがありません");
        case EISDIR:
            return uiText("Profile", "ファイルの場所がフォルダです");
        case ELOOP:
            return uiText("Profile", "シンボリックリンクが循環しています");
        case ENAMETOOLONG:
            return uiText("Profile", "パスが長すぎます");
        default:
            return std::strerror(error);
    }
}

}  // namespace tallyclock
