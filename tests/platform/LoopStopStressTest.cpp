// SPDX-License-Identifier: GPL-3.0-or-later
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/GstPlayer.h"
#include "platform/GstRecordingSink.h"
#include "platform/SoundRecorder.h"

namespace {

using namespace std::chrono_literals;

void ignoreSamples(void*, const std::int16_t*, std::size_t) {}
void ignoreEvent(void*, unsigned, int) {}

// A run by hand can be longer or shaped otherwise: TALLYCLOCK_STRESS_SECONDS,
// TALLYCLOCK_STRESS_TONE_SAMPLES, TALLYCLOCK_STRESS_MAX_DELAY_US.
long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atol(value) : fallback;
}

// Aborts the process when the calls it watches stop coming back, after a
// backtrace of every thread, so a deadlock fails the test instead of wedging it.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void tick() { ++ticks_; }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        unsigned seen = ticks_;
        while (!wake_.wait_for(lock, limit_, [this] { return done_; })) {
            if (ticks_ == seen) {
                std::fprintf(stderr, "hang: no call returned in %llds\n",
                             static_cast<long long>(limit_.count()));
                const std::string gdb = "gdb -p " + std::to_string(getpid()) +
                                        " -batch -ex 'thread apply all bt' >&2 2>/dev/null";
                [[maybe_unused]] const int ignored = std::system(gdb.c_str());
                std::abort();
            }
            seen = ticks_;
        }
    }

    std::chrono::seconds limit_;
    std::atomic<unsigned> ticks_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// A short looping tone stopped or replaced at random moments, through a sink
// that plays in real time and one that does not: stopping must never wait on
// the loop's next round. A hang fails through the watchdog.
TEST(LoopStopStress, StopAndReplaceAtAnyMomentOfALoopNeverHang) {
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    // The test's own runtime folder when it runs sealed.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = std::string(runtime != nullptr ? runtime : "/tmp") + "/loop-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/tick.wav";
    // A tenth of a second: the next round was being linked within the first
    // milliseconds of each, where the stops below mostly land.
    std::vector<std::int16_t> samples(
        static_cast<std::size_t>(setting("TALLYCLOCK_STRESS_TONE_SAMPLES", 1600)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) / 4));
    }
    ASSERT_TRUE(tallyclock::writeWavFile(path, samples, 16000));

    for (const int realtime : {0, 1}) {
        TallyclockSoundPlayer* player = tallyclock::gst::createPlayer(
            tallyclock::gst::createRecordingSink(realtime, 16000, ignoreSamples, nullptr, nullptr),
            ignoreEvent, nullptr);
        ASSERT_NE(player, nullptr);
        Watchdog watchdog(10s);
        std::mt19937 random(static_cast<unsigned>(realtime) + 7);
        std::uniform_int_distribution<long> delayUs(
            0, setting("TALLYCLOCK_STRESS_MAX_DELAY_US", 3000));
        unsigned rounds = 0;
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::seconds(setting("TALLYCLOCK_STRESS_SECONDS", 4)) / 2;
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_EQ(tallyclock::gst::play(player, path.c_str(), 1, ++rounds), 1);
            watchdog.tick();
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            // Every other round a second sound replaces the first, else a plain stop.
            if (rounds % 2 == 0) {
                tallyclock::gst::play(player, path.c_str(), 1, ++rounds);
                watchdog.tick();
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            }
            tallyclock::gst::stop(player);
            watchdog.tick();
        }
        std::fprintf(stderr, "realtime %d: %u sounds started and ended\n", realtime, rounds);
        tallyclock::gst::destroyPlayer(player);
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

}  // namespace
