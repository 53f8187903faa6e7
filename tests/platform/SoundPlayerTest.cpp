// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/AlarmSound.h"
#include "platform/SoundPlayer.h"
#include "platform/SoundRecorder.h"

using namespace Qt::StringLiterals;

using tallyclock::AlarmSound;
using tallyclock::SoundPlayer;
using tallyclock::SoundRecorder;
using tallyclock::SoundThemeDirs;

namespace {

constexpr int kRate = SoundRecorder::kRate;
const QString kThemeFolder = u"/usr/share/sounds/freedesktop/stereo/"_s;

// A Vorbis file's length from its last page's granule position and its sample rate.
double oggSeconds(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t page = data.rfind("OggS");
    const std::size_t head = data.find("\x01vorbis");
    if (page == std::string::npos || head == std::string::npos || head + 16 > data.size()) {
        return 0;
    }
    std::uint64_t granule = 0;
    std::uint32_t rate = 0;
    std::memcpy(&granule, data.data() + page + 6, sizeof granule);
    std::memcpy(&rate, data.data() + head + 12, sizeof rate);
    return rate != 0 ? static_cast<double>(granule) / rate : 0;
}

// Whether any GStreamer library is mapped into this process.
bool gstreamerMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)),
                           std::istreambuf_iterator<char>());
    return text.find("/libgst") != std::string::npos;
}

// Runs the event loop until the condition holds or the deadline passes.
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

// Frequency of the last `seconds` of a recording, from its zero crossings.
double tailFrequency(const std::vector<std::int16_t>& samples, double seconds) {
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (samples.size() < count + 1) {
        return 0;
    }
    int crossings = 0;
    for (std::size_t i = samples.size() - count; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            ++crossings;
        }
    }
    return crossings / (2.0 * seconds);
}

class SoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "platform_sound_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            new QCoreApplication(argc, argv);
        }
    }

    // A sine tone as a WAV file in the test's folder.
    QString tone(const QString& name, double frequency, double seconds) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(
                12000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / kRate));
        }
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(tallyclock::writeWavFile(path.toStdString(), samples, kRate));
        return path;
    }

    // Theme files come from the installed theme only, whatever the user has.
    static SoundThemeDirs systemTheme() {
        return SoundThemeDirs::fromValues("/nonexistent", "/usr/share", nullptr);
    }

    // Seconds that a file decodes to, measured through a recorder that does not wait.
    static double decodedSeconds(const QString& path) {
        SoundRecorder recorder(false);
        SoundPlayer player(&recorder, systemTheme());
        player.playFile(path, false);
        EXPECT_TRUE(waitFor([&] { return !player.isPlaying(); }, 5000));
        return recorder.recordedSeconds();
    }

    QTemporaryDir dir_;
};

// First in this process: only a sound brings GStreamer in, through the module.
TEST_F(SoundTest, NothingOfGStreamerIsLoadedBeforeTheFirstSound) {
    const QString path = tone(u"first.wav"_s, 500, 0.2);
    SoundRecorder recorder(false);
    EXPECT_FALSE(gstreamerMapped());
    SoundPlayer player(&recorder, systemTheme());
    player.playFile(path, false);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000));
    EXPECT_TRUE(gstreamerMapped());
    EXPECT_NEAR(recorder.recordedSeconds(), 0.2, 0.01);
}

// The back end is made on a worker; what happens before it is ready is decided by
// the last call, as if it had been there all along.
TEST_F(SoundTest, CallsBeforeTheBackEndIsReadyKeepTheirMeaning) {
    const QString low = tone(u"low.wav"_s, 300, 0.3);
    const QString high = tone(u"high.wav"_s, 1000, 0.4);
    SoundRecorder recorder(false);
    {
        // A stop before the back end is ready: that sound is never heard.
        SoundPlayer player(&recorder, systemTheme());
        QStringList started;
        QObject::connect(&player, &SoundPlayer::started, [&](const QString& f) { started << f; });
        player.playFile(low, true);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(player.isLooping());
        EXPECT_EQ(player.currentFile(), low);
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        waitFor([] { return false; }, 300);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(recorder.recordedSeconds(), 0);
    }
    {
        // Gone before its back end is ready: nothing plays and nothing is touched later.
        SoundPlayer player(&recorder, systemTheme());
        player.playFile(low, true);
    }
    waitFor([] { return false; }, 300);
    EXPECT_EQ(recorder.recordedSeconds(), 0);

    // A second sound before the back end is ready replaces the first.
    SoundPlayer player(&recorder, systemTheme());
    QStringList started;
    QObject::connect(&player, &SoundPlayer::started, [&](const QString& f) { started << f; });
    player.playFile(low, true);
    player.playFile(high, false);
    EXPECT_FALSE(player.isLooping());
    EXPECT_EQ(player.currentFile(), high);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 5000));
    EXPECT_EQ(started, QStringList{high});
    EXPECT_NEAR(recorder.recordedSeconds(), 0.4, 0.01);
    EXPECT_NEAR(tailFrequency(recorder.samples(), 0.3), 1000, 20);
}

