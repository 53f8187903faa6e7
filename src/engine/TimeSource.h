// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tallyclock {

// Seconds since 1970-01-01 UTC, as time() gives them.
using Instant = std::int64_t;

// One reading of the clocks a row counts on: the wall clock, which rows tied
// to a time of day follow, and the boot clock, which rows counted from their
// Start follow (a suspend goes on counting, setting the wall clock moves
// nothing). A whole second converts to a moment with both clocks at it, as
// tests that step whole seconds use.
struct Moment {
    std::int64_t wallMs = 0;
    std::int64_t bootMs = 0;

    constexpr Moment() = default;
    constexpr Moment(Instant seconds) : wallMs(seconds * 1000), bootMs(seconds * 1000) {}
    constexpr Moment(std::int64_t wall, std::int64_t boot) : wallMs(wall), bootMs(boot) {}

    // The wall clock's whole second, as time() gives it.
    constexpr Instant seconds() const {
        return wallMs >= 0 ? wallMs / 1000 : -((-wallMs + 999) / 1000);
    }
    constexpr Moment later(std::int64_t ms) const { return {wallMs + ms, bootMs + ms}; }
};

// Where the engine reads the current instant; tests drive a fake one. Beside
// the wall clock it gives two steady clocks: one that stops while the machine
// sleeps (CLOCK_MONOTONIC) and one that goes on (CLOCK_BOOTTIME). Their
// difference tells a suspend from a wall clock that was set.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual Instant now() const = 0;
    // The wall clock in milliseconds: where in its second now() is.
    virtual std::int64_t wallMillis() const = 0;
    virtual std::int64_t monotonicMillis() const = 0;
    virtual std::int64_t boottimeMillis() const = 0;
};

// The wall and boot clocks read together.
inline Moment readMoment(const TimeSource& clock) {
    return {clock.wallMillis(), clock.boottimeMillis()};
}

class SystemTimeSource final : public TimeSource {
  public:
    Instant now() const override;
    std::int64_t wallMillis() const override;
    std::int64_t monotonicMillis() const override;
    std::int64_t boottimeMillis() const override;
};

// A clock that moves only when told to. It counts milliseconds so that a test
// can step it like the tick timer does; now() drops the fraction as time() does.
// advance moves all three clocks; set moves the wall clock alone (the clock
// set by hand); suspend moves the wall clock and the boot clock.
class FakeTimeSource final : public TimeSource {
  public:
    explicit FakeTimeSource(Instant start = 0) : millis_(start * 1000) {}

    Instant now() const override {
        return millis_ >= 0 ? millis_ / 1000 : -((-millis_ + 999) / 1000);
    }
    std::int64_t wallMillis() const override { return millis_; }
    std::int64_t monotonicMillis() const override { return monotonic_; }
    std::int64_t boottimeMillis() const override { return boottime_; }
    void set(Instant seconds) { millis_ = seconds * 1000; }
    void setMillis(std::int64_t millis) { millis_ = millis; }
    void advance(std::int64_t seconds) { advanceMillis(seconds * 1000); }
    void advanceMillis(std::int64_t millis) {
        millis_ += millis;
        monotonic_ += millis;
        boottime_ += millis;
    }
    void suspend(std::int64_t seconds) {
        millis_ += seconds * 1000;
        boottime_ += seconds * 1000;
    }

  private:
    std::int64_t millis_;
    std::int64_t monotonic_ = 0;
    std::int64_t boottime_ = 0;
};

}  // namespace tallyclock
