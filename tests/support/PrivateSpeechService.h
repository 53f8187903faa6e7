// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Runs a speech-dispatcher child process that shares nothing with the user's own one. The
// constructor only lays out the temporary folder and its configuration; start() spawns the service
// against them and polls until the socket accepts a connection or the child exits. The destructor
// calls stop() before it deletes the folder, so the service is gone before its files are. The
// child's id in pid_ is the shared state: it is above zero from a successful spawn until the child
// has been reaped, and -1 otherwise.
extern char** environ;

namespace tallyclock {

// A private speech-dispatcher for the tests: its own socket, runtime and home
// directory in a temporary folder, the espeak-ng output module, and libao's
// null driver as the sound output, so no sound card is needed.
class PrivateService {
  public:
    // When mkdtemp fails, dir_ stays empty; start() then returns false and the destructor removes
    // nothing.
    PrivateService() {
        char pattern[] = "/tmp/tallyclock-speechd-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "conf" / "modules");
        std::filesystem::create_directories(dir_ / "conf" / "clients");
        std::filesystem::create_directories(dir_ / "run");
        std::filesystem::create_directories(dir_ / "log");
        std::filesystem::create_directories(dir_ / "home");
        std::ofstream(dir_ / "home" / ".libao") << "default_driver=null\n";
        // The folder becomes XDG_RUNTIME_DIR, which by convention must be accessible to its owner
        // alone.
        chmod((dir_ / "run").c_str(), 0700);
        std::ofstream(dir_ / "conf" / "speechd.conf")
            << "LogLevel 1\n"
            << "LogDir \"" << (dir_ / "log").string() << "\"\n"
            << "AudioOutputMethod \"libao\"\n"
            << "DefaultModule espeak-ng\n"
            << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n";
        // A failed copy, for instance where the system keeps no such file, is not an error here:
        // the constructor goes on without it.
        std::error_code ignored;
        std::filesystem::copy_file("/etc/speech-dispatcher/modules/espeak-ng.conf",
                                   dir_ / "conf" / "modules" / "espeak-ng.conf", ignored);
        socket_ = (dir_ / "run" / "speechd.sock").string();
    }
    ~PrivateService() {
        stop();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    // Starts the service and waits (a few seconds at most) for its socket.
    bool start() {
        if (dir_.empty())
            return false;
        std::string conf = (dir_ / "conf").string();
        std::string pid = (dir_ / "run" / "pid").string();
        std::string runtimeDir = "XDG_RUNTIME_DIR=" + (dir_ / "run").string();
        std::string home = "HOME=" + (dir_ / "home").string();
        // With -s the service stays in the foreground instead of detaching, so the spawned id
        // remains the one that waitpid and kill must use.
        std::vector<std::string> args = {
            "speech-dispatcher", "-s", "-t", "30", "-C", conf, "-S", socket_, "-P", pid};
        // The pointers lead into the strings of args, which must therefore be neither changed nor
        // moved until the spawn has returned.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        // Inherited entries of the two variables are left out before the private ones are added,
        // because with duplicates a lookup may find the old value first.
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("HOME=", 0) != 0)
                env.push_back(*e);
        }
        env.push_back(runtimeDir.data());
        env.push_back(home.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int failed =
            posix_spawnp(&pid_, "speech-dispatcher", &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            pid_ = -1;
            return false;
        }
        // Up to 200 rounds of 50 ms, about ten seconds. After a timeout pid_ stays set, so stop()
        // can still end the slow child.
        for (int i = 0; i < 200; ++i) {
            // A child that has already exited is reaped here, and clearing pid_ keeps stop() from
            // signalling an id the system may have given to another process.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            if (socketAnswers())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends the service: politely first, then for sure.
    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        // SIGTERM gets 40 rounds of 50 ms, about two seconds; after that SIGKILL cannot be
        // ignored, so the blocking waitpid will return.
        for (int i = 0; i < 40; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& socketPath() const { return socket_; }
    pid_t pid() const { return pid_; }

    // Whether anything accepts connections on the socket.
    bool socketAnswers() const {
        // The address starts zeroed and a path filling all of sun_path is refused, so the copied
        // path always ends in a null byte.
        sockaddr_un address{};
        if (socket_.size() >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        socket_.copy(address.sun_path, socket_.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool answers =
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return answers;
    }

  private:
    std::filesystem::path dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace tallyclock
