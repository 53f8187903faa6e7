// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LaunchQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/ProcessLauncher.h"

namespace tallyclock {

namespace {

// Runs program starts one after another on a single detached worker thread. launch puts a job into
// Shared under its lock and wakes work, which takes jobs from the front and calls spawnDetached.
// The worker holds its own shared_ptr to Shared, so this state outlives the LaunchQueue while a
// start is still under way.
constexpr auto kDrainWait = std::chrono::milliseconds(500);

}  // namespace

struct LaunchQueue::Shared {
    std::mutex lock;
    std::condition_variable changed;
    struct Job {
        std::vector<std::string> words;
        Done done;
    };
    std::deque<Job> waiting;
    bool running = false;  // the worker thread exists
    bool busy = false;
    bool stopping = false;
};

LaunchQueue::LaunchQueue() : shared_(std::make_shared<Shared>()) {}

LaunchQueue::~LaunchQueue() {
    std::unique_lock<std::mutex> hold(shared_->lock);
    // Returns at once when idle, else after 500 ms at the latest. A start still running then goes
    // on, and the worker sees stopping afterwards.
    shared_->changed.wait_for(hold, kDrainWait,
                              [this] { return shared_->waiting.empty() && !shared_->busy; });
    shared_->waiting.clear();
    shared_->stopping = true;
    shared_->changed.notify_all();
}

void LaunchQueue::launch(std::vector<std::string> words, Done done) {
    if (words.empty()) {
        if (done)
            done(false);
        return;
    }
    std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->waiting.push_back({std::move(words), std::move(done)});
    if (!shared_->running) {
        // Made on first use: a program without command alarms never starts it.
        shared_->running = true;
        std::thread([shared = shared_] { work(shared); }).detach();
    }
    // The worker and waitUntilIdle wait on the same condition variable: notify_one could wake just
    // an idle waiter and leave the job lying.
    shared_->changed.notify_all();
}

bool LaunchQueue::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(shared_->lock);
    return shared_->changed.wait_for(hold, timeout,
                                     [this] { return shared_->waiting.empty() && !shared_->busy; });
}

void LaunchQueue::work(const std::shared_ptr<Shared>& shared) {
    std::unique_lock<std::mutex> hold(shared->lock);
    for (;;) {
        shared->changed.wait(hold, [&] { return shared->stopping || !shared->waiting.empty(); });
        if (shared->stopping)
            return;
        Shared::Job job = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        // Set before the lock is released: once the last job is taken, waiting is empty and
        // waitUntilIdle would report idle during its start.
        shared->busy = true;
        // Unlocked so that launch need not wait for a start and done may itself call launch.
        hold.unlock();
        const bool started = spawnDetached(job.words);
        if (job.done)
            job.done(started);
        hold.lock();
        shared->busy = false;
        shared->changed.notify_all();
    }
}

}  // namespace tallyclock
