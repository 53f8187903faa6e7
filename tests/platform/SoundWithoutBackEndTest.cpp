// SPDX-License-Identifier: GPL-3.0-or-later
// Run without a working sound back end (see CMakeLists.txt: no module, one of
// another version, GStreamer without plugins): every sound fails as an
// unplayable one does, the default sound fails too, and the player ends in
// silence without a word.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "platform/SoundPlayer.h"
#include "platform/SoundRecorder.h"

using namespace Qt::StringLiterals;

namespace tallyclock {
namespace {

TEST(SoundWithoutBackEnd, EverySoundEndsSilently) {
    int argc = 1;
    char name[] = "platform_sound_without_back_end_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tone = dir.filePath(u"tone.wav"_s);
    ASSERT_TRUE(writeWavFile(tone.toStdString(), std::vector<std::int16_t>(8000, 3000),
                             SoundRecorder::kRate));

    // Recording and on the loudspeaker: without a back end neither makes a sound.
    SoundRecorder recorder(false);
    for (SoundRecorder* into : {&recorder, static_cast<SoundRecorder*>(nullptr)}) {
        SCOPED_TRACE(into != nullptr ? "recording" : "loudspeaker");
        SoundPlayer player(into, SoundThemeDirs::fromValues("/nonexistent", "/usr/share", nullptr));
        int started = 0;
        int finished = 0;
        QObject::connect(&player, &SoundPlayer::started, [&] { ++started; });
        QObject::connect(&player, &SoundPlayer::finished, [&] { ++finished; });
        const std::vector<std::function<void()>> sounds = {
            [&] { player.playFile(tone, false); },
            [&] { player.playFile(tone, true); },
            [&] { player.playAlias(u".Default"_s, true); },
            [&] { player.playAlias(u"SystemHand"_s, false); },
        };
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            SCOPED_TRACE(i);
            sounds[i]();
            // The first sound waits for the back end and fails once it is known to be
            // missing; the later ones fail at once.
            EXPECT_EQ(player.isPlaying(), i == 0);
            QElapsedTimer clock;
            clock.start();
            while (player.isPlaying() && clock.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            EXPECT_FALSE(player.isPlaying());
            EXPECT_TRUE(player.currentFile().isEmpty());
            EXPECT_EQ(finished, static_cast<int>(i) + 1);
        }
        EXPECT_EQ(started, 0);
    }
    EXPECT_EQ(recorder.recordedSeconds(), 0);
}

}  // namespace
}  // namespace tallyclock
