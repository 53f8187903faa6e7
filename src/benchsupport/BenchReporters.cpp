// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchsupport/BenchReporters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "benchsupport/MappedReporter.h"

namespace tallyclock {

// Runs a timer beside the tick timer, at the tick interval's default, and
// prints each new largest delay between its due time and its run: what holds
// up the main thread holds up the ticks as much.
class TickLatenessReporter : public QObject {
  public:
    TickLatenessReporter() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { onTimeout(); });
        timer_.start(kIntervalMs);
        last_.start();
    }
    void stop() { timer_.stop(); }

  private:
    static constexpr qint64 kIntervalMs = 200;
    void onTimeout() {
        const qint64 late = last_.restart() - kIntervalMs;
        if (late > largest_) {
            largest_ = late;
            std::fprintf(stderr, "tallyclock-tick-lateness %lld\n", static_cast<long long>(late));
            std::fflush(stderr);
        }
    }
    QTimer timer_;
    QElapsedTimer last_;
    qint64 largest_ = 0;
};

namespace {

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<BenchReporters> BenchReporters::fromEnvironment() {
    const bool mapped = hasEnv("TALLYCLOCK_REPORT_MAPPED");
    const bool lateness = hasEnv("TALLYCLOCK_REPORT_TICK_LATENESS");
    if (!mapped && !lateness)
        return nullptr;
    std::unique_ptr<BenchReporters> reporters(new BenchReporters);
    if (mapped) {
        reporters->mapped_ = std::make_unique<MappedReporter>();
        QCoreApplication::instance()->installEventFilter(reporters->mapped_.get());
    }
    if (lateness)
        reporters->lateness_ = std::make_unique<TickLatenessReporter>();
    return reporters;
}

BenchReporters::~BenchReporters() = default;

void BenchReporters::stopTicks() {
    if (lateness_)
        lateness_->stop();
}

}  // namespace tallyclock
