// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

// A D-Bus daemon of the test's own, so that tests never reach the user's
// session or the machine's system bus. Its configuration allows everything
// and names no service folders: nothing is activated behind the test's back,
// so a service a test does not start is really absent.
//
//   PrivateBus bus;                                   // a private session bus
//   PrivateBus system(PrivateBus::Kind::System);      // a private system bus
//
// The constructor exports the address (DBUS_SESSION_BUS_ADDRESS or
// DBUS_SYSTEM_BUS_ADDRESS) before anything connects, so the test process and
// every process it starts use that bus. ok() says whether the daemon runs.
class PrivateBus {
  public:
    enum class Kind { Session, System };

    explicit PrivateBus(Kind kind = Kind::Session) : kind_(kind) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-bus-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir_ = pattern;
        const std::string config = dir_ + "/bus.conf";
        {
            std::ofstream out(config);
            out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                << "  <type>" << (kind_ == Kind::Session ? "session" : "system") << "</type>\n"
                << "  <listen>unix:dir=" << dir_
                << "</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow user=\"*\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow receive_sender=\"*\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n";
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // Its warnings (such as not raising the descriptor limit) are no test's concern.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string configArg = "--config-file=" + config;
        const std::string addressArg = "--print-address=" + std::to_string(pipeFds[1]);
        char* argv[] = {const_cast<char*>("dbus-daemon"),      const_cast<char*>(configArg.c_str()),
                        const_cast<char*>("--nofork"),         const_cast<char*>("--nopidfile"),
                        const_cast<char*>(addressArg.c_str()), nullptr};
        const int spawned = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(pipeFds[0]);
            return;
        }
        char buffer[512];
        std::string line;
        while (line.find('\n') == std::string::npos) {
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(pipeFds[0]);
        if (const auto end = line.find('\n'); end != std::string::npos)
            address_ = line.substr(0, end);
        if (!address_.empty())
            ::setenv(variable(), address_.c_str(), 1);
    }

    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (!address_.empty())
            ::unsetenv(variable());
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    const char* variable() const {
        return kind_ == Kind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
    }

  private:
    Kind kind_;
    std::string dir_;
    std::string address_;
    pid_t pid_ = -1;
};