TEST_F(SoundTest, StopWhenTheSoundStartsSilencesItAndPlayersShareARecorder) {
    const QString path = tone(u"tone.wav"_s, 600, 0.3);
    SoundRecorder recorder(false);
    SoundPlayer first(&recorder, systemTheme());
    SoundPlayer second(&recorder, systemTheme());
    // Stopped as soon as it is told to have started: the stream must not go on.
    QObject::connect(&first, &SoundPlayer::started, &first, &SoundPlayer::stop);
    first.playFile(path, true);
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(recorder.recordedSeconds(), 0);
    // Two live players on one recorder each record into it.
    QObject::disconnect(&first, &SoundPlayer::started, &first, &SoundPlayer::stop);
    for (SoundPlayer* player : {&first, &second}) {
        player->playFile(path, false);
        ASSERT_TRUE(waitFor([&] { return !player->isPlaying(); }, 5000));
    }
    EXPECT_NEAR(recorder.recordedSeconds(), 0.6, 0.02);
}

TEST_F(SoundTest, WavPlayedOnceRecordsItsLength) {
    const QString path = tone(u"once.wav"_s, 500, 0.5);
    SoundRecorder recorder(false);
    SoundPlayer player(&recorder, systemTheme());
    int finished = 0;
    QObject::connect(&player, &SoundPlayer::finished, [&] { ++finished; });
    player.playFile(path, false);
    // The end comes back through the event loop, never from inside the call.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentFile(), path);
    ASSERT_TRUE(waitFor([&] { return finished > 0; }, 5000));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(recorder.recordedSeconds(), 0.5, 0.01);
    EXPECT_NEAR(tailFrequency(recorder.samples(), 0.3), 500, 10);
    EXPECT_EQ(finished, 1);

    // The recording can be kept as a file, here simply the same tone again.
    const QString copy = dir_.filePath(u"copy.wav"_s);
    ASSERT_TRUE(recorder.writeWav(copy.toStdString()));
    EXPECT_NEAR(decodedSeconds(copy), 0.5, 0.01);
}

TEST_F(SoundTest, LoopOfThreeSecondsRecordsThreeSecondsThenStops) {
    const QString path = tone(u"short.wav"_s, 400, 0.25);  // restarted twelve times
    SoundRecorder recorder;
    SoundPlayer player(&recorder, systemTheme());
    AlarmSound alarm(player);
    alarm.playFile(path, 3);
    EXPECT_LT(recorder.recordedSeconds(), 0.5);  // the call does not wait for the sound
    EXPECT_TRUE(alarm.timerActive());
    EXPECT_EQ(alarm.timerIntervalMs(), 3000);
    EXPECT_TRUE(player.isLooping());
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 6000));
    EXPECT_FALSE(alarm.timerActive());
    const double recorded = recorder.recordedSeconds();
    EXPECT_NEAR(recorded, 3.0, 0.35);
    EXPECT_NEAR(tailFrequency(recorder.samples(), 1.0), 400, 10);  // seamless: no gaps
    waitFor([] { return false; }, 200);
    EXPECT_NEAR(recorder.recordedSeconds(), recorded, 0.05);
}

TEST_F(SoundTest, SecondSoundStopsTheFirstAndItsTimer) {
    const QString first = tone(u"first.wav"_s, 300, 0.2);
    const QString second = tone(u"second.wav"_s, 1000, 0.4);
    SoundRecorder recorder;
    SoundPlayer player(&recorder, systemTheme());
    AlarmSound alarm(player);
    alarm.playFile(first, 10);
    ASSERT_TRUE(waitFor([&] { return recorder.recordedSeconds() >= 0.3; }, 3000));
    const double before = recorder.recordedSeconds();
    alarm.playFile(second, 0);  // once: no timer is left from the first
    EXPECT_FALSE(alarm.timerActive());
    EXPECT_EQ(player.currentFile(), second);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 3000));
    EXPECT_NEAR(recorder.recordedSeconds() - before, 0.4, 0.15);
    EXPECT_NEAR(tailFrequency(recorder.samples(), 0.2), 1000, 20);
    const double after = recorder.recordedSeconds();
    waitFor([] { return false; }, 200);
    EXPECT_NEAR(recorder.recordedSeconds(), after, 0.02);  // the first loop does not come back
}

