// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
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

bool spawnDetached(const std::vector<std::string>& words) {
    if (words.empty()) {
        return false;
    }
    const std::string program = findProgram(words.front());
    if (program.empty()) {
        return false;
    }
    // Everything the children use is made here: after fork only async-signal-safe calls.
    std::vector<char*> argv;
    // The pointers refer to the strings in words, and argv[0] stays the word as given, not the
    // path found for it.
    argv.reserve(words.size() + 1);
    for (const std::string& w : words) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    int maxFd = 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        maxFd = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    }

    const pid_t middle = ::fork();
    if (middle < 0) {
        return false;
    }
    if (middle == 0) {
        // The middle child only forks again and leaves: the program is then init's child.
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
            ::sigaction(sig, &dfl, nullptr);  // ignored signals would stay ignored across exec
        }
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // If descriptor 0, 1 or 2 was closed before, open may have returned that number, and
            // closing it would undo the redirection.
            if (null > 2) {
                ::close(null);
            }
        }
        // Where close_range fails, descriptors are closed one by one up to the limit read before
        // the fork.
        if (::close_range(3, ~0U, 0) != 0) {
            for (int fd = 3; fd < maxFd; ++fd) {
                ::close(fd);
            }
        }
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    // Only the short-lived middle process is waited for, so a failing execve (exit code 127) is
    // not seen here.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tallyclock
