// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/AsyncSpeechBackEnd.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tallyclock {
namespace {

using namespace std::chrono_literals;

// A service that answers only when the test lets it: every call waits for
// the gate to open.
struct Service {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::string> log;

    void wait() {
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [this] { return open; });
    }
    void letThrough() {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        opened.notify_all();
    }
    void record(std::string what) {
        std::lock_guard<std::mutex> hold(lock);
        log.push_back(std::move(what));
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> hold(lock);
        return log;
    }
};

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

auto limit(AsyncSpeechBackEnd::Clock::duration d) {
    return [d] { return d; };
}

TEST(AsyncSpeechBackEnd, NothingWaitsOnAServiceThatDoesNotAnswer) {
    auto service = std::make_shared<Service>();
    const auto before = AsyncSpeechBackEnd::Clock::now();
    {
        AsyncSpeechBackEnd voice(slowToStart(service), limit(300s));
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(voice.purge(), kSpeechOk);
            EXPECT_EQ(voice.speak("text"), kSpeechOk);
        }
        EXPECT_FALSE(voice.settled());
    }
    // Destruction leaves the stuck worker behind after a short wait.
    EXPECT_LT(AsyncSpeechBackEnd::Clock::now() - before, 2s);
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
    EXPECT_EQ(service->calls(), std::vector<std::string>{"speak third"});
    voice.purge();
    voice.speak("fourth");
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_EQ(service->calls(), (std::vector<std::string>{"speak third", "purge", "speak fourth"}));
}

TEST(AsyncSpeechBackEnd, TextOlderThanItsLimitWhenReadyIsDropped) {
    auto service = std::make_shared<Service>();
    AsyncSpeechBackEnd voice(slowToStart(service), limit(50ms));
    voice.speak("late");
    std::this_thread::sleep_for(150ms);
    service->letThrough();
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_TRUE(service->calls().empty());
}

TEST(AsyncSpeechBackEnd, FailedCreationFailsAndSpeaksNothing) {
    AsyncSpeechBackEnd voice([] { return std::unique_ptr<SpeechBackEnd>(); }, limit(1s));
    ASSERT_TRUE(voice.waitUntilIdle(5s));
    EXPECT_TRUE(voice.failed());
    EXPECT_EQ(voice.speak("x"), kSpeechFailed);
    EXPECT_EQ(voice.ready(), nullptr);
}

}  // namespace
}  // namespace tallyclock
