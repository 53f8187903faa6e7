// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/AsyncSpeechBackEnd.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace tallyclock {

namespace {

// How long destruction waits for the worker before leaving it behind.
constexpr auto kJoinWait = std::chrono::milliseconds(100);

}  // namespace

// Lets callers leave speech requests that one detached worker carries out. The object and the
// worker meet in this state, guarded by the lock and owned by both through shared_ptr, so a worker
// left behind at destruction still has valid memory. A request goes into a single text slot or the
// purge flag, and a notify wakes the worker. startLocked launches run, which builds the engine,
// calls settle and then serves requests until told to stop.
struct AsyncSpeechBackEnd::Shared {
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    bool stopping = false;
    // Set at the first attempt to launch the worker and not cleared, so there is no second
    // attempt.
    bool started = false;
    bool settled = false;
    bool failed = false;
    // Set when no worker will touch the engine any more; the destructor waits for it.
    bool finished = false;
    // True while the worker calls the engine without the lock.
    bool busy = false;
    bool purgeWanted = false;
    struct Text {
        std::string text;
        Clock::time_point deadline;
    };
    std::optional<Text> waiting;
    std::unique_ptr<SpeechBackEnd> inner;
    // Must be declared before whenSettled, whose initializer takes the future from it.
    std::promise<void> settledPromise;
    std::shared_future<void> whenSettled = settledPromise.get_future().share();

    // While the engine is being built this is false, even with no request left.
    bool idle() const { return (!started || settled) && !busy && !purgeWanted && !waiting; }

    // Called with the lock held.
    void settle(std::unique_ptr<SpeechBackEnd> made) {
        settled = true;
        failed = !made;
        inner = std::move(made);
        if (!inner)
            waiting.reset();
        // A promise can be set only once, so settle must run once: from run, or from startLocked
        // when no thread could be created.
        settledPromise.set_value();
        changed.notify_all();
    }
};

AsyncSpeechBackEnd::AsyncSpeechBackEnd(Make make, std::function<Clock::duration()> lateLimit)
    : shared_(std::make_shared<Shared>()),
      make_(std::move(make)),
      lateLimit_(std::move(lateLimit)) {}

AsyncSpeechBackEnd::~AsyncSpeechBackEnd() {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->stopping = true;
    shared_->waiting.reset();
    shared_->changed.notify_all();
    // Without a worker nothing would set finished, and the wait would use up its full time.
    if (!shared_->started)
        return;
    // A worker stuck in a call to the service is left behind; it ends with
    // the process and frees what it holds if the service ever answers.
    shared_->changed.wait_for(hold, kJoinWait, [this] { return shared_->finished; });
}

void AsyncSpeechBackEnd::startLocked() {
    if (shared_->started)
        return;
    shared_->started = true;
    try {
        std::thread(run, shared_, std::move(make_)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the engine runs as none, as when it fails.
        shared_->settle(nullptr);
        shared_->finished = true;
    }
}

void AsyncSpeechBackEnd::run(std::shared_ptr<Shared> shared, Make make) {
    // Built without the lock, so callers can leave or replace a text however long this takes.
    std::unique_ptr<SpeechBackEnd> inner = make ? make() : nullptr;
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->settle(std::move(inner));
    // Stays valid through the loop, because inner is moved away only after it.
    SpeechBackEnd* live = shared->inner.get();
    while (live) {
        shared->changed.wait(hold, [&] {
            return shared->stopping || shared->purgeWanted || shared->waiting.has_value();
        });
        // Tested before the requests, so those still open at destruction are dropped.
        if (shared->stopping)
            break;
        const bool purge = shared->purgeWanted;
        std::optional<Shared::Text> text = std::move(shared->waiting);
        shared->purgeWanted = false;
        // A moved-from optional still holds a value; without the reset the loop would run again
        // with an old text.
        shared->waiting.reset();
        // Set before unlocking, or waitUntilIdle could see no request left while the engine is
        // still at work.
        shared->busy = true;
        hold.unlock();
        // The purge goes first: purge() empties the slot, so a text found beside the flag was left
        // after it.
        if (purge)
            live->purge();
        // The age is checked just before speaking. With a limit of 3 seconds, a text left at
        // second 10 is dropped if the engine is free only at second 14.
        if (text && Clock::now() <= text->deadline)
            live->speak(text->text);
        hold.lock();
        shared->busy = false;
        shared->changed.notify_all();
    }
    // Moved out so the engine is destroyed on this thread without the lock; from here on ready()
    // gives null.
    std::unique_ptr<SpeechBackEnd> last = std::move(shared->inner);
    hold.unlock();
    last.reset();
    hold.lock();
    shared->finished = true;
    shared->changed.notify_all();
}

std::int32_t AsyncSpeechBackEnd::speak(std::string_view text) {
    // Asked before taking the lock, so the callback does not run under it. Without a callback the
    // limit is zero.
    const Clock::duration limit = lateLimit_ ? lateLimit_() : Clock::duration::zero();
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (shared_->failed)
        return kSpeechFailed;
    // Stored before startLocked, so that settle clears it again if no thread can be created.
    shared_->waiting = Shared::Text{std::string(text), Clock::now() + limit};
    startLocked();
    shared_->changed.notify_all();
    // Means the text was accepted, not that it has been spoken.
    return kSpeechOk;
}

std::int32_t AsyncSpeechBackEnd::purge() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (shared_->failed)
        return kSpeechFailed;
    shared_->waiting.reset();
    // Before the inner back end exists nothing can be speaking.
    if (shared_->settled)
        shared_->purgeWanted = true;
    shared_->changed.notify_all();
    return kSpeechOk;
}

bool AsyncSpeechBackEnd::failed() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->failed;
}

bool AsyncSpeechBackEnd::settled() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->settled;
}

void AsyncSpeechBackEnd::prepare() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    startLocked();
}

std::shared_future<void> AsyncSpeechBackEnd::whenSettled() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    // Without a worker the future would not become ready.
    startLocked();
    return shared_->whenSettled;
}

bool AsyncSpeechBackEnd::waitUntilIdle(Clock::duration timeout) const {
    std::unique_lock<std::mutex> hold(shared_->lock);
    return shared_->changed.wait_for(hold, timeout, [this] { return shared_->idle(); });
}

const SpeechBackEnd* AsyncSpeechBackEnd::ready() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    // The pointer stays owned by the shared state, so it must not be used once this object is
    // being destroyed.
    return shared_->settled ? shared_->inner.get() : nullptr;
}

}  // namespace tallyclock
