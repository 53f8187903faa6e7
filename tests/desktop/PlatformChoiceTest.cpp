// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/PlatformChoice.h"

using namespace Qt::StringLiterals;

using tallyclock::PlatformSituation;

// Checks how the Qt platform is picked from the session's environment and the command line.
// choice() passes hand-made values to preferredPlatform(), so its table does not depend on the
// machine it runs on. argumentsCarryTheChoice() sets the real environment variables and looks at
// the argument list that PlatformArguments builds from them. "xcb;wayland" is a list that Qt tries
// in order, and an empty result leaves the arguments as the user gave them.
class PlatformChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    void choice_data() {
        // Each row must stream its values in this order. The first four columns are all strings,
        // so two swapped values would go unnoticed by QTest.
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("xcbInstalled");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        // With both a Wayland socket and an X display, xcb comes first and wayland stays as the
        // fallback.
        QTest::newRow("wayland session with XWayland") << "wayland"
                                                       << "wayland-0"
                                                       << ":0"
                                                       << "" << none << true << "xcb;wayland";
        // The socket's name alone is enough to take the session for a Wayland one.
        QTest::newRow("wayland socket, no session type") << ""
                                                         << "wayland-0"
                                                         << ":0"
                                                         << "" << none << true << "xcb;wayland";
        // With no socket there is nothing to fall back to, so the list holds xcb alone.
        QTest::newRow("session type alone") << "wayland"
                                            << ""
                                            << ":1"
                                            << "" << none << true << "xcb";
        // Without an X display xcb could not connect, so no choice is made.
        QTest::newRow("no XWayland") << "wayland"
                                     << "wayland-0"
                                     << ""
                                     << "" << none << true << "";
        QTest::newRow("X11 session") << "x11"
                                     << ""
                                     << ":0"
                                     << "" << none << true << "";
        // A value in the user's own variable wins, whichever platform it names.
        QTest::newRow("user chose wayland") << "wayland"
                                            << "wayland-0"
                                            << ":0"
                                            << "wayland" << none << true << "";
        QTest::newRow("user chose offscreen") << "wayland"
                                              << "wayland-0"
                                              << ":0"
                                              << "offscreen" << none << true << "";
        QTest::newRow("-platform given")
            << "wayland"
            << "wayland-0"
            << ":0" << u""_s << QStringList{u"-platform"_s, u"wayland"_s} << true << u""_s;
        QTest::newRow("--platform given")
            << "wayland"
            << "wayland-0"
            << ":0" << u""_s << QStringList{u"--platform"_s, u"wayland"_s} << true << u""_s;
        // Shows that it is the platform option that counts in the rows above, not the mere
        // presence of arguments.
        QTest::newRow("other arguments")
            << "wayland"
            << "wayland-0"
            << ":0" << u""_s << QStringList{u"--version"_s} << true << u"xcb;wayland"_s;
        // Differs from the first row only in the missing plugin, so that alone turns the choice
        // off.
        QTest::newRow("xcb plugin missing") << "wayland"
                                            << "wayland-0"
                                            << ":0"
                                            << "" << none << false << "";
    }

    void choice() {
        QFETCH(QString, session);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(QString, qpa);
        QFETCH(QStringList, arguments);
        QFETCH(bool, xcbInstalled);
        QFETCH(QString, expected);
        // The values are matched to members by position, and four of them are strings, so a
        // changed member order would still compile.
        const PlatformSituation situation{session.toStdString(), wayland.toStdString(),
                                          display.toStdString(), qpa.toStdString(), xcbInstalled};
        std::vector<std::string> args;
        for (const QString& a : arguments)
            args.push_back(a.toStdString());
        QCOMPARE(QString::fromStdString(tallyclock::preferredPlatform(situation, args)), expected);
    }

    // The choice goes to Qt as "-platform xcb;wayland" right after the program's
    // name, leaving the user's arguments and the environment alone.
    void argumentsCarryTheChoice() {
        // The constructor below gets only the arguments, so the session has to be described
        // through the real environment.
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("WAYLAND_DISPLAY", "wayland-7");
        qputenv("DISPLAY", ":7");
        qunsetenv("QT_QPA_PLATFORM");
        // Qt-style argv needs writable char pointers, which data() gives. The strings are locals
        // that live until the end of the test, longer than both argument objects.
        std::string name = "tallyclock", flag = "--version";
        char* argv[] = {name.data(), flag.data(), nullptr};
        tallyclock::PlatformArguments chosen(2, argv);
        // The plugin's presence cannot be set from here as it can in choice(), so the test is
        // skipped where it is missing.
        if (chosen.chosen().empty())
            QSKIP("the xcb platform plugin is not installed");
        // The two arguments given plus "-platform" and its value make 4, so the closing null
        // pointer checked below is at index 4.
        QCOMPARE(chosen.argc(), 4);
        QStringList seen;
        for (int i = 0; i < chosen.argc(); ++i)
            seen << QString::fromUtf8(chosen.argv()[i]);
        QCOMPARE(seen,
                 (QStringList{u"tallyclock"_s, u"-platform"_s, u"xcb;wayland"_s, u"--version"_s}));
        QCOMPARE(chosen.argv()[4], nullptr);
        // The choice travels in the arguments alone; the variable unset above must still be empty.
        QVERIFY(qgetenv("QT_QPA_PLATFORM").isEmpty());

        // With the user's variable set the same two arguments must come out with nothing added,
        // closing null pointer included.
        qputenv("QT_QPA_PLATFORM", "wayland");
        tallyclock::PlatformArguments honoured(2, argv);
        QCOMPARE(honoured.argc(), 2);
        QCOMPARE(honoured.argv()[1], argv[1]);
        QCOMPARE(honoured.argv()[2], nullptr);
    }
};

// No application object is made, which fits code whose result has to be ready before the
// application is constructed.
QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "PlatformChoiceTest.moc"
