// SPDX-License-Identifier: GPL-3.0-or-later
// From a voice alarm firing (SpeechEngine::speak with a short Japanese text)
// to espeak-ng's first synthesised sample, the kanji reading included.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "speech/EspeakBackEnd.h"
#include "speech/JapaneseReading.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first samples of a text arrive.
class FirstSample : public EspeakSink {
  public:
    void samples(const short*, int count) override {
        if (count > 0 && !arrived.load()) {
            at = Clock::now();
            arrived.store(true);
        }
    }
    void phoneme(std::string_view) override {}

    std::atomic<bool> arrived{false};
    Clock::time_point at;
};

void alarmToFirstSample(benchmark::State& state, const char* text) {
    FirstSample sink;
    SpeechEngine engine;
    engine.setBackEndFactory(kEngineSapi5, [&](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(
            EspeakBackEnd::create(s, {EspeakOutput::Memory, &sink}));
    });
    engine.load(nullptr);
    auto* voice = static_cast<EspeakBackEnd*>(engine.backEnd(kEngineSapi5));
    if (!voice) {
        state.SkipWithError("espeak-ng could not start");
        return;
    }
    for (auto _ : state) {
        sink.arrived.store(false);
        Clock::time_point fired = Clock::now();
        engine.speak(text);
        while (!sink.arrived.load())
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(sink.at - fired).count());
        voice->waitUntilDone();
    }
}

void BM_AlarmToFirstSample(benchmark::State& state) {
    alarmToFirstSample(state, "残り 5分です");
}
BENCHMARK(BM_AlarmToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AlarmToFirstSampleLongText(benchmark::State& state) {
    alarmToFirstSample(state,
                       "お茶の時間です。残り時間は 00：04：59 です。休憩を終了してください。");
}
BENCHMARK(BM_AlarmToFirstSampleLongText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JapaneseReading(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(japaneseReading("残り 5分です"));
}
BENCHMARK(BM_JapaneseReading)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallyclock

BENCHMARK_MAIN();
