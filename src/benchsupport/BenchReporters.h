// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

namespace tallyclock {

class MappedReporter;
class TickLatenessReporter;

// What the benchmarks read from the program's standard error: when the first
// window is exposed (TALLYCLOCK_REPORT_MAPPED) and each new largest delay of
// a timer at the tick interval (TALLYCLOCK_REPORT_TICK_LATENESS). Nothing
// runs unless a benchmark asks for it.
class BenchReporters {
  public:
    // Null when no benchmark asked for a report.
    static std::unique_ptr<BenchReporters> fromEnvironment();
    ~BenchReporters();
    BenchReporters(const BenchReporters&) = delete;
    BenchReporters& operator=(const BenchReporters&) = delete;

    // The ticks end with the shutdown; what it waits for is no tick's delay.
    void stopTicks();

  private:
    BenchReporters() = default;
    std::unique_ptr<MappedReporter> mapped_;
    std::unique_ptr<TickLatenessReporter> lateness_;
};

}  // namespace tallyclock
