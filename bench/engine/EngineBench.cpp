// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one row tick for every display kind and format with 50 alarms, and
// of firing a voice alarm with a long text. The counter allocs/tick must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

#include "engine/AlarmActions.h"
#include "engine/RowView.h"
#include "engine/TimerRow.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSettingStore.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counts every allocation of the process. The replacement pairs malloc with
// free on purpose, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tallyclock {
namespace {

class NullView final : public RowView {
  public:
    std::string name;
    std::string comboText(int) override { return name; }
    void setDisplayText(int, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    void showRowState(int, RowState, RowState) override {}
    void stopAlarmSound() override {}
};

class CountingAlarms final : public AlarmHandler {
  public:
    long fired = 0;
    void fireAlarm(const AlarmEntry&, std::string_view text) override {
        ++fired;
        benchmark::DoNotOptimize(text.data());
    }
};

class NullOutputs final : public AlarmOutputs {
  public:
    void stopSound() override {}
    void playSound(std::string_view, SoundSource, int) override {}
    void runCommand(std::string_view) override {}
    void shellOpen(std::string_view) override {}
    void speak(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

std::string profilePath() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data())) + "/bench.ini";
    }();
    return path;
}

// args: display kind, stored Fmt, Type3 (am/pm for a clock)
void BM_RowTick(benchmark::State& state) {
    const auto kind = static_cast<std::int32_t>(state.range(0));
    SettingsStore store(profilePath());
    TimerSetting setting;
    setting.name = "Bench";
    setting.displayKind = kind;
    setting.time = kind == Remaining ? 86399 : 0;
    setting.displayFormat = static_cast<std::int32_t>(state.range(1));
    setting.amPmOrPast = state.range(2) != 0;
    // 50 alarms spread over the day, a voice text each.
    for (int i = 0; i < 50; ++i)
        setting.alarms.push_back(AlarmEntry{i * 1700, 'V', 0, "残り{%N}です"});
    sortAlarms(setting.alarms, kind);
    saveTimerSetting(store, setting);

    NullView view;
    view.name = "Bench";
    CountingAlarms alarms;
    TimerRow row(0, store, view, alarms);
    const Instant t0 = 1781085600;
    row.applyCommand(t0, RowCommand::Start);
    row.tick(t0);  // the zone is loaded on the first local time

    long ticks = 0;
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        // Five ticks a second, as with the default interval.
        row.tick(t0 + ticks / 5);
        ++ticks;
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
    state.counters["fired"] = static_cast<double>(alarms.fired);
    state.SetLabel(std::string(row.displayText()));
}

BENCHMARK(BM_RowTick)
    ->ArgNames({"kind", "fmt", "type3"})
    ->Args({Clock, HMS, 0})
    ->Args({Clock, Hours, 0})
    ->Args({Clock, Minutes, 0})
    ->Args({Clock, Seconds, 0})
    ->Args({Clock, HMS, 1})
    ->Args({Elapsed, HMS, 0})
    ->Args({Elapsed, Hours, 0})
    ->Args({Elapsed, Minutes, 0})
    ->Args({Elapsed, Seconds, 0})
    ->Args({Remaining, HMS, 0})
    ->Args({Remaining, Hours, 0})
    ->Args({Remaining, Minutes, 0})
    ->Args({Remaining, Seconds, 0})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FireLongVoiceAlarm(benchmark::State& state) {
    SettingsStore store(profilePath());
    AppOptions options(store);
    options.minuteWord = std::string(23, 'M');
    std::string text;
    for (int i = 0; i < 71; ++i)
        text += "ふ";
    text += "{%N}";
    for (int i = 0; i < 71; ++i)
        text += "ふ";
    const AlarmEntry alarm{0, 'V', 0, text};
    NullOutputs outputs;
    for (auto _ : state)
        fireAlarm(options, outputs, alarm, " 1439 min");
}
BENCHMARK(BM_FireLongVoiceAlarm)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tallyclock

int main(int argc, char** argv) {
    // A zone with daylight saving time, as most users have.
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(tallyclock::profilePath()).parent_path(), ec);
    return 0;
}
