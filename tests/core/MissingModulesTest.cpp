// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with its module folder empty (a package installed
// without its modules): it starts, its sound and voice alarms fire without
// a crash, the sound fails silently, speech runs as none, and the rows go on
// ticking on time; a program an alarm starts gets the program's environment.
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "support/InstalledProgram.h"
#include "support/PrivateBus.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;

namespace {

// A tenth of a second of silence, 8 kHz mono 8-bit: a sound file GStreamer
// would play.
void writeSilence(const QString& path) {
    constexpr quint32 kSamples = 800;
    QByteArray wav("RIFF");
    auto add32 = [&wav](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&le), 4);
    };
    auto add16 = [&wav](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&le), 2);
    };
    add32(36 + kSamples);
    wav.append("WAVEfmt ");
    add32(16);
    add16(1);     // PCM
    add16(1);     // mono
    add32(8000);  // sample rate
    add32(8000);  // bytes per second
    add16(1);     // block align
    add16(8);     // bits per sample
    wav.append("data");
    add32(kSamples);
    wav.append(QByteArray(kSamples, '\x80'));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wav);
}

AlarmEntry alarmAt(int second, char kind, const std::string& text) {
    AlarmEntry alarm;
    alarm.time = second;
    alarm.kind = kind;
    alarm.text = text;
    return alarm;
}

}  // namespace

// The kinds of the alarms the program reports on the bus as fired.
class FiredAlarms : public QObject {
    Q_OBJECT
  public:
    QStringList kinds;
  public slots:
    void alarmFired(int, const QString& kind, const QString&) { kinds << kind; }
};

class MissingModulesTest : public QObject {
    Q_OBJECT

  private slots:
    void alarmsFireWithoutModules_data() {
        QTest::addColumn<int>("engine");
        QTest::newRow("espeak-ng") << 5;
        QTest::newRow("speech-dispatcher") << 4;
    }

    // A remaining time of 5 s started at launch: a sound file at 4 s, a
    // system sound at 3, a voice (with kanji, for the reading) at 2, then
    // command alarms at 1 and 0 that each create a file.
    void alarmsFireWithoutModules() {
        QFETCH(int, engine);
        QVERIFY(bus_.ok());
        InstalledProgram installed;
        QTemporaryDir noModules;
        const QString out = installed.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString sound = installed.dir.filePath(QStringLiteral("silence.wav"));
        writeSilence(sound);
        {
            SettingsStore store(installed.profile);
            TimerSetting tea;
            tea.name = "Tea";
            tea.displayKind = Remaining;
            tea.time = 5;
            tea.alarms = {alarmAt(4, 'W', sound.toStdString()), alarmAt(3, 'S', "SystemAsterisk"),
                          alarmAt(2, 'V', "お茶の時間です"),
                          // The environment a started program gets.
                          alarmAt(1, 'C', "sh -c env>" + out.toStdString() + "/at1"),
                          alarmAt(0, 'C', "touch " + out.toStdString() + "/at0")};
            saveTimerSetting(store, tea);
            writeSettingNames(store, {"Tea"});
            store.writeFlag("Save", true);
            store.writeFlag("Auto", true);
            store.writeText("Select0", "Tea");
            store.writeInt("SAPI", engine);
        }

        FiredAlarms fired;
        QVERIFY(QDBusConnection::sessionBus().connect(
            QString(), QStringLiteral("/io/github/tallyclock/Tallyclock"),
            QStringLiteral("io.github.tallyclock.Tallyclock1"), QStringLiteral("AlarmFired"),
            &fired, SLOT(alarmFired(int, QString, QString))));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALLYCLOCK_MODULE_DIR"), noModules.path());
        program.setProcessEnvironment(env);
        program.start(installed.binary, {});
        QVERIFY(program.waitForStarted(5000));

        QElapsedTimer clock;
        clock.start();
        qint64 at1 = -1;
        qint64 at0 = -1;
        while (clock.elapsed() < 10000 && at0 < 0 && program.state() == QProcess::Running) {
            if (at1 < 0 && QFileInfo::exists(out + QStringLiteral("/at1")))
                at1 = clock.elapsed();
            if (at0 < 0 && QFileInfo::exists(out + QStringLiteral("/at0")))
                at0 = clock.elapsed();
            QTest::qWait(10);
        }
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.state() == QProcess::Running, errors.constData());
        QVERIFY2(at1 >= 0 && at0 >= 0, "the alarms after the sound and voice never ran");
        QVERIFY2(at0 - at1 >= 500 && at0 - at1 <= 1500,
                 qPrintable(QStringLiteral("gap %1 ms").arg(at0 - at1)));

        QVERIFY(QTest::qWaitFor([&] { return fired.kinds.size() == 5; }, 2000));
        QCOMPARE(fired.kinds,
                 (QStringList{u"file"_s, u"sound"_s, u"voice"_s, u"command"_s, u"command"_s}));

        // Settings the program makes for its own display connection stay its own.
        QFile environment(out + QStringLiteral("/at1"));
        QVERIFY(environment.open(QIODevice::ReadOnly));
        const QByteArray inherited = environment.readAll();
        QVERIFY(inherited.contains("TALLYCLOCK_MODULE_DIR="));
        QVERIFY(!inherited.contains("QT_XCB_NO_MITSHM"));

        // Nothing of the back ends was loaded from anywhere else.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library :
             {"libgst", "libespeak", "libspeechd", "libkakasi", "tallyclock-gstreamer",
              "tallyclock-espeak", "tallyclock-speechd", "tallyclock-kakasi"})
            QVERIFY2(!mapped.contains(library), library);

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Silent: the failures are the back ends' own, not the user's to read.
        const QByteArray said = errors + program.readAllStandardError();
        QVERIFY2(!said.contains("tallyclock"), said.constData());
    }

  private:
    // One bus for the test process: its session connection is made once.
    PrivateBus bus_;
};

QTEST_GUILESS_MAIN(MissingModulesTest)
#include "MissingModulesTest.moc"
