// SPDX-License-Identifier: GPL-3.0-or-later
// The profile is never damaged: only regular files are read and replaced,
// read-only files stay as they are, and failed writes are told.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

using namespace tallyclock;

namespace {

struct RecordingReporter : ProblemReporter {
    std::vector<std::string> lines;
    void reportProblem(const std::string& line) override { lines.push_back(line); }
};

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Runs body in a child process that gives up after five seconds (a read
// that blocks) and returns its exit status: 0 when body returned true.
int inChild(const std::function<bool()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

bool becomeNobody() {
    const uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
           ::setresuid(nobody, nobody, nobody) == 0;
}

}  // namespace

// Devices, FIFOs, sockets and folders in the profile's place, also behind a
// symbolic link: read as empty at once, never replaced, no files beside them.
TEST(ProfileSafety, OnlyRegularFilesAreReadOrReplaced) {
    struct Kind {
        const char* name;
        std::function<bool(const std::string&)> make;
        bool reported;
    };
    const Kind kinds[] = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, false},
        {"socket",
         [](const std::string& p) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             p.copy(address.sun_path, sizeof address.sun_path - 1);
             return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         },
         false},
        {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, true},
        {"device",
         [](const std::string& p) {
             // A private null device: the system's /dev is never touched.
             return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         false},
    };
    for (const Kind& kind : kinds) {
        for (bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (throughLink ? " through a link" : ""));
            TempProfile profile;
            const std::string node = profile.dir() + "/node";
            if (!kind.make(node)) {
                if (std::string(kind.name) == "device") {
                    std::printf("device node skipped: mknod needs root (%s)\n",
                                std::strerror(errno));
                    continue;
                }
                FAIL() << "cannot make the node";
            }
            std::string path = node;
            if (throughLink) {
                path = profile.dir() + "/tallyclock.ini";
                ::symlink(node.c_str(), path.c_str());
            }
            const struct stat before = statOf(node);
            int status = inChild([&] {
                RecordingReporter reporter;
                SettingsStore store(path);
                store.setProblemReporter(&reporter);
                bool ok = store.readInt("Int", "200", 100, 600000) == 200;
                store.writeInt("Int", 300);
                // Kept in memory for the session.
                ok = ok && store.readInt("Int", "200", 100, 600000) == 300;
                return ok && reporter.lines.size() == (kind.reported ? 1u : 0u);
            });
            EXPECT_EQ(status, 0);
            const struct stat after = statOf(node);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (throughLink) {
                EXPECT_TRUE(std::filesystem::is_symlink(path));
            }
            EXPECT_FALSE(std::filesystem::exists(node + ".new"));
            EXPECT_FALSE(std::filesystem::exists(node + ".lock"));
        }
    }
}

TEST(ProfileSafety, DanglingLinkCreatesItsTarget) {
    TempProfile profile;
    const std::string target = profile.dir() + "/kept/tallyclock.ini";
    const std::string link = profile.dir() + "/link.ini";
    std::filesystem::create_symlink(target, link);
    SettingsStore store(link);
    store.writeInt("A", 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    EXPECT_EQ(store.readInt("A", "0", 0, 9), 1);
}

// A file without any write bit is frozen, for root as well: it keeps its
// inode and bytes, nothing is said, and the session keeps what was set.
TEST(ProfileSafety, WriteProtectedProfileIsNotReplaced) {
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    ::chmod(profile.path().c_str(), 0444);
    const struct stat before = statOf(profile.path());
    RecordingReporter reporter;
    SettingsStore store(profile.path());
    store.setProblemReporter(&reporter);
    store.writeInt("Int", 500);
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 500);
    EXPECT_EQ(statOf(profile.path()).st_ino, before.st_ino);
    EXPECT_EQ(statOf(profile.path()).st_mode, before.st_mode);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
    EXPECT_TRUE(reporter.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(profile.path() + ".lock"));
    // Made writable again, the next write stores what the session set.
    ::chmod(profile.path().c_str(), 0644);
    store.writeInt("Top", 1);
    EXPECT_EQ(profile.read(), "[Default]\nInt=500\nTop=1\n");
}

