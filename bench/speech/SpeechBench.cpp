// SPDX-License-Identifier: GPL-3.0-or-later
// From a voice alarm firing (SpeechEngine::speak with a short Japanese text)
// to espeak-ng's first synthesised sample, the kanji reading included. The
// first benchmark is the first voice alarm of a fresh process: opening the
// espeak-ng and kanji-reading modules and making the engine on first use
// included; run it alone, once per process (first_alarm_bench.sh). The
// second is that first alarm from a row started some seconds before it
// fires, which has the engine made in the meantime.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RowStartedAlarm.h"
#include "speech/AsyncSpeechBackEnd.h"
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

// As the program sets up the engine kind (made on its speech thread when the
// first text comes or when it is prepared), speaking into memory instead of
// to the sound card.
AsyncSpeechBackEnd* loadAsTheProgramDoes(SpeechEngine& engine, FirstSample& sink) {
    engine.setBackEndFactory(kEngineSapi5, [&sink](const SpeechSettings& s, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(std::make_unique<AsyncSpeechBackEnd>(
            [s, &sink] {
                return std::unique_ptr<SpeechBackEnd>(
                    EspeakBackEnd::create(s, {EspeakOutput::Memory, &sink}));
            },
            [] { return std::chrono::seconds(1); }));
    });
    engine.load(nullptr);
    auto* voice = dynamic_cast<AsyncSpeechBackEnd*>(engine.backEnd(kEngineSapi5));
    return voice && !voice->settled() ? voice : nullptr;
}

// From the alarm firing to the first sample; false when espeak-ng failed.
bool timeToFirstSample(benchmark::State& state, AsyncSpeechBackEnd& voice, FirstSample& sink,
                       Clock::time_point fired) {
    while (!sink.arrived.load() && !voice.failed())
        std::this_thread::yield();
    if (voice.failed()) {
        state.SkipWithError("espeak-ng could not start");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(sink.at - fired).count());
    return true;
}

void finish(AsyncSpeechBackEnd& voice) {
    voice.waitUntilIdle(std::chrono::seconds(5));
    if (const auto* made = dynamic_cast<const EspeakBackEnd*>(voice.ready()))
        made->waitUntilDone();
}

void BM_FirstAlarmToFirstSample(benchmark::State& state) {
    static FirstSample sink;
    SpeechEngine engine;
    AsyncSpeechBackEnd* voice = loadAsTheProgramDoes(engine, sink);
    if (!voice) {
        state.SkipWithError("the engine was made before its first text");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point fired = Clock::now();
        engine.speak("残り 5分です");
        if (!timeToFirstSample(state, *voice, sink, fired))
            break;
    }
    finish(*voice);
}
// Registered first: only the first voice alarm of the process opens the modules.
BENCHMARK(BM_FirstAlarmToFirstSample)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same first alarm of a fresh process, from a row started the argument's
// seconds before it fires: the row's start has the engine made meanwhile.
void BM_RowStartedAlarmToFirstSample(benchmark::State& state) {
    static FirstSample sink;
    SpeechEngine engine;
    AsyncSpeechBackEnd* voice = loadAsTheProgramDoes(engine, sink);
    if (!voice) {
        state.SkipWithError("the engine was made before the row started");
        return;
    }
    for (auto _ : state) {
        bench::RowStartedAlarm row(engine, static_cast<int>(state.range(0)), "残り 5分です");
        row.start();
        row.waitForAlarm();
        const Clock::time_point fired = Clock::now();
        row.fire();
        if (!timeToFirstSample(state, *voice, sink, fired))
            break;
    }
    finish(*voice);
}
BENCHMARK(BM_RowStartedAlarmToFirstSample)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
