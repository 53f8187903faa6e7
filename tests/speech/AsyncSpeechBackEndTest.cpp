// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/AsyncSpeechBackEnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/SpeechEngine.h"

namespace tallyclock {
namespace {

using namespace std::chrono_literals;

// A service that answers only when the test lets it: every call waits for
// the gate to open.
struct Service {
    // Guards open and log, which the test and the worker thread both use.
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::string> log;

    // Blocks until the gate is open. The condition is tested under the lock before sleeping, so a
    // call that comes after letThrough passes at once.
    void wait() {
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [this] { return open; });
    }
    // Opens the gate for good: nothing closes it again, and later calls go straight through.
    void letThrough() {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        opened.notify_all();
    }
    void record(std::string what) {
        std::lock_guard<std::mutex> hold(lock);
        log.push_back(std::move(what));
    }
    // Returns a copy made under the lock, so a test can compare it while the worker may still be
    // adding to the log.
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> hold(lock);
        return log;
    }
};

// Waits at the gate before it records, so the log shows the calls that got through, in order, and
// not those still stuck.
class GatedBackEnd : public SpeechBackEnd {
  public:
    explicit GatedBackEnd(std::shared_ptr<Service> service) : service_(std::move(service)) {}
    std::int32_t speak(std::string_view text) override {
        service_->wait();
        service_->record("speak " + std::string(text));
        return kSpeechOk;
    }
    std::int32_t purge() override {
        service_->wait();
        service_->record("purge");
        return kSpeechOk;
    }

  private:
    std::shared_ptr<Service> service_;
};

// Made only once the gate opens, as a connect to a service that is slow to start.
// The service is shared with the worker, which may outlive the back end.
AsyncSpeechBackEnd::Make slowToStart(const std::shared_ptr<Service>& service) {
    return [service] {
        service->wait();
        return std::unique_ptr<SpeechBackEnd>(std::make_unique<GatedBackEnd>(service));
    };
}

// Wraps a fixed duration in a callable, the form in which the back end takes the age limit for a
// waiting text.
auto limit(AsyncSpeechBackEnd::Clock::duration d) {
    return [d] { return d; };
}

TEST(AsyncSpeechBackEnd, NothingWaitsOnAServiceThatDoesNotAnswer) {
    auto service = std::make_shared<Service>();
    // Taken before the back end is made, so the time measured below covers the calls, the
    // destruction and any wait for the worker.
    const auto before = AsyncSpeechBackEnd::Clock::now();
    {
        // The limit of 300 seconds is far beyond the length of the test, so no text is dropped for
        // its age.
        AsyncSpeechBackEnd voice(slowToStart(service), limit(300s));
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(voice.purge(), kSpeechOk);
            EXPECT_EQ(voice.speak("text"), kSpeechOk);
        }
        EXPECT_FALSE(voice.settled());
    }
    // Destruction leaves the stuck worker behind after a short wait.
    EXPECT_LT(AsyncSpeechBackEnd::Clock::now() - before, 2s);
    // The worker left behind is still waiting at the gate. Opening it lets that thread go on, and
    // its own share of the service keeps the mutex alive after the test has returned.
    service->letThrough();
}

TEST(AsyncSpeechBackEnd, NewestTextWaitsUntilReadyAndCutsOffTheOlderOnes) {
    auto service = std::make_shared<Service>();
    AsyncSpeechBackEnd voice(slowToStart(service), limit(300s));
    voice.speak("first");
    voice.purge();
    voice.speak("second");
    voice.speak("third");
    service->letThrough();
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    // "first" was purged and "second" replaced by "third" while the back end was still being made.
    // The early purge is not passed on either, since nothing had been spoken that it could stop.
    EXPECT_EQ(service->calls(), std::vector<std::string>{"speak third"});
    voice.purge();
    voice.speak("fourth");
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    // Once the back end is there, a purge does reach it, ahead of the text that follows.
    EXPECT_EQ(service->calls(), (std::vector<std::string>{"speak third", "purge", "speak fourth"}));
}

TEST(AsyncSpeechBackEnd, TextOlderThanItsLimitWhenReadyIsDropped) {
    auto service = std::make_shared<Service>();
    AsyncSpeechBackEnd voice(slowToStart(service), limit(50ms));
    voice.speak("late");
    // The text is about 150 ms old when the gate opens, well past its limit of 50 ms.
    std::this_thread::sleep_for(150ms);
    service->letThrough();
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_TRUE(service->calls().empty());
}

// Counts the makings; the back end made logs into the shared service.
struct CountedMake {
    std::shared_ptr<Service> service = std::make_shared<Service>();
    // Atomic because the worker counts while the test reads, and shared so that the count outlives
    // this struct if a maker does.
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
    bool works = true;

    // The lambda copies the fields instead of keeping this, so the worker may still run it after
    // the struct is gone. It also takes the value of works at this moment: a later change has no
    // effect on it.
    AsyncSpeechBackEnd::Make make() const {
        return [service = service, made = made, works = works] {
            ++*made;
            // Opens the gate during the making, so the calls that follow do not block.
            service->letThrough();
            // A null back end is how a maker reports failure.
            return works ? std::unique_ptr<SpeechBackEnd>(std::make_unique<GatedBackEnd>(service))
                         : std::unique_ptr<SpeechBackEnd>();
        };
    }
    // Unlike the maker, this lambda keeps this, so the struct must live as long as the factory may
    // be called. The tests declare it before the engine, which means it is destroyed after it.
    SpeechBackEndFactory factory() const {
        return [this](const SpeechSettings&, SpeechParent) {
            return std::unique_ptr<SpeechBackEnd>(
                std::make_unique<AsyncSpeechBackEnd>(make(), limit(5s)));
        };
    }
};

