// SPDX-License-Identifier: GPL-3.0-or-later
// What the first sound of a process costs, for sound_start_bench.sh (each run
// is a fresh process, since the module loads once per process).
//   sound_start_probe phases [F]     opening the module, starting GStreamer,
//                                    making the first and a second playbin and
//                                    starting the first and a second stream of
//                                    file F, each on the calling thread
//   sound_start_probe first-sound F  the player as the program uses it: from the
//                                    first play of file F to its first sample
//                                    (into a recorder that keeps playback speed),
//                                    and what the calling thread spent on it: the
//                                    play call and beginning the stream once the
//                                    worker has made it
//   sound_start_probe ready-sound F  as a row with a sound alarm has it: the player
//                                    made and ready (at the row's Start), then
//                                    from the play of file F to its first sample
// Prints "name value" lines, times in microseconds.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ModuleLoader.h"
#include "platform/SoundModule.h"
#include "platform/SoundPlayer.h"
#include "platform/SoundRecorder.h"

namespace {

using tallyclock::SoundPlayer;
using tallyclock::SoundRecorder;

qint64 microseconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1000;
}

void ignoreEvent(void*, unsigned, int) {}

int phases(const char* file) {
    QElapsedTimer clock;
    clock.start();
    const auto entry = reinterpret_cast<TallyclockSoundModuleEntry>(
        tallyclock::openModuleEntry(kSoundModuleName, kSoundModuleEntry));
    const TallyclockSoundModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || module->version != kSoundModuleVersion) {
        std::fprintf(stderr, "no sound module\n");
        return 1;
    }
    std::printf("module_open_us %lld\n", microseconds(clock));
    clock.restart();
    if (module->setUp() == 0) {
        std::fprintf(stderr, "GStreamer does not start\n");
        return 1;
    }
    std::printf("gstreamer_init_us %lld\n", microseconds(clock));
    clock.restart();
    TallyclockSoundPlayer* first = module->createPlayer(nullptr, ignoreEvent, nullptr);
    std::printf("first_playbin_us %lld\n", microseconds(clock));
    clock.restart();
    TallyclockSoundPlayer* second = module->createPlayer(nullptr, ignoreEvent, nullptr);
    std::printf("second_playbin_us %lld\n", microseconds(clock));
    if (file != nullptr && first != nullptr) {
        // Starting a stream: the part of it that runs on the caller's thread.
        clock.restart();
        module->play(first, file, 0, 1);
        std::printf("first_play_us %lld\n", microseconds(clock));
        module->stop(first);
        clock.restart();
        module->play(first, file, 0, 2);
        std::printf("second_play_us %lld\n", microseconds(clock));
    }
    module->destroyPlayer(first);
    module->destroyPlayer(second);
    return first != nullptr && second != nullptr ? 0 : 1;
}

int firstSound(const QString& file) {
    SoundRecorder recorder(true);
    QElapsedTimer clock;
    clock.start();
    SoundPlayer player(&recorder);
    bool started = false;
    QObject::connect(&player, &SoundPlayer::started, [&] { started = true; });
    player.playFile(file, false);
    const qint64 call = microseconds(clock);
    // The stream is begun on this thread when the worker is done: that event's handling is
    // the rest of what the first sound costs here.
    qint64 begin = -1;
    while (recorder.recordedSeconds() == 0 && clock.elapsed() < 10000) {
        const qint64 before = microseconds(clock);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (started && begin < 0) {
            begin = microseconds(clock) - before;
        }
    }
    if (recorder.recordedSeconds() == 0) {
        std::fprintf(stderr, "no sample within 10 s\n");
        return 1;
    }
    std::printf("play_call_us %lld\n", call);
    std::printf("stream_begin_us %lld\n", begin);
    std::printf("first_sample_us %lld\n", microseconds(clock));

    // A later sound of the same player, for comparison: no module to open.
    player.stop();
    const double before = recorder.recordedSeconds();
    clock.restart();
    player.playFile(file, false);
    while (recorder.recordedSeconds() == before && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    std::printf("later_sample_us %lld\n", microseconds(clock));
    return 0;
}

int readySound(const QString& file) {
    SoundRecorder recorder(true);
    SoundPlayer player(&recorder);
    QElapsedTimer clock;
    clock.start();
    while (!player.isReady() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (!player.isReady()) {
        std::fprintf(stderr, "the player was not ready within 10 s\n");
        return 1;
    }
    clock.restart();
    player.playFile(file, false);
    while (recorder.recordedSeconds() == 0 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (recorder.recordedSeconds() == 0) {
        std::fprintf(stderr, "no sample within 10 s\n");
        return 1;
    }
    std::printf("ready_first_sample_us %lld\n", microseconds(clock));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "phases") == 0) {
        return phases(argc == 3 ? argv[2] : nullptr);
    }
    if (argc == 3 && std::strcmp(argv[1], "first-sound") == 0) {
        return firstSound(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], "ready-sound") == 0) {
        return readySound(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: %s phases | first-sound FILE | ready-sound FILE\n", argv[0]);
    return 2;
}
