// SPDX-License-Identifier: GPL-3.0-or-later
// In a process of its own: the resident set of this process is what is measured.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/AlarmSound.h"
#include "platform/ProcessInfo.h"
#include "platform/SoundPlayer.h"
#include "platform/SoundRecorder.h"

using tallyclock::AlarmSound;
using tallyclock::SoundPlayer;
using tallyclock::SoundRecorder;
using tallyclock::SoundThemeDirs;

namespace {

bool waitFor(const std::function<bool()>& condition, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The resident set in KiB, once the free heap has gone back, as the program
// gives it back after its commands.
long residentKiB() {
    tallyclock::trimWorkingSet();
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

TEST(SoundMemory, TwoHundredAlarmSoundsKeepTheResidentSetWithinOneMegabyte) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in its quarantine";
#endif
    static int argc = 1;
    static char name[] = "platform_sound_memory_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    std::vector<std::int16_t> samples(SoundRecorder::kRate / 20);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * 700 * static_cast<double>(i) / SoundRecorder::kRate));
    }
    const QString file = dir.filePath(QStringLiteral("beep.wav"));
    ASSERT_TRUE(tallyclock::writeWavFile(file.toStdString(), samples, SoundRecorder::kRate));

    SoundRecorder recorder(false);
    SoundPlayer player(&recorder,
                       SoundThemeDirs::fromValues("/nonexistent", "/usr/share", nullptr));
    AlarmSound alarm(player);
    // Sound files and theme sounds, each played to its end as an alarm plays it.
    // (Not stopped halfway: GStreamer may deadlock when a stream is stopped
    // while its next part is being linked.)
    const auto playOne = [&](int i) {
        if (i % 2 == 0) {
            alarm.playFile(file, 0);
        } else {
            alarm.playAlias(QStringLiteral("SystemAsterisk"), 0);
        }
        ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000)) << i;
        recorder.clear();
    };

    // The first sounds settle in: each kind loads its plugins, and GStreamer's
    // threads and the allocator's caches for them fill. That memory stays.
    for (int i = 0; i < 30; ++i) {
        playOne(i);
    }
    waitFor([] { return false; }, 100);
    const long first = residentKiB();
    for (int i = 0; i < 200; ++i) {
        playOne(i);
        if (HasFatalFailure()) {
            return;
        }
    }
    waitFor([] { return false; }, 100);
    const long last = residentKiB();
    std::printf("resident set after the first sounds %ld KiB, after 200 more %ld KiB\n", first,
                last);
    EXPECT_LT(last - first, 1024);
}

}  // namespace