TEST(AsyncSpeechBackEnd, NothingIsMadeBeforeTheFirstTextWhichIsThenSpoken) {
    CountedMake counted;
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi5, counted.factory());
    engine.load(nullptr);  // the default kind
    ASSERT_EQ(engine.engineKind(), kEngineSapi5);
    // The cast gives access to waiting and to the state of the making, which the test needs to see
    // when the worker is done.
    auto* voice = dynamic_cast<AsyncSpeechBackEnd*>(engine.backEnd(kEngineSapi5));
    ASSERT_TRUE(voice);
    // Stopping and waiting ask for nothing to be made.
    engine.stop();
    // Idle does not mean made: with nothing asked for, a wait of zero seconds succeeds although
    // the back end is not settled and ready() is null.
    EXPECT_TRUE(voice->waitUntilIdle(0s));
    EXPECT_FALSE(voice->settled());
    EXPECT_EQ(voice->ready(), nullptr);
    EXPECT_EQ(*counted.made, 0);

    EXPECT_EQ(engine.speak("first"), kSpeechOk);
    ASSERT_TRUE(voice->waitUntilIdle(5s));
    EXPECT_EQ(*counted.made, 1);
    EXPECT_NE(voice->ready(), nullptr);
    engine.speak("second");
    ASSERT_TRUE(voice->waitUntilIdle(5s));
    EXPECT_EQ(*counted.made, 1);
    // The earlier stop left no trace, and the first text has no purge before it because nothing
    // was made yet. The test calls just speak, so the purge before "second" comes from the
    // engine's side.
    EXPECT_EQ(counted.service->calls(),
              (std::vector<std::string>{"speak first", "purge", "speak second"}));
}

TEST(AsyncSpeechBackEnd, FailedMakingTurnsTheEngineToNoneAfterTheFirstText) {
    CountedMake counted;
    counted.works = false;
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi5, counted.factory());
    engine.load(nullptr);
    auto* voice = dynamic_cast<AsyncSpeechBackEnd*>(engine.backEnd(kEngineSapi5));
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->waitUntilIdle(0s));
    EXPECT_FALSE(voice->failed());
    // The engine keeps its kind as long as the making has not been tried; it turns to none once
    // that has failed.
    EXPECT_EQ(engine.engineKind(), kEngineSapi5);

    // Taken while the making is still to come; dropped once it fails.
    EXPECT_EQ(voice->speak("x"), kSpeechOk);
    ASSERT_TRUE(voice->waitUntilIdle(5s));
    EXPECT_EQ(*counted.made, 1);
    EXPECT_TRUE(voice->failed());
    EXPECT_EQ(voice->ready(), nullptr);
    EXPECT_EQ(engine.engineKind(), kEngineNone);
    // After a failure a text is refused at once, and no second making is attempted.
    EXPECT_EQ(voice->speak("y"), kSpeechFailed);
    EXPECT_EQ(*counted.made, 1);
}

TEST(AsyncSpeechBackEnd, AskingForTheMadeBackEndMakesItOnceWithoutSpeaking) {
    CountedMake counted;
    AsyncSpeechBackEnd voice(counted.make(), limit(1s));
    // Asking for this future is enough to start the making, even though no text was given.
    std::shared_future<void> settled = voice.whenSettled();
    ASSERT_EQ(settled.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(voice.settled());
    EXPECT_NE(voice.ready(), nullptr);
    // Asking again after the making gives a future that is ready at once, and the count below
    // stays at 1.
    ASSERT_EQ(voice.whenSettled().wait_for(0s), std::future_status::ready);
    EXPECT_EQ(*counted.made, 1);
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_TRUE(counted.service->calls().empty());
}

TEST(AsyncSpeechBackEnd, PreparingMakesTheBackEndOnceForTheTextsToCome) {
    CountedMake counted;
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi5, counted.factory());
    engine.load(nullptr);
    auto* voice = dynamic_cast<AsyncSpeechBackEnd*>(engine.backEnd(kEngineSapi5));
    ASSERT_TRUE(voice);
    engine.prepare();
    ASSERT_TRUE(voice->waitUntilIdle(5s));
    EXPECT_NE(voice->ready(), nullptr);
    EXPECT_TRUE(counted.service->calls().empty());
    // The back end is already made, so preparing again changes nothing.
    engine.prepare();
    engine.speak("first");
    ASSERT_TRUE(voice->waitUntilIdle(5s));
    EXPECT_EQ(*counted.made, 1);
    // Here a purge does come before the first text, because preparing had the back end ready when
    // the engine spoke.
    EXPECT_EQ(counted.service->calls(), (std::vector<std::string>{"purge", "speak first"}));
}

TEST(AsyncSpeechBackEnd, PreparingDoesNotWaitForASlowService) {
    auto service = std::make_shared<Service>();
    AsyncSpeechBackEnd voice(slowToStart(service), limit(5s));
    voice.prepare();
    // The gate is still closed, so reaching this line unsettled shows that prepare returned
    // without waiting for the service.
    EXPECT_FALSE(voice.settled());
    voice.speak("soon");
    service->letThrough();
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_EQ(service->calls(), (std::vector<std::string>{"speak soon"}));
}

}  // namespace
}  // namespace tallyclock
