// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string_view>

#include "speech/SpeechBackEnd.h"

namespace tallyclock {

// A back end that is built, spoken to and purged on a thread of its own, so
// that the caller never waits on a speech service: speaking and purging only
// leave a request and return. Nothing is built, and no thread runs, before
// the first text or whenSettled: a program that never speaks never loads
// its speech engine. A service that stops answering costs the texts
// it should speak, never the caller's thread, and destroying the back end
// waits for the thread only briefly.
//
// Until the inner back end is ready the newest text waits (a later text or a
// purge replaces it) and is spoken once it is ready, unless by then it is
// older than its limit. A text spoken while another is still waiting to be
// spoken replaces it: each text cuts off the one before.
class AsyncSpeechBackEnd final : public SpeechBackEnd {
  public:
    using Make = std::function<std::unique_ptr<SpeechBackEnd>()>;
    using Clock = std::chrono::steady_clock;

    // lateLimit gives, when a text is handed over, how long it may wait.
    AsyncSpeechBackEnd(Make make, std::function<Clock::duration()> lateLimit);
    ~AsyncSpeechBackEnd() override;

    std::int32_t speak(std::string_view text) override;
    std::int32_t purge() override;
    // The inner back end could not be made: it will never speak.
    bool failed() const override;
    // Starts making the inner back end if nothing asked for it yet.
    void prepare() override;

    // Whether the inner back end has been made (or failed).
    bool settled() const;
    // Has the inner back end made now if nothing asked for it yet; the
    // future is ready once it is made or has failed.
    std::shared_future<void> whenSettled();
    // Blocks until the requests left so far have been carried out or the
    // time is up (tests and benchmarks). True when they have; before any
    // request there is nothing to carry out.
    bool waitUntilIdle(Clock::duration timeout) const;
    // The inner back end once it is ready, else null. It is only ever
    // touched on the worker thread apart from reading what never changes
    // after it was made.
    const SpeechBackEnd* ready() const;

  private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, Make make);
    // Called with the lock held.
    void startLocked();

    std::shared_ptr<Shared> shared_;
    Make make_;
    std::function<Clock::duration()> lateLimit_;
};

}  // namespace tallyclock
