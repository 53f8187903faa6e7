// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of timing_bench.py: the smallest Qt program that does what a clock
// row's command alarm does. A precise single-shot QTimer armed for each next
// second of the wall clock starts `<stamp> <folder>/floor-<second>` there
// (the program the alarms run), for the given number of seconds, then ends.
//   second_aligned_floor <stamp> <folder> <seconds>
#include <spawn.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <string>

extern char** environ;

namespace {

std::int64_t wallMillis() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void stamp(const std::string& program, const std::string& path) {
    const char* argv[] = {program.c_str(), path.c_str(), nullptr};
    pid_t pid = 0;
    ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const std::string program = argv[1];
    const std::string folder = argv[2];
    int left = std::atoi(argv[3]);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    auto arm = [&timer] { timer.start(static_cast<int>(1000 - wallMillis() % 1000)); };
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        stamp(program, folder + "/floor-" + std::to_string(wallMillis() / 1000));
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (--left <= 0)
            QCoreApplication::quit();
        else
            arm();
    });
    arm();
    return QCoreApplication::exec();
}
