// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "support/InstalledProgram.h"
#include "support/PrivateBus.h"

using namespace tallyclock;

// Runs the installed program as a process of its own and judges it from outside: by the files its
// alarm commands create, its name on the bus, its exit status and code, its error output and the
// profile it leaves. Each test makes its own InstalledProgram, and the two tests that keep an
// instance running make a PrivateBus before it. Settings have to be in the profile before the
// process starts, and what the program saved is read after it has ended.
class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    // A remaining time of 3 seconds, started at launch from the saved
    // selection, whose command alarms at 2, 1 and 0 seconds each create a
    // file; SIGTERM then ends the program through its shutdown.
    void commandAlarmsThenSigterm() {
        PrivateBus bus;
        InstalledProgram installed;
        QVERIFY(QFileInfo(installed.binary).isExecutable());
        const QString out = installed.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        {
            // The braces end this store before the program starts on the same file.
            SettingsStore store(installed.profile);
            TimerSetting egg;
            egg.name = "Egg";
            egg.displayKind = Remaining;
            egg.time = 3;
            for (int second : {2, 1, 0}) {
                AlarmEntry alarm;
                alarm.time = second;
                alarm.kind = 'C';
                alarm.text = "touch " + out.toStdString() + "/at" + std::to_string(second);
                egg.alarms.push_back(alarm);
            }
            saveTimerSetting(store, egg);
            writeSettingNames(store, {"Egg"});
            store.writeFlag("Save", true);
            store.writeFlag("Auto", true);
            store.writeText("Select0", "Egg");
            store.writeText("Select1", "Gone");  // not listed: saved back as "---"
        }

        // Declared after the bus and the installation, so it goes first. A QProcess that is still
        // running is killed by its destructor, which cleans up after a failed check.
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(installed.binary, {});
        QVERIFY(program.waitForStarted(5000));

        QElapsedTimer clock;
        clock.start();
        // Milliseconds at which each file was first noticed, -1 until then. Index i stands for the
        // alarm at 2 - i seconds, so seen[0] belongs to at2 and seen[2] to at0.
        qint64 seen[3] = {-1, -1, -1};
        // Ends with the last file or after 8 seconds. The times include the program's start-up, so
        // just the gaps between them are judged.
        while (clock.elapsed() < 8000 && seen[2] < 0) {
            for (int i = 0; i < 3; ++i) {
                const QString file = out + QStringLiteral("/at%1").arg(2 - i);
                if (seen[i] < 0 && QFileInfo::exists(file))
                    seen[i] = clock.elapsed();
            }
            QTest::qWait(10);
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY2(seen[i] >= 0, qPrintable(QStringLiteral("alarm %1 never ran").arg(2 - i)));
        for (int i = 1; i < 3; ++i) {
            // Files noticed at 1200, 2210 and 3190 ms give gaps of 1010 and 980, both accepted.
            // Alarms out of order give a negative gap and fail too.
            const qint64 gap = seen[i] - seen[i - 1];
            QVERIFY2(gap >= 500 && gap <= 1500, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
        }
        // The finished countdown must not end the program, or the SIGTERM below would prove
        // nothing.
        QCOMPARE(program.state(), QProcess::Running);

        program.terminate();  // SIGTERM
        QVERIFY(program.waitForFinished(5000));
        // Qt reports a process killed by a signal as CrashExit, so a normal exit shows that the
        // program handled SIGTERM itself.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        SettingsStore store(installed.profile);
        QCOMPARE(store.rawRead("Default", "Select0", "", 300), std::string("Egg"));
        QCOMPARE(store.rawRead("Default", "Select1", "", 300), std::string("---"));
        // The test never wrote Select2, so this value comes from the program's own save.
        QCOMPARE(store.rawRead("Default", "Select2", "", 300), std::string("---"));
    }

    // A second plain start (the desktop's launcher again) hands over to the
    // running instance and ends, leaving that one running.
    void secondPlainStartHandsOver() {
        PrivateBus bus;
        InstalledProgram installed;
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(installed.binary, {});
        QVERIFY(first.waitForStarted(5000));
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        QVERIFY(names != nullptr);
        // The second start must wait for the first to own its name, or it would find no instance
        // to hand over to. The name is matched by its beginning, so a suffix does not matter.
        QVERIFY(QTest::qWaitFor(
            [names] {
                for (const QString& name : names->registeredServiceNames().value())
                    if (name.startsWith(QStringLiteral("io.github.tallyclock")))
                        return true;
                return false;
            },
            10000));

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(installed.binary, {});
        // Nothing terminates the second process. If it stayed as an instance of its own, this wait
        // would time out.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(first.exitCode(), 0);
    }

    // Without a display the program says so and fails instead of aborting.
    void noDisplayFailsWithMessage() {
        InstalledProgram installed;
        QProcess program;
        // Starts from the full environment and takes out just the variables that choose a display
        // or a Qt platform. Standard error is not forwarded here, because the test reads it below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(installed.binary, {});
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(program.readAllStandardError().contains("xvfb-run"));
        // The failure has to come before a profile is written.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(installed.profile)));
    }
};

// The test itself needs just an event loop, for qWait and D-Bus. The windows belong to the started
// process.
QTEST_GUILESS_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
