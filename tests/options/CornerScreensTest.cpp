// SPDX-License-Identifier: GPL-3.0-or-later
// The corner button on a desktop of two screens side by side: the corners
// come from the screen that holds the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "OptionsTestSupport.h"

using namespace tallyclock;
using namespace tallyclock::test;
namespace id = tallyclock::optionsdlg;

// Checks which screen the corner button measures from when the desktop has two. main() writes a
// screen layout for Qt's offscreen platform and points the environment at it before the
// application object exists. Each data row then places the host's frame, opens the dialog and
// clicks the corner button twice, first for the bottom right corner and then for the top left,
// comparing both coordinate edits with the expected screen area.
class CornerScreensTest : public QObject {
    Q_OBJECT

  private slots:
    // Fails at once if the layout file was not picked up, as the rows below would mean nothing on
    // a single screen.
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void cornersOfTheMainWindowsScreen_data() {
        QTest::addColumn<QPoint>("mainWindow");
        QTest::addColumn<QRect>("area");
        const QRect left(0, 0, 800, 600);
        const QRect right(800, 0, 1024, 768);
        QTest::newRow("on the right screen") << QPoint(900, 50) << right;
        // The point 16 pixels inside the corner decides.
        QTest::newRow("corner just left of the right screen") << QPoint(790, 50) << right;
        // 783 + 16 is 799, the last column of the left screen; 790 + 16 in the row above is 806
        // and already on the right one.
        QTest::newRow("corner 17 pixels left of it") << QPoint(783, 50) << left;
        QTest::newRow("on the left screen") << QPoint(100, 100) << left;
        QTest::newRow("off every screen: the primary one") << QPoint(-500, -500) << left;
    }
    void cornersOfTheMainWindowsScreen() {
        QFETCH(QPoint, mainWindow);
        QFETCH(QRect, area);
        Profile profile;
        AppOptions options(profile.store());
        RecordingHost host;
        // The frame is placed before the dialog is built and the button is clicked.
        host.frame.moveTo(mainWindow);
        OptionsDialog dialog(nullptr, profile.store(), options, host);
        dialog.show();
        auto* corner = dialog.control<QAbstractButton>(id::kCornerButton);
        QLineEdit* x = dialog.control<QLineEdit>(id::kCompactXEdit);
        QLineEdit* y = dialog.control<QLineEdit>(id::kCompactYEdit);
        QTest::mouseClick(corner, Qt::LeftButton);
        // On the right screen this is 1824 less the display width. The y below leaves room for
        // three display heights.
        QCOMPARE(x->text(), QString::number(area.x() + area.width() - host.displaySize.width()));
        QCOMPARE(y->text(),
                 QString::number(area.y() + area.height() - 3 * host.displaySize.height()));
        QTest::mouseClick(corner, Qt::LeftButton);
        QCOMPARE(x->text(), QString::number(area.x()));
        QCOMPARE(y->text(), QString::number(area.y()));
    }
};

int main(int argc, char** argv) {
    // Two offscreen screens, the primary one on the left.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1},
        {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}
    ]})");
    // Closing flushes the layout, so that the platform plugin reads a complete file.
    file.close();
    const QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
    ::setenv("QT_QPA_PLATFORM", platform.constData(), 1);
    // The platform is chosen in this constructor, so the variable has to be set by now, and the
    // temporary directory must still exist.
    QApplication app(argc, argv);
    CornerScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CornerScreensTest.moc"
