// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <optional>

#include "engine/RunRecord.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "support/InstalledProgram.h"
#include "support/PrivateBus.h"

using namespace tallyclock;

namespace {

constexpr int kCountdownSeconds = 6;

std::optional<RunRecord> runRecord(const std::string& profile) {
    SettingsStore store(profile);
    return decodeRunRecord(store.rawRead("Default", "Run0", "", 300));
}

// Waits until the wall clock reaches `wallMs`.
void waitUntil(qint64 wallMs) {
    while (QDateTime::currentMSecsSinceEpoch() < wallMs)
        QTest::qWait(
            static_cast<int>(std::min<qint64>(wallMs - QDateTime::currentMSecsSinceEpoch(), 50)));
}

}  // namespace

class ResumeAcrossRestartTest : public QObject {
    Q_OBJECT

  private slots:
    // A countdown started at launch, with an alarm a second in; the program
    // ends half a second after it (killed, or asked to quit) and starts
    // again half a second later: the row goes on from its first Start,
    // shows what is left, and its end alarm runs at the original moment;
    // neither the alarm its Start ran nor the one before the end runs again.
    void goesOnAfterTheProgramEnded_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("SIGKILL") << true;
        QTest::newRow("--quit") << false;
    }
    void goesOnAfterTheProgramEnded() {
        QFETCH(bool, killed);
        PrivateBus bus;
        InstalledProgram installed;
        const QString out = installed.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString startFile = out + QStringLiteral("/start");
        const QString endFile = out + QStringLiteral("/end");
        const QString oneFile = out + QStringLiteral("/one");
        {
            SettingsStore store(installed.profile);
            TimerSetting egg;
            egg.name = "Egg";
            egg.displayKind = Remaining;
            egg.time = kCountdownSeconds;
            egg.alarms = {
                AlarmEntry{kCountdownSeconds, 'C', 0, "touch " + startFile.toStdString()},
                AlarmEntry{kCountdownSeconds - 1, 'C', 0, "touch " + oneFile.toStdString()},
                AlarmEntry{0, 'C', 0, "touch " + endFile.toStdString()}};
            saveTimerSetting(store, egg);
            writeSettingNames(store, {"Egg"});
            store.writeFlag("Save", true);
            store.writeFlag("Auto", true);
            store.writeText("Select0", "Egg");
        }

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(installed.binary, {});
        QVERIFY(first.waitForStarted(5000));
        std::optional<RunRecord> record;
        QVERIFY(QTest::qWaitFor([&] { return (record = runRecord(installed.profile)).has_value(); },
                                10000));
        const qint64 startMs = record->startWallMs;
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(startFile); }, 5000));

        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(oneFile); }, 5000));
        waitUntil(startMs + 1500);
        if (killed) {
            first.kill();
        } else {
            QProcess quit;
            quit.start(installed.binary, {QStringLiteral("--quit")});
            QVERIFY(quit.waitForFinished(10000));
            QCOMPARE(quit.exitCode(), 0);
        }
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(!QFileInfo::exists(endFile));
        QVERIFY(QFile::remove(startFile));
        QVERIFY(QFile::remove(oneFile));
        const std::optional<RunRecord> left = runRecord(installed.profile);
        QVERIFY(left.has_value());
        QCOMPARE(left->startWallMs, startMs);
        // Written when the alarm a second in ran, killed or not.
        QVERIFY2(left->seenWallMs >= startMs + 1000,
                 qPrintable(QStringLiteral("seen %1 ms in").arg(left->seenWallMs - startMs)));

        waitUntil(startMs + 2000);
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(installed.binary, {});
        QVERIFY(second.waitForStarted(5000));

        QJsonObject row;
        QVERIFY(QTest::qWaitFor(
            [&] {
                QProcess status;
                status.start(installed.binary,
                             {QStringLiteral("--status"), QStringLiteral("--json")});
                if (!status.waitForFinished(5000) || status.exitCode() != 0)
                    return false;
                row = QJsonDocument::fromJson(status.readAllStandardOutput()).array()[0].toObject();
                return row[QStringLiteral("state")].toString() == QStringLiteral("running");
            },
            3000));
        const qint64 askedMs = QDateTime::currentMSecsSinceEpoch();
        // What is left: the countdown less the time since its first Start.
        const qint64 leftMs = row[QStringLiteral("value_ms")].toInteger();
        const qint64 expected = startMs + kCountdownSeconds * 1000 - askedMs;
        QVERIFY2(leftMs <= expected + 500 && leftMs >= expected - 500,
                 qPrintable(QStringLiteral("%1 ms left, %2 expected").arg(leftMs).arg(expected)));
        QCOMPARE(row[QStringLiteral("zero_at")].toString().isEmpty(), false);

        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(endFile); }, 8000));
        // At the original end, not a whole countdown after the second start
        // (the timing benchmark measures how close).
        const qint64 ranAt = QFileInfo(endFile).lastModified().toMSecsSinceEpoch();
        const qint64 off = ranAt - (startMs + kCountdownSeconds * 1000);
        QVERIFY2(off >= -50 && off <= 500, qPrintable(QStringLiteral("off by %1 ms").arg(off)));
        QVERIFY(!QFileInfo::exists(startFile));
        QVERIFY(!QFileInfo::exists(oneFile));

        second.terminate();
        QVERIFY(second.waitForFinished(5000));
    }

    // A Shift-JIS profile from the Windows program, with none of the new
    // keys, is written back byte for byte when no row ran.
    void windowsProfileUntouchedWhenNoRowRan() {
        PrivateBus bus;
        InstalledProgram installed;
        // A setting named お茶 (CP932), in CRLF lines.
        const QByteArray sjis = QByteArray(
            "[Default]\r\nName0=\x82\xa8\x92\x83\r\n"
            "[\x82\xa8\x92\x83]\r\nType=2\r\nTime=180\r\n");
        {
            QFile file(QString::fromStdString(installed.profile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sjis);
        }
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(installed.binary, {});
        QVERIFY(program.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                QProcess status;
                status.start(installed.binary, {QStringLiteral("--status")});
                return status.waitForFinished(5000) && status.exitCode() == 0;
            },
            10000));
        QProcess quit;
        quit.start(installed.binary, {QStringLiteral("--quit")});
        QVERIFY(quit.waitForFinished(10000));
        QVERIFY(program.waitForFinished(5000));
        QFile file(QString::fromStdString(installed.profile));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), sjis);
    }
};

QTEST_GUILESS_MAIN(ResumeAcrossRestartTest)
#include "ResumeAcrossRestartTest.moc"