TEST_F(SoundTest, SecondLoopReplacesTheTimerAndStopEndsAtOnce) {
    const QString first = tone(u"first.wav"_s, 300, 0.2);
    const QString second = tone(u"second.wav"_s, 800, 0.2);
    SoundRecorder recorder;
    SoundPlayer player(&recorder, systemTheme());
    AlarmSound alarm(player);
    alarm.playFile(first, 10);
    ASSERT_TRUE(waitFor([&] { return recorder.recordedSeconds() >= 0.2; }, 3000));
    const double before = recorder.recordedSeconds();
    alarm.playAlias(u"nothing"_s, 0);  // replaced by the default sound, once
    alarm.playFile(second, 1);
    EXPECT_EQ(alarm.timerIntervalMs(), 1000);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 4000));
    EXPECT_NEAR(recorder.recordedSeconds() - before, 1.0, 0.3);
    EXPECT_NEAR(tailFrequency(recorder.samples(), 0.5), 800, 15);

    alarm.playFile(first, 10);
    ASSERT_TRUE(
        waitFor([&] { return player.isPlaying() && recorder.recordedSeconds() > 0; }, 3000));
    ASSERT_TRUE(waitFor([&] { return recorder.recordedSeconds() >= before + 1.3; }, 3000));
    alarm.stop();
    EXPECT_FALSE(alarm.timerActive());
    EXPECT_FALSE(player.isPlaying());
    const double stopped = recorder.recordedSeconds();
    waitFor([] { return false; }, 200);
    EXPECT_NEAR(recorder.recordedSeconds(), stopped, 0.02);
}

TEST_F(SoundTest, UnplayableFilesPlayTheBellOnce) {
    const QString bell = kThemeFolder + u"bell.oga"_s;
    const double bellSeconds = oggSeconds(bell);
    ASSERT_GT(bellSeconds, 0.1);
    { std::ofstream(dir_.filePath(u"noise.wav"_s).toStdString()) << "this is no sound at all\n"; }
    for (const QString& path :
         {dir_.filePath(u"missing.wav"_s), dir_.filePath(u"noise.wav"_s), dir_.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        SoundRecorder recorder(false);
        SoundPlayer player(&recorder, systemTheme());
        QStringList started;
        QObject::connect(&player, &SoundPlayer::started, [&](const QString& f) { started << f; });
        player.playFile(path, true);  // a loop that cannot play still rings only once
        ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 5000));
        EXPECT_EQ(started.value(started.size() - 1), bell);
        EXPECT_NEAR(recorder.recordedSeconds(), bellSeconds, 0.01);
    }
}

TEST_F(SoundTest, NothingToPlayWithoutTheDefaultSoundEndsSilently) {
    SoundRecorder recorder(false);
    SoundPlayer player(&recorder, SoundThemeDirs{});
    int finished = 0;
    QObject::connect(&player, &SoundPlayer::finished, [&] { ++finished; });
    player.playFile(dir_.filePath(u"missing.wav"_s), true);
    ASSERT_TRUE(waitFor([&] { return finished > 0; }, 2000));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(recorder.recordedSeconds(), 0);
}

TEST_F(SoundTest, EachAliasPlaysItsThemeSound) {
    const std::vector<std::pair<QString, QString>> table = {
        {u".Default"_s, u"bell"_s},
        {u"SystemAsterisk"_s, u"dialog-information"_s},
        {u"SystemQuestion"_s, u"window-question"_s},
        {u"SystemExclamation"_s, u"dialog-warning"_s},
        {u"SystemHand"_s, u"dialog-error"_s},
        {u"NoSuchAlias"_s, u"bell"_s},
    };
    for (const auto& [alias, name] : table) {
        SCOPED_TRACE(alias.toStdString());
        const QString file = kThemeFolder + name + u".oga"_s;
        const double expected = oggSeconds(file);
        ASSERT_GT(expected, 0.05);
        SoundRecorder recorder(false);
        SoundPlayer player(&recorder, systemTheme());
        QString started;
        QObject::connect(&player, &SoundPlayer::started, [&](const QString& f) { started = f; });
        player.playAlias(alias, false);
        EXPECT_EQ(player.currentFile(), file);
        ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 5000));
        EXPECT_EQ(started, file);
        EXPECT_NEAR(recorder.recordedSeconds(), expected, 0.01);
    }
}

}  // namespace
