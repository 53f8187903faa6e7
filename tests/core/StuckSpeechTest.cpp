// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "support/PrivateSpeechService.h"

using namespace tallyclock;

// The real program speaking through a real speech-dispatcher that stops
// answering (SIGSTOP) while a row runs: the command alarms after it still
// run at their seconds, and SIGTERM still ends the program at once.
class StuckSpeechTest : public QObject {
    Q_OBJECT

  private slots:
    void commandAlarmsGoOnAndSigtermEndsTheProgram() {
        // The program talks to the desktop's services: only to a bus of the test's own.
        PrivateBus bus;
        QVERIFY(bus.ok());
        PrivateService service;
        if (!service.start())
            QSKIP("speech-dispatcher could not be started here");

        InstalledProgram installed;
        const QString binary = installed.binary;
        const std::string profile = installed.profile;
        const QString out = installed.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        constexpr int kLast = 9;
        {
            SettingsStore store(profile);
            TimerSetting talk;
            talk.name = "Talk";
            talk.displayKind = Elapsed;
            // Every second a voice alarm, then a command alarm of the same second.
            for (int second = 1; second <= kLast; ++second) {
                talk.alarms.push_back(AlarmEntry{second, 'V', 0, "経過{%N}です"});
                talk.alarms.push_back(AlarmEntry{
                    second, 'C', 0, "touch " + out.toStdString() + "/at" + std::to_string(second)});
            }
            saveTimerSetting(store, talk);
            writeSettingNames(store, {"Talk"});
            store.writeInt("SAPI", 4);
            store.writeFlag("Save", true);
            store.writeFlag("Auto", true);
            store.writeText("Select0", "Talk");
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SPEECHD_ADDRESS"),
                   QStringLiteral("unix_socket:") + QString::fromStdString(service.socketPath()));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(binary, {});
        QVERIFY(program.waitForStarted(5000));

        QElapsedTimer clock;
        clock.start();
        qint64 seen[kLast + 1] = {};
        bool stopped = false;
        auto at = [&](int second) { return out + QStringLiteral("/at%1").arg(second); };
        while (clock.elapsed() < 20000 && seen[kLast] == 0) {
            for (int s = 1; s <= kLast; ++s) {
                if (seen[s] == 0 && QFileInfo::exists(at(s)))
                    seen[s] = clock.elapsed();
            }
            // Stopped once it has been spoken to: from here on it answers nothing.
            if (!stopped && seen[2] != 0) {
                kill(service.pid(), SIGSTOP);
                stopped = true;
            }
            QTest::qWait(10);
        }
        QVERIFY(stopped);
        for (int s = 3; s <= kLast; ++s) {
            QVERIFY2(seen[s] != 0, qPrintable(QStringLiteral("alarm %1 never ran").arg(s)));
            const qint64 gap = seen[s] - seen[s - 1];
            QVERIFY2(
                gap >= 400 && gap <= 1600,
                qPrintable(
                    QStringLiteral("alarm %1 came %2 ms after the one before").arg(s).arg(gap)));
        }

        QElapsedTimer ending;
        ending.start();
        program.terminate();  // SIGTERM
        const bool ended = program.waitForFinished(2000);
        kill(service.pid(), SIGCONT);
        if (!ended) {
            program.kill();
            program.waitForFinished(2000);
        }
        QVERIFY2(ended, "SIGTERM did not end the program within two seconds");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(ending.elapsed() < 2000);
    }
};

QTEST_GUILESS_MAIN(StuckSpeechTest)
#include "StuckSpeechTest.moc"
