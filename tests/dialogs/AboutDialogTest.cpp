// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "AppIdentity.h"
#include "desktop/OpenTarget.h"
#include "dialogs/AboutDialog.h"

using tallyclock::AboutDialog;

// Drives the About dialog with real mouse and key events and reads its labels back. The link test
// installs a handler through setOpenTargetHandler that records each request, and cleanup(), which
// Qt Test runs after every test function, removes it before the next one. The closing tests expect
// result 1 from the button and from both keys. The last test goes through runAboutDialog, which
// blocks until the dialog ends, so its inner steps run from a timer.
class AboutDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { tallyclock::setOpenTargetHandler({}); }

    void contents() {
        AboutDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("ABOUTDLG"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        QCOMPARE(dialog.nameLabel()->text(), QStringLiteral("Tallyclock"));
        QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("Version 1.02"));
        QVERIFY(!dialog.copyrightLabel()->text().isEmpty());
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        QVERIFY(dialog.okButton()->isDefault());

        const QFont title = dialog.nameLabel()->font();
        QVERIFY(title.bold());
        // The title's font is sized in pixels to the height of its label, so the two must change
        // together.
        QCOMPARE(title.pixelSize(), dialog.nameLabel()->contentsRect().height());

        QLabel* link = dialog.linkLabel();
        QCOMPARE(link->text(), QString::fromUtf8(tallyclock::kHomePageUrl));
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!dialog.versionLabel()->font().underline());
    }

    // Every opening shows the program's one icon: its image is cached once,
    // not once more per opening.
    void iconSharedAcrossOpenings() {
        auto iconKey = [] {
            AboutDialog dialog(nullptr);
            auto* icon = dialog.findChild<QLabel*>(QStringLiteral("aboutIcon"));
            return icon->pixmap().cacheKey();
        };
        const qint64 first = iconKey();
        // A null pixmap has cache key 0. Without this check two missing images would compare equal
        // below.
        QVERIFY(first != 0);
        QCOMPARE(iconKey(), first);
    }

    void linkOpensTheHomePage() {
        QList<QUrl> opened;
        tallyclock::setOpenTargetHandler([&opened](const tallyclock::OpenRequest& request) {
            opened.append(request.url);
            return true;
        });
        AboutDialog dialog(nullptr);
        dialog.show();
        QTest::mouseClick(dialog.versionLabel(), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(dialog.linkLabel(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QString::fromUtf8(tallyclock::kHomePageUrl))});
        QVERIFY(dialog.isVisible());

        // A double click arrives as a click, a double click and a release;
        // only its first click opens the page.
        opened.clear();
        QTest::mouseClick(dialog.linkLabel(), Qt::LeftButton);
        QTest::mouseDClick(dialog.linkLabel(), Qt::LeftButton);
        QTest::mouseRelease(dialog.linkLabel(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The 600 ms delay parts this click from the double click before it, so it counts as a new
        // first click and takes the size from 1 to 2.
        QTest::mouseClick(dialog.linkLabel(), Qt::LeftButton, {}, QPoint(), 600);
        QCOMPARE(opened.size(), 2);
    }

    // The dialog has one answer, which Escape gives as well.
    void okEnterAndEscapeEndWithOne_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void okEnterAndEscapeEndWithOne() {
        QFETCH(int, key);
        AboutDialog dialog(nullptr);
        // open() returns at once, unlike exec(), so the test itself can send the input that ends
        // the dialog.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (key == 0)
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        // QDialog's own reject() would leave 0 here for Escape.
        QCOMPARE(dialog.result(), 1);
    }

    void commandOpensItCentredOnTheScreen() {
        QWidget owner;
        // The owner's centre, near (99, 49), lies far from the screen's, so a dialog centred on
        // its owner would fail below.
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
        QRect shown;
        // Queued before the blocking call; it fires inside the dialog's event loop, and its click
        // on OK lets runAboutDialog return.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            shown = dialog->frameGeometry();
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QCOMPARE(tallyclock::runAboutDialog(&owner), 1);
        const QRect screen = owner.screen()->availableGeometry();
        // Halving whole pixels can differ by one: a 300 wide dialog on an 801 wide screen starts
        // at 250 and has its centre at 399, the screen at 400.
        QVERIFY(qAbs(shown.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(shown.center().y() - screen.center().y()) <= 1);
    }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
