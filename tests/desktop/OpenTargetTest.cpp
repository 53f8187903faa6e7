// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "desktop/OpenTarget.h"

using tallyclock::OpenRequest;

// Stands in for the desktop's URL handler.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Holds the URLs in order of arrival. The test compares the whole list, so a repeated or extra
    // call shows up as well as a missing one.
    QList<QUrl> urls;
  public slots:
    // Has to stay a slot taking a QUrl: QDesktopServices finds it through the meta-object by the
    // name "open" given at registration.
    void open(const QUrl& url) { urls.append(url); }
};

class OpenTargetTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function and before each data row, so the sizes of
    // requests_ count the calls of a single row.
    void init() {
        requests_.clear();
        tallyclock::setOpenTargetHandler([this](const OpenRequest& request) {
            requests_.append(request);
            return true;
        });
    }
    // The handler captures this, so it is taken out after each test and no lambda with that
    // pointer stays registered.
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
        // Comes before the index below: a failing QCOMPARE returns from the function, so
        // requests_[0] is not read on an empty list.
        QCOMPARE(requests_.size(), 1);
        QCOMPARE(requests_[0].url, QUrl(target));
        QVERIFY(!requests_[0].runsProgram);
    }

    // Gives the same file in three spellings, as a path, as URL text and as a bare name in the
    // current folder, and expects one absolute file URL for all three.
    void localDocumentsBecomeFileUrls() {
        QTemporaryDir dir;
        // The space and the non-ASCII letters make the path differ from its percent-encoded form,
        // so a wrong conversion between path and URL would be seen.
        const QString path = dir.filePath(QStringLiteral("メモ 1.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QVERIFY(tallyclock::openTarget(path));
        QVERIFY(tallyclock::openTarget(QUrl::fromLocalFile(path).toString()));
        // The current directory belongs to the whole process, so it is saved here and put back
        // before the folder is opened.
        const QString savedCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QVERIFY(tallyclock::openTarget(QStringLiteral("メモ 1.txt")));  // relative to the cwd
        QDir::setCurrent(savedCwd);
        QVERIFY(tallyclock::openTarget(dir.path()));  // a folder opens too

        QCOMPARE(requests_.size(), 4);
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
        // QFile creates files without execute permission, so the bit is set by hand; it is needed
        // for the file to count as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(tallyclock::openTarget(path));
        QVERIFY(tallyclock::openTarget(QStringLiteral("sh")));  // found on the PATH
        QCOMPARE(requests_.size(), 2);
        QVERIFY(requests_[0].runsProgram);
        QCOMPARE(requests_[0].url, QUrl::fromLocalFile(path));
        QVERIFY(requests_[1].runsProgram);
        // The request carries the full path found for the bare name. The end alone is compared
        // because the folder differs between systems, such as /bin and /usr/bin.
        QVERIFY(requests_[1].url.toLocalFile().endsWith(QStringLiteral("/sh")));
    }

    void failuresReachNoHandler_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/tallyclock/x.wav");
        QTest::newRow("missing file url") << QStringLiteral("file:///nonexistent/tallyclock/x");
        QTest::newRow("unknown bare name") << QStringLiteral("no-such-program-tallyclock");
    }

    // The handler set in init() returns true, so a false result here comes from openTarget itself,
    // before a request is made.
    void failuresReachNoHandler() {
        QFETCH(QString, target);
        QVERIFY(!tallyclock::openTarget(target));
        QVERIFY(requests_.isEmpty());
    }

    void handlerResultIsTheResult() {
        tallyclock::setOpenTargetHandler([](const OpenRequest&) { return false; });
        QVERIFY(!tallyclock::openTarget(QStringLiteral("https://example.org/")));
    }

    void withoutHandlerTheDesktopOpensIt() {
        tallyclock::setOpenTargetHandler({});
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QTemporaryDir dir;
        QVERIFY(tallyclock::openTarget(QStringLiteral("https://example.org/help.html")));
        QVERIFY(tallyclock::openTarget(dir.path()));
        // The handlers are unset ahead of the comparison: a failing QCOMPARE returns at once and
        // would leave them pointing at the destroyed catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/help.html")),
                                            QUrl::fromLocalFile(dir.path())}));
    }

    // Without a handler an executable file is started detached, not opened.
    void withoutHandlerAProgramIsStarted() {
        tallyclock::setOpenTargetHandler({});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alarm job.sh"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // $0 is the path the script was started with, so "alarm job.sh" creates "alarm job.sh.ran"
        // beside itself. The space also shows that the path arrives as one argument.
        script.write("#!/bin/sh\ntouch \"$0.ran\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(tallyclock::openTarget(path));
        // The start is detached and openTarget may return before the script has run, so this polls
        // for the file instead of checking once.
        QTRY_VERIFY(QFile::exists(path + QStringLiteral(".ran")));
    }

  private:
    QList<OpenRequest> requests_;
};

QTEST_MAIN(OpenTargetTest)
#include "OpenTargetTest.moc"
