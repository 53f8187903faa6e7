// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ProcessLauncher.h"

namespace fs = std::filesystem;
using tallyclock::findProgram;
using tallyclock::spawnDetached;
using tallyclock::spawnWatched;
using tallyclock::splitCommandLine;
using Words = std::vector<std::string>;

namespace {

// Checks how a command line is split into words and how those words become a detached process. A
// table of cases covers the splitter alone; the Launch fixture sends lines through splitter and
// launcher together. A detached child cannot be waited for, so those tests judge it by the files
// it leaves, polling until a deadline.
struct SplitCase {
    // Becomes part of the test's name, so it must be unique and hold no blanks or punctuation.
    const char* name;
    const char* text;
    Words words;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, Words) {
    EXPECT_EQ(splitCommandLine(GetParam().text), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(
        SplitCase{"Plain", "prog a b", {"prog", "a", "b"}},
        SplitCase{"RunsOfBlanks", "  prog \t a   b  ", {"prog", "a", "b"}},
        SplitCase{"QuotesGroup", "prog \"a b\" c", {"prog", "a b", "c"}},
        SplitCase{"QuotesInsideAWord", "prog x\"a b\"y", {"prog", "xa by"}},
        SplitCase{"EmptyQuotesAreAWord", "prog \"\" b", {"prog", "", "b"}},
        SplitCase{"BackslashKeepsQuote", "echo \\\"hi there\\\"", {"echo", "\"hi", "there\""}},
        SplitCase{
            "BackslashQuoteInsideQuotes", "echo \"say \\\"x\\\" now\"", {"echo", "say \"x\" now"}},
        SplitCase{"OtherBackslashesStay", "type C:\\dir\\f.txt", {"type", "C:\\dir\\f.txt"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "prog \"a b", {"prog", "a b"}},
        SplitCase{"ShellSignsAreWords", "echo hi > out.txt", {"echo", "hi", ">", "out.txt"}},
        SplitCase{"OnlyBlanks", "   ", {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Each test runs in a folder of its own, the working directory the children inherit.
class Launch : public ::testing::Test {
  protected:
    void SetUp() override {
        oldCwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("tallyclock-launch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Step out before deleting: a process whose working directory is gone could not read
        // current_path() in the next SetUp.
        fs::current_path(oldCwd_);
        fs::remove_all(dir_);
    }

    // Waits for a file that a detached child makes; children write to a temporary name
    // and rename, so a file that is there is complete.
    static bool waitForFile(const fs::path& path, int deadlineMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (!fs::exists(path)) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeScript(const fs::path& path, const std::string& body) {
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the script is complete
        // and no longer open for writing when it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // A command alarm's way: the line split into words, started detached.
    static void run(const std::string& line) { spawnDetached(splitCommandLine(line)); }

    fs::path oldCwd_;
    fs::path dir_;
};

TEST_F(Launch, CommandWithSpacesRunsAChildThatWritesAFile) {
    run("touch \"made by alarm.txt\"");
    EXPECT_TRUE(waitForFile(dir_ / "made by alarm.txt"));
}

TEST_F(Launch, CommandTextIsNeverGivenToAShell) {
    run("echo hi > out.txt");
    run("touch $HOME");
    // A shell run on purpose shows the words it was given: the redirection was a word.
    run("sh -c \"echo \\\"$*\\\" > args.tmp; mv args.tmp args.txt\" sh hi > out.txt");
    ASSERT_TRUE(waitForFile(dir_ / "args.txt"));
    EXPECT_EQ(read(dir_ / "args.txt"), "hi > out.txt\n");
    ASSERT_TRUE(waitForFile(dir_ / "$HOME"));
    EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
}

TEST_F(Launch, ChildGetsNullStandardStreamsNoOtherDescriptorsOurFolderAndEnvironment) {
    const int leaked = ::open("/dev/zero", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(leaked, 3);
    ::setenv("TALLYCLOCK_LAUNCH_PROBE", "probe value", 1);
    // $$ stays the outer shell's pid inside the parentheses, so ls lists that shell's descriptors
    // and not its own. The redirection to probe.tmp applies to the subshell alone, which leaves
    // the outer shell's descriptor 1 as the launcher set it.
    run("sh -c \"(ls /proc/$$/fd; readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2; pwd;"
        " echo $TALLYCLOCK_LAUNCH_PROBE) > probe.tmp; mv probe.tmp probe.txt\"");
    ::close(leaked);
    ::unsetenv("TALLYCLOCK_LAUNCH_PROBE");
    ASSERT_TRUE(waitForFile(dir_ / "probe.txt"));
    EXPECT_EQ(read(dir_ / "probe.txt"), "0\n1\n2\n/dev/null\n/dev/null\n/dev/null\n" +
                                            fs::canonical(dir_).string() + "\nprobe value\n");
}

// What we ignore or block is not handed on, the program is in a session of its own, and
// its parent is not us (the middle step that started it has ended).
TEST_F(Launch, ProgramHasDefaultSignalsItsOwnSessionAndAnotherParent) {
    struct sigaction ignore {};
    struct sigaction oldInt {};
    struct sigaction oldPipe {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    sigset_t usr1;
    sigset_t oldMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
    run("sh -c \"(grep -E '^(SigBlk|SigIgn)' /proc/$$/status; cut -d' ' -f4,6 /proc/$$/stat)"
        " > probe.tmp; mv probe.tmp probe.txt\"");
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ASSERT_TRUE(waitForFile(dir_ / "probe.txt"));
    std::istringstream probe(read(dir_ / "probe.txt"));
    std::string blocked, ignored;
    long parent = 0, session = 0;
    probe >> blocked >> blocked >> ignored >> ignored >> parent >> session;
    EXPECT_EQ(blocked, "0000000000000000");
    // Signals 32 and 33 are the C library's own: posix_spawn starts every program with
    // them ignored, and the library sets its handlers itself where it uses them.
    const unsigned long long libraryOwn = 3ULL << 31;
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & ~libraryOwn, 0U) << ignored;
    EXPECT_NE(parent, static_cast<long>(::getpid()));
    EXPECT_GT(parent, 0);
    EXPECT_NE(session, static_cast<long>(::getsid(0)));
}

TEST_F(Launch, ManyLaunchesLeaveNoChildAndNoZombie) {
    for (int i = 0; i < 200; ++i) {
        run("true " + std::to_string(i));
    }
    // Every process we forked has been reaped already; the programs belong to init.
    errno = 0;
    // With WNOHANG a child that is still running would give 0. Only -1 with ECHILD says that there
    // is no child at all, running or zombie.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // Linux lists children under the thread that created them, so every thread's list is read.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        EXPECT_EQ(read(task.path() / "children"), "");
    }
}

TEST_F(Launch, MissingProgramIsSilent) {
    EXPECT_EQ(findProgram("tallyclock-no-such-program"), "");
    EXPECT_EQ(findProgram("/no/such/dir/prog"), "");
    EXPECT_FALSE(spawnDetached({"tallyclock-no-such-program", "x"}));
    EXPECT_FALSE(spawnDetached({}));
    run("tallyclock-no-such-program arg");
    run("/no/such/dir/prog arg");
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

// A file that is executable but no program (no "#!" line) fails at exec: told, not
// lost in the detached child.
TEST_F(Launch, ProgramThatCannotBeExecutedIsAFailure) {
    std::ofstream(dir_ / "notes.txt") << "just text\n";
    fs::permissions(dir_ / "notes.txt", fs::perms::owner_all);
    EXPECT_FALSE(spawnDetached({(dir_ / "notes.txt").string()}));
    EXPECT_EQ(spawnWatched({(dir_ / "notes.txt").string()}), -1);
    EXPECT_EQ(spawnWatched({"tallyclock-no-such-program"}), -1);
}

// The watcher reports how the program ended, and is nobody's zombie.
TEST_F(Launch, WatchedProgramReportsItsExitStatus) {
    const std::pair<const char*, int> cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM}};
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        const int fd = spawnWatched({"sh", "-c", body});
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        int code = -1;
        EXPECT_EQ(::read(fd, &code, sizeof code), static_cast<ssize_t>(sizeof code));
        EXPECT_EQ(code, expected);
        ::close(fd);
    }
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Launch, ProgramsAreFoundAlongPath) {
    writeScript(dir_ / "bin" / "tallyclock-probe", "touch found.txt");
    writeScript(dir_ / "here-probe", "true");
    std::ofstream(dir_ / "bin" / "not-executable") << "x";
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH");
    // The empty entry is the working directory.
    ::setenv("PATH", ((dir_ / "bin").string() + "::/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(findProgram("tallyclock-probe"), (dir_ / "bin" / "tallyclock-probe").string());
    EXPECT_EQ(findProgram("here-probe"), "./here-probe");
    EXPECT_EQ(findProgram("not-executable"), "");
    // /usr/bin stands before /bin in the PATH above, and the first match wins.
    EXPECT_EQ(findProgram("sh"), "/usr/bin/sh");
    // Started while PATH still names bin. The script's touch runs in the inherited working
    // directory, so found.txt lands in dir_ and not beside the script.
    run("tallyclock-probe with arguments");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(waitForFile(dir_ / "found.txt"));
}

}  // namespace
