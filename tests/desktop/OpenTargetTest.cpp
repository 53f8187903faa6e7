// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "desktop/OpenTarget.h"

using tallyclock::OpenRequest;

// Checks how openTarget() sorts a string into a URL, a local document, a program to run or a
// failure. init() installs a handler that records each request in requests_ and reports success,
// so those tests open nothing. Two tests take the handler away and let real processes run, which
// they watch through files written by small shell scripts. QTest calls init() and cleanup() around
// each test function and each data row, so every row starts with an empty list.
class OpenTargetTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        requests_.clear();
        tallyclock::setOpenTargetHandler([this](const OpenRequest& request) {
            requests_.append(request);
            return true;
        });
    }
    // The handler holds a pointer to this object, so it must not stay installed after the test.
    // QTest also runs this when a check has failed.
    void cleanup() { tallyclock::setOpenTargetHandler({}); }

    void urlsPassUnchanged_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("https") << QStringLiteral("https://github.com/tallyclock/tallyclock");
        QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.org");
        QTest::newRow("query") << QStringLiteral("http://example.org/a?b=c&d=%E3%81%82");
    }

    void urlsPassUnchanged() {
        QFETCH(QString, target);
        QVERIFY(tallyclock::openTarget(target));
        QCOMPARE(requests_.size(), 1);
        QCOMPARE(requests_[0].url, QUrl(target));
        QVERIFY(!requests_[0].runsProgram);
    }

    void localDocumentsBecomeFileUrls() {
        QTemporaryDir dir;
        // The space and the Japanese letters make a wrong or doubled percent-encoding show up in
        // the comparison.
        const QString path = dir.filePath(QStringLiteral("メモ 1.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QVERIFY(tallyclock::openTarget(path));
        QVERIFY(tallyclock::openTarget(QUrl::fromLocalFile(path).toString()));
        // The working directory belongs to the whole process, so it is changed for the one call
        // with a relative name and then put back.
        const QString savedCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QVERIFY(tallyclock::openTarget(QStringLiteral("メモ 1.txt")));  // relative to the cwd
        QDir::setCurrent(savedCwd);
        QVERIFY(tallyclock::openTarget(dir.path()));  // a folder opens too

        QCOMPARE(requests_.size(), 4);
        // The absolute path, the file URL and the relative name must all arrive as the same file
        // URL; the fourth request is the folder.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(requests_[i].url, QUrl::fromLocalFile(path));
            QVERIFY(!requests_[i].runsProgram);
        }
        QCOMPARE(requests_[3].url, QUrl::fromLocalFile(dir.path()));
    }

    void programsAreStartedNotOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alarm.sh"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        // The execute permission is what sets this file apart from the plain document of the
        // previous test.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(tallyclock::openTarget(path));
        QVERIFY(tallyclock::openTarget(QStringLiteral("sh")));  // found on the PATH
        QCOMPARE(requests_.size(), 2);
        QVERIFY(requests_[0].runsProgram);
        QCOMPARE(requests_[0].url, QUrl::fromLocalFile(path));
        QVERIFY(requests_[1].runsProgram);
        // Only the end is compared, because the directory that holds sh differs between systems.
        QVERIFY(requests_[1].url.toLocalFile().endsWith(QStringLiteral("/sh")));
    }

    void failuresReachNoHandler_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/tallyclock/x.wav");
        QTest::newRow("missing file url") << QStringLiteral("file:///nonexistent/tallyclock/x");
        QTest::newRow("unknown bare name") << QStringLiteral("no-such-program-tallyclock");
    }

    void failuresReachNoHandler() {
        QFETCH(QString, target);
        QVERIFY(!tallyclock::openTarget(target));
        // The handler from init() would have returned true, so the failure comes from openTarget()
        // itself, before any handler is called.
        QVERIFY(requests_.isEmpty());
    }

    void handlerResultIsTheResult() {
        // The URL is a valid one, so only the handler's refusal can make openTarget() return
        // false.
        tallyclock::setOpenTargetHandler([](const OpenRequest&) { return false; });
        QVERIFY(!tallyclock::openTarget(QStringLiteral("https://example.org/")));
    }

    // Without a handler the desktop's opener gets the URL; when it ends with
    // an error (no application for the file, no browser) the caller hears of
    // it later, and not when it opened the target.
    void withoutHandlerTheDesktopsOpenerOpensIt_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("toldFailed");
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no application") << 3 << true;
        QTest::newRow("action failed") << 4 << true;
    }

    void withoutHandlerTheDesktopsOpenerOpensIt() {
        QFETCH(int, exitCode);
        QFETCH(bool, toldFailed);
        tallyclock::setOpenTargetHandler({});
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("opened.txt"));
        // This script takes the place of the desktop's opener, because its directory goes to the
        // front of PATH. No browser or file manager starts.
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // Each call appends its arguments to the log and ends with the row's exit code. The quotes
        // keep a log path with spaces in one piece.
        opener.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit %2\n")
                         .arg(log)
                         .arg(exitCode)
                         .toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);

        QTemporaryDir dir;
        int failures = 0;
        // True in the failing rows as well: it tells only that the opener was started, and the
        // exit code is reported later through the callback.
        QVERIFY(tallyclock::openTarget(QStringLiteral("https://example.org/help.html"),
                                       [&failures] { ++failures; }));
        // Waits for the first opener's line before the second one starts, otherwise the two lines
        // could land in the log in either order.
        QTRY_VERIFY(QFile::exists(log));
        QVERIFY(tallyclock::openTarget(dir.path(), [&failures] { ++failures; }));
        qputenv("PATH", oldPath);
        if (toldFailed) {
            // One callback for each of the two calls. They arrive through the event loop, which
            // this macro keeps running while it waits.
            QTRY_COMPARE(failures, 2);
        } else {
            // There is no event to wait for when nothing fails, so a fixed time is given in which
            // a wrong callback could arrive and the second line be written.
            QTest::qWait(300);
            QCOMPARE(failures, 0);
        }
        QFile opened(log);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(opened.readAll()),
                 QStringLiteral("https://example.org/help.html\n") +
                     QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded) +
                     QLatin1Char('\n'));
    }

    // Without a handler an executable file is started detached, not opened.
    void withoutHandlerAProgramIsStarted() {
        tallyclock::setOpenTargetHandler({});
        QTemporaryDir dir;
        // The space shows that the path is started as one piece and not split into a program and
        // an argument.
        const QString path = dir.filePath(QStringLiteral("alarm job.sh"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // $0 is the path the script was started by, so its mark appears beside it as "alarm
        // job.sh.ran".
        script.write("#!/bin/sh\ntouch \"$0.ran\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(tallyclock::openTarget(path));
        QTRY_VERIFY(QFile::exists(path + QStringLiteral(".ran")));
    }

  private:
    QList<OpenRequest> requests_;
};

QTEST_MAIN(OpenTargetTest)
#include "OpenTargetTest.moc"
