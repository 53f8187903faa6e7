// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tallyclock {

// Starts programs with spawnDetached on a thread of its own, in the order
// they were handed over, so that a burst of command alarms never holds up
// the caller: each start waits until its program has been executed.
class LaunchQueue {
  public:
    LaunchQueue();
    // Waits briefly for what is still queued; what is left then is dropped.
    ~LaunchQueue();
    LaunchQueue(const LaunchQueue&) = delete;
    LaunchQueue& operator=(const LaunchQueue&) = delete;

    // Called on the queue's thread with whether the program could be started.
    using Done = std::function<void(bool started)>;

    void launch(std::vector<std::string> words, Done done = {});
    // Blocks until everything handed over has been started or the time is
    // up (tests and benchmarks). True when it has.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

  private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace tallyclock
