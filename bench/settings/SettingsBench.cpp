// SPDX-License-Identifier: GPL-3.0-or-later
// Profile costs on a large profile: 100 settings of 50 alarms each and 999
// names (about 0.7 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSettingStore.h"

using namespace tallyclock;

namespace {

// The variant number ends up in every alarm text, so two calls with the same name but different
// variants give settings that differ only in those texts. The save benchmark relies on this to
// have new content on each round.
TimerSetting makeSetting(const std::string& name, int variant) {
    TimerSetting setting;
    setting.name = name;
    setting.displayKind = Remaining;
    setting.time = 3600;
    for (int a = 0; a < 50; ++a) {
        // Alarm times fall by a minute each: 3600 for the first, 3540 for the second, down to 660
        // for the fiftieth.
        setting.alarms.push_back({3600 - a * 60, 'V', 0,
                                  "残り{%N}です。お茶の時間まであと少し、準備を始めてください " +
                                      std::to_string(variant) + std::string(60, 'x')});
    }
    return setting;
}

class LargeProfile {
  public:
    LargeProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-bench-XXXXXX").string();
        // mkdtemp fills in the X characters inside pattern itself, which is why pattern is a
        // non-const local string.
        dir_ = ::mkdtemp(pattern.data());
        path_ = dir_ + "/tallyclock.ini";
        SettingsStore store(path_);
        // Declared after the store, so it is destroyed before it, once all the writes below have
        // been issued.
        SettingsStore::WriteBatch batch(store);
        std::vector<std::string> names;
        for (int i = 0; i < 999; ++i)
            names.push_back("タイマー設定" + std::to_string(i));
        writeSettingNames(store, names);
        // Only the first 100 of the 999 names get a section of their own. The load and save
        // benchmarks use numbers 50 and 42, which must stay within that range.
        for (int i = 0; i < 100; ++i)
            saveTimerSetting(store, makeSetting(names[i], 0));
        store.writeInt("Int", 200);
    }
    ~LargeProfile() { std::filesystem::remove_all(dir_); }
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};

// Built on the first call and then shared by the benchmarks of the large profile, so what the save
// and one-key benchmarks write stays in the file for those that run later. The directory goes when
// the static is destroyed at normal exit.
const LargeProfile& profile() {
    static LargeProfile large;
    return large;
}

void BM_ReadUnchangedFile(benchmark::State& state) {
    SettingsStore store(profile().path());
    // One read ahead of the loop keeps the cost of a first load out of the measured time.
    store.readInt("Int", "200", 100, 600000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.readInt("Int", "200", 100, 600000));
}
BENCHMARK(BM_ReadUnchangedFile)->Repetitions(5)->ReportAggregatesOnly(true);

// The same read without the file check: the cost of the look-up itself.
void BM_ReadInsideSnapshot(benchmark::State& state) {
    SettingsStore store(profile().path());
    // Held across the whole loop, and destroyed before the store it was made from.
    SettingsStore::ReadSnapshot snapshot(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.readInt("Int", "200", 100, 600000));
}
BENCHMARK(BM_ReadInsideSnapshot)->Repetitions(5)->ReportAggregatesOnly(true);

// What one stat() costs on this machine: the floor of a read that checks the file.
void BM_StatSyscall(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fileIdentity(profile().path()));
}
BENCHMARK(BM_StatSyscall)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StartupReads(benchmark::State& state) {
    for (auto _ : state) {
        // A new store in each round, so that no round profits from what an earlier one has read.
        SettingsStore store(profile().path());
        AppOptions options(store);
        auto names = readSettingNames(store);
        benchmark::DoNotOptimize(names);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_StartupReads)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The profile the launch benchmark starts with: 999 names, each with a small
// setting of its own (about 50 kB), read as the window's start-up reads it.
class ManyNamesProfile {
  public:
    ManyNamesProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        path_ = dir_ + "/tallyclock.ini";
        std::string text = "[Default]\n";
        // Counting from 1000 keeps all names equally long: Name0 is "Setting 1000" and Name998 is
        // "Setting 1998". The second loop must build the same names, since they are the section
        // headings.
        for (int i = 0; i < 999; ++i)
            text += "Name" + std::to_string(i) + "=Setting " + std::to_string(1000 + i) + "\n";
        for (int i = 0; i < 999; ++i)
            text += "[Setting " + std::to_string(1000 + i) + "]\nType=2\nTime=600\n";
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ~ManyNamesProfile() { std::filesystem::remove_all(dir_); }
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};

void BM_StartupReadsManyNames(benchmark::State& state) {
    // The library may call this function several times, for repetitions and to find the iteration
    // count; being static, the file is written only once.
    static const ManyNamesProfile names;
    for (auto _ : state) {
        SettingsStore store(names.path());
        AppOptions options(store);
        auto list = readSettingNames(store);
        benchmark::DoNotOptimize(list);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_StartupReadsManyNames)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadSetting(benchmark::State& state) {
    SettingsStore store(profile().path());
    for (auto _ : state)
        benchmark::DoNotOptimize(loadTimerSetting(store, "タイマー設定50"));
}
BENCHMARK(BM_LoadSetting)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveFiftyAlarmSetting(benchmark::State& state) {
    SettingsStore store(profile().path());
    int variant = 0;
    // Setting 42 is already in the profile, so this replaces a section rather than adding one.
    // Building the setting is part of the measured time.
    for (auto _ : state)
        saveTimerSetting(store, makeSetting("タイマー設定42", ++variant));
}
BENCHMARK(BM_SaveFiftyAlarmSetting)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OneKeyWrite(benchmark::State& state) {
    SettingsStore store(profile().path());
    int value = 100;
    // The first value written is 101, and each later one differs from the one before it, so no
    // round writes an unchanged value.
    for (auto _ : state)
        store.writeInt("Int", ++value);
}
BENCHMARK(BM_OneKeyWrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
