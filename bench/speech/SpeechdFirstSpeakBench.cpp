// SPDX-License-Identifier: GPL-3.0-or-later
// From a kind-4 voice alarm firing to its first sample reaching the sound
// output, against a private speech-dispatcher whose output is noted by a
// preloaded stamp library. "FreshProcess" speaks the first text of a new
// process the way the program does (engine registered, back end made on
// first use), so the speech-dispatcher and kanji-reading modules are loaded,
// the service connected and its voices listed inside the measured time;
// "RowStarted" is that first alarm from a row started the argument's seconds
// before it fires, which has the back end made meanwhile; "Warm" speaks
// again on a live engine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "RowStartedAlarm.h"
#include "speech/AsyncSpeechBackEnd.h"
#include "speech/SpeechBackEnds.h"
#include "speech/SpeechEngine.h"
#include "support/PrivateSpeechService.h"

extern char** environ;

namespace tallyclock {
namespace {

constexpr const char* kText = "残り 5分です";

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The private service, started once with the stamp library preloaded.
struct Service {
    PrivateService service;
    std::string stamps;
    bool running = false;

    Service() {
        char pattern[] = "/tmp/tallyclock-ao-stamp-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        stamps = std::string(pattern) + "/stamps";
        setenv("LD_PRELOAD", TALLYCLOCK_AO_STAMP_LIBRARY, 1);
        setenv("TALLYCLOCK_AO_STAMP", stamps.c_str(), 1);
        running = service.start();
        unsetenv("LD_PRELOAD");
        unsetenv("TALLYCLOCK_AO_STAMP");
        // The program's own route to the user's service.
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + service.socketPath()).c_str(), 1);
    }
    void clearStamps() const { std::ofstream(stamps, std::ios::trunc); }
    // The first stamp at or after `after`, waiting up to ten seconds; 0 if none.
    long long firstStampAfter(long long after) const {
        for (int i = 0; i < 10000; ++i) {
            std::ifstream in(stamps);
            long long at = 0;
            while (in >> at) {
                if (at >= after)
                    return at;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }
};

Service& service() {
    static Service* made = new Service;
    return *made;
}

SpeechSettings kind4() {
    SpeechSettings s;
    s.engineKind = kEngineSapi4;
    s.speedUnset = s.volumeUnset = s.pitchUnset = true;
    return s;
}

void registerAsTheProgramDoes(SpeechEngine& engine) {
    registerSpeechBackEnds(engine, [] { return std::chrono::seconds(1); });
    engine.setEngineKind(engine.create(kind4()));
}

void stopAndWait(SpeechEngine& engine) {
    engine.stop();
    if (auto* async = dynamic_cast<AsyncSpeechBackEnd*>(engine.backEnd(kEngineSapi4)))
        async->waitUntilIdle(std::chrono::seconds(2));
}

// The child: speaks once, at once or from a row started `rowSeconds` before
// the alarm, tells when it fired, and stops speaking when its standard input
// closes.
int speakOnce(int rowSeconds) {
    SpeechEngine engine;
    registerAsTheProgramDoes(engine);
    long long fired = 0;
    if (rowSeconds > 0) {
        bench::RowStartedAlarm row(engine, rowSeconds, kText);
        row.start();
        row.waitForAlarm();
        fired = monotonicNs();
        row.fire();
    } else {
        fired = monotonicNs();
        engine.speak(kText);
    }
    std::printf("%lld\n", fired);
    std::fflush(stdout);
    char ignored;
    while (read(0, &ignored, 1) > 0) {
    }
    stopAndWait(engine);
    engine.release();
    return 0;
}

// Each round a fresh process (speakOnce) whose first sample is timed.
void firstSpeakInFreshProcesses(benchmark::State& state, int rowSeconds) {
    Service& s = service();
    if (!s.running) {
        state.SkipWithError("speech-dispatcher could not be started");
        return;
    }
    for (auto _ : state) {
        s.clearStamps();
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        char exe[] = "/proc/self/exe";
        char flag[] = "--speak-once";
        std::string seconds = std::to_string(rowSeconds);
        char* argv[] = {exe, flag, seconds.data(), nullptr};
        pid_t child = -1;
        const int failed = posix_spawn(&child, exe, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        long long fired = 0;
        if (failed == 0) {
            FILE* answer = fdopen(fromChild[0], "r");
            if (!answer || std::fscanf(answer, "%lld", &fired) != 1)
                fired = 0;
            if (answer)
                std::fclose(answer);
        } else {
            close(fromChild[0]);
        }
        const long long sample = fired ? s.firstStampAfter(fired) : 0;
        close(toChild[1]);
        if (child > 0)
            waitpid(child, nullptr, 0);
        if (!sample) {
            state.SkipWithError("no sample reached the output");
            return;
        }
        state.SetIterationTime(static_cast<double>(sample - fired) / 1e9);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void BM_SpeechdFirstSpeakFreshProcess(benchmark::State& state) {
    firstSpeakInFreshProcesses(state, 0);
}
BENCHMARK(BM_SpeechdFirstSpeakFreshProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

void BM_SpeechdSpeakWarm(benchmark::State& state) {
    Service& s = service();
    if (!s.running) {
        state.SkipWithError("speech-dispatcher could not be started");
        return;
    }
    SpeechEngine engine;
    registerAsTheProgramDoes(engine);
    engine.speak(kText);
    if (!s.firstStampAfter(0)) {
        state.SkipWithError("no sample reached the output");
        return;
    }
    stopAndWait(engine);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.clearStamps();
        const long long fired = monotonicNs();
        engine.speak(kText);
        const long long sample = s.firstStampAfter(fired);
        if (!sample) {
            state.SkipWithError("no sample reached the output");
            return;
        }
        state.SetIterationTime(static_cast<double>(sample - fired) / 1e9);
        stopAndWait(engine);
    }
    engine.release();
}
void BM_SpeechdRowStartedFreshProcess(benchmark::State& state) {
    firstSpeakInFreshProcesses(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SpeechdRowStartedFreshProcess)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_SpeechdSpeakWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
}  // namespace tallyclock

int main(int argc, char** argv) {
    if (argc > 2 && std::string_view(argv[1]) == "--speak-once")
        return tallyclock::speakOnce(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
