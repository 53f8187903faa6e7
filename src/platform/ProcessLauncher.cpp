// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessLauncher.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// Turns a command line into words, resolves the first word to an executable file and starts it as
// a process the caller never has to reap. spawnDetached takes a word list such as splitCommandLine
// returns, resolves the program through findProgram, and prepares the argument array and
// descriptor limit before it forks twice. The middle process tells through its exit status whether
// the second fork worked, while the grandchild resets signals and descriptors and then becomes the
// program.
extern char** environ;

namespace tallyclock {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // S_ISREG is needed beside access, because a folder with search permission passes X_OK too.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word at all: a "" b gives three words, the second of them
    // empty.
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            word += '"';
            inWord = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;  // "" is an empty word
        } else if (isBlank(c) && !quoted) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word is built in it.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it; an unclosed quote also ends here, with the rest of the
    // text in its word.
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string findProgram(std::string_view word) {
    if (word.empty()) {
        return {};
    }
    if (word.find('/') != std::string_view::npos) {
        std::string path(word);
        return isExecutableFile(path) ? path : std::string();
    }
    const char* env = std::getenv("PATH");
    const std::string_view path = env != nullptr ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // With <= a trailing colon still yields its empty last entry: "/bin:" gives "/bin" and then
    // ".".
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string dir(path.substr(start, end - start));
        if (dir.empty()) {
            dir = ".";  // an empty entry is the current folder
        }
        std::string candidate = dir + "/" + std::string(word);
        if (isExecutableFile(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

namespace {

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// In the forked child that becomes the program: async-signal-safe calls only. The
// descriptor errorFd (close-on-exec) learns the errno of an exec that failed.
[[noreturn]] void becomeProgram(const std::string& program, char* const* argv, int errorFd,
                                int maxFd) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (null > 2) {
            ::close(null);
        }
    }
    // Only the error pipe stays open, as descriptor 3, until the exec closes it.
    if (errorFd != 3) {
        ::dup2(errorFd, 3);
    }
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    if (::close_range(4, ~0U, 0) != 0) {
        for (int fd = 4; fd < maxFd; ++fd) {
            ::close(fd);
        }
    }
    ::execve(program.c_str(), argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(3, &error, sizeof error);
    ::_exit(127);
}

// The highest descriptor a child may have to close, from the open-file limit.
int descriptorLimit() {
    int maxFd = 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        maxFd = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    }
    return maxFd;
}

// The middle child only forks again and leaves: the program is then init's
// child. With a status pipe it stays as the watcher that writes the
// program's exit status. Async-signal-safe calls only.
[[noreturn]] void runMiddleChild(const std::string& program, char* const* argv,
                                 const int errorPipe[2], const int statusPipe[2], bool watch,
                                 int maxFd) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        // Ignored signals would stay ignored across exec, and our own handlers
        // would answer in the watcher.
        ::sigaction(sig, &dfl, nullptr);
    }
    ::close(errorPipe[0]);
    if (!watch) {
        becomeProgram(program, argv, errorPipe[1], maxFd);
    }
    ::close(statusPipe[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(statusPipe[1]);
        becomeProgram(program, argv, errorPipe[1], maxFd);
    }
    if (child < 0) {
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(errorPipe[1], &error, sizeof error);
        ::_exit(1);
    }
    ::close(errorPipe[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    [[maybe_unused]] const ssize_t written = ::write(statusPipe[1], &code, sizeof code);
    ::_exit(0);
}

// Whether the program started: the middle child left cleanly and the exec
// sent no error through the pipe.
bool startedAfter(pid_t middle, int errorRead) {
    bool started = false;
    if (middle > 0) {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (started) {
        // Nothing arrives when the exec succeeded: the pipe closes with it.
        int error = 0;
        ssize_t got = 0;
        while ((got = ::read(errorRead, &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = got == 0;
    }
    return started;
}

// Starts the program detached; with statusFd, a watcher writes its exit status there.
bool spawn(const std::vector<std::string>& words, int* statusFd) {
    if (words.empty()) {
        return false;
    }
    const std::string program = findProgram(words.front());
    if (program.empty()) {
        return false;
    }
    // Everything the children use is made here: after fork only async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& w : words) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    const int maxFd = descriptorLimit();
    int errorPipe[2] = {-1, -1};
    int statusPipe[2] = {-1, -1};
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        return false;
    }
    if (statusFd != nullptr && ::pipe2(statusPipe, O_CLOEXEC) != 0) {
        closeFd(errorPipe[0]);
        closeFd(errorPipe[1]);
        return false;
    }

    const pid_t middle = ::fork();
    if (middle == 0) {
        runMiddleChild(program, argv.data(), errorPipe, statusPipe, statusFd != nullptr, maxFd);
    }
    closeFd(errorPipe[1]);
    closeFd(statusPipe[1]);
    const bool started = startedAfter(middle, errorPipe[0]);
    closeFd(errorPipe[0]);
    if (!started) {
        closeFd(statusPipe[0]);
        return false;
    }
    if (statusFd != nullptr) {
        ::fcntl(statusPipe[0], F_SETFL, ::fcntl(statusPipe[0], F_GETFL) | O_NONBLOCK);
        *statusFd = statusPipe[0];
    }
    return true;
}

// What the middle child of spawnDetached is given; it writes the result.
struct DetachedStart {
    const char* program;
    char* const* argv;
    const posix_spawn_file_actions_t* actions;
    const posix_spawnattr_t* attributes;
    int result;
};

// The middle child shares our memory and runs while we wait for it: it only
// starts the program (posix_spawn's own clone, no copy of our page tables)
// and ends, which makes the program init's child.
int startFromMiddle(void* data) {
    auto* start = static_cast<DetachedStart*>(data);
    pid_t program = 0;
    start->result = ::posix_spawn(&program, start->program, start->actions, start->attributes,
                                  start->argv, environ);
    ::_exit(0);
}

}  // namespace

bool spawnDetached(const std::vector<std::string>& words) {
    // Two forks of the whole program cost a command alarm several ms (and a
    // wait for a CPU each on a busy machine): the middle child and the
    // program are made as vfork makes them, each while its parent waits.
    if (words.empty())
        return false;
    const std::string program = findProgram(words.front());
    if (program.empty())
        return false;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
    ::posix_spawn_file_actions_adddup2(&actions, 0, 1);
    ::posix_spawn_file_actions_adddup2(&actions, 0, 2);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    DetachedStart start{program.c_str(), argv.data(), &actions, &attributes, -1};
    // No handler of ours may run in the middle child, which shares our memory.
    sigset_t kept;
    ::pthread_sigmask(SIG_SETMASK, &all, &kept);
    constexpr std::size_t kStackBytes = 64 * 1024;
    std::vector<char> stack(kStackBytes);
    const pid_t middle = ::clone(startFromMiddle, stack.data() + stack.size(),
                                 CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    ::pthread_sigmask(SIG_SETMASK, &kept, nullptr);
    bool started = false;
    if (middle > 0) {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        started = start.result == 0;
    }
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return started;
}

int spawnWatched(const std::vector<std::string>& words) {
    int fd = -1;
    return spawn(words, &fd) ? fd : -1;
}

}  // namespace tallyclock