// Another user's file, in a folder anyone may write: the folder alone does not
// decide, and the change that stays in memory is told, not taken as kept.
TEST(ProfileSafety, ProfileTheUserMayNotWriteIsToldAndNotReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the store as the user nobody";
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    ::chmod(profile.dir().c_str(), 0777);
    ::chmod(profile.path().c_str(), 0644);
    const struct stat before = statOf(profile.path());
    int status = inChild([&] {
        if (!becomeNobody())
            return false;
        RecordingReporter reporter;
        SettingsStore store(profile.path());
        store.setProblemReporter(&reporter);
        store.writeInt("Int", 500);
        store.writeInt("Top", 1);
        return store.readInt("Int", "200", 100, 600000) == 500 && reporter.lines.size() == 2 &&
               reporter.lines[0].starts_with("設定を保存できませんでした。 " + profile.path());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(statOf(profile.path()).st_ino, before.st_ino);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
    EXPECT_FALSE(std::filesystem::exists(profile.path() + ".new"));
}

TEST(ProfileSafety, ProfileOnReadOnlyMountIsNotReplaced) {
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    // In a mount namespace of its own, so nothing outside sees the mount.
    int status = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(profile.dir().c_str(), profile.dir().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, profile.dir().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            ::_exit(77);
        RecordingReporter reporter;
        SettingsStore store(profile.path());
        store.setProblemReporter(&reporter);
        store.writeInt("Int", 500);
        return store.readInt("Int", "200", 100, 600000) == 500 && reporter.lines.empty();
    });
    if (status == 77)
        GTEST_SKIP() << "cannot make a read-only mount here (needs root and mount rights)";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
}

// A write that fails (here: the file size limit) changes nothing on disk,
// leaves no temporary, is reported with the path and the reason, and is kept
// in memory until a later write succeeds.
TEST(ProfileSafety, FailedWriteIsToldAndStoredLater) {
    TempProfile profile;
    const std::string old = "[Default]\nInt=300\n";
    profile.write(old);
    RecordingReporter reporter;
    SettingsStore store(profile.path());
    store.setProblemReporter(&reporter);

    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store.writeText("Name0", "お茶の時間です");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(profile.read(), old);
    EXPECT_FALSE(std::filesystem::exists(profile.path() + ".new"));
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].rfind("設定を保存できませんでした。 " + profile.path() + ": ", 0),
              0u)
        << reporter.lines[0];
    EXPECT_EQ(store.readText("Name0", "", 64), "お茶の時間です");

    store.writeInt("Int", 400);
    EXPECT_EQ(profile.read(), "[Default]\nInt=400\nName0=お茶の時間です\n");
    EXPECT_EQ(reporter.lines.size(), 1u);
}

TEST(ProfileSafety, LockThatCannotBeTakenIsTold) {
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    std::filesystem::create_directory(profile.path() + ".lock");
    RecordingReporter reporter;
    SettingsStore store(profile.path());
    store.setProblemReporter(&reporter);
    store.writeInt("Int", 500);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_NE(reporter.lines[0].find("ロックを取得できません"), std::string::npos);
}

// Found at start-up, before anyone listens: told once when the reporter
// comes; the program runs on defaults and never writes the file.
TEST(ProfileSafety, UnreadableProfileIsToldOnceAndNeverWritten) {
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    ::chmod(profile.path().c_str(), 0200);
    ::chmod(profile.dir().c_str(), 0755);
    int status = inChild([&] {
        // root reads every file: read as nobody then.
        if (::geteuid() == 0 && !becomeNobody())
            return false;
        RecordingReporter reporter;
        SettingsStore store(profile.path());
        bool ok = store.readInt("Int", "200", 100, 600000) == 200;
        store.setProblemReporter(&reporter);
        store.writeInt("Int", 500);
        ok = ok && store.readInt("Int", "200", 100, 600000) == 500;
        return ok && reporter.lines.size() == 1 &&
               reporter.lines[0].rfind("設定を読み込めませんでした。 " + profile.path(), 0) == 0;
    });
    ::chmod(profile.path().c_str(), 0644);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
}
