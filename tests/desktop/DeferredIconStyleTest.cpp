// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "desktop/DeferredIconStyle.h"

using namespace tallyclock;

namespace {

// Qt loads its image format plugins as shared libraries from a folder named imageformats, so a
// loaded one shows up by path in the memory map of the process.
bool imagePluginsMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Without a readable map nothing can be proved, so the answer is the one that makes the test
    // fail.
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    return maps.readAll().contains("imageformats");
}

}  // namespace

// Installs the style, proves that building a menu bar loads no image plugin, then shows the bar
// and compares its overflow icon with the one from the base style.
class DeferredIconStyleTest : public QObject {
    Q_OBJECT
  private slots:
    // A menu bar costs no image plugin until its overflow button is drawn,
    // and then shows the icon the style itself gives.
    void overflowIconIsReadWhenDrawn() {
        // Read before install() puts the new style in place of this one.
        const QString styleName = QApplication::style()->name();
        DeferredIconStyle::install();
        auto* style = qobject_cast<DeferredIconStyle*>(QApplication::style());
        QVERIFY(style != nullptr);
        QCOMPARE(style->baseStyle()->name().toLower(), styleName.toLower());
        QStyle* installed = QApplication::style();
        DeferredIconStyle::install();  // kept, not wrapped twice
        QCOMPARE(QApplication::style(), installed);

        QWidget window;
        auto* bar = new QMenuBar(&window);
        // Twelve menus cannot fit into a width of 120, which forces the overflow button to appear.
        for (int i = 0; i < 12; ++i)
            bar->addMenu(QStringLiteral("Menu %1").arg(i))->addAction(QStringLiteral("x"));
        // Has to come before show(), since drawing the button is what reads the icon.
        QVERIFY(!imagePluginsMapped());

        bar->setGeometry(0, 0, 120, bar->sizeHint().height());
        window.resize(120, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* overflow = bar->findChild<QToolButton*>();
        QVERIFY(overflow != nullptr);
        QTRY_VERIFY(overflow->isVisible());
        const QSize size = overflow->iconSize();
        const QImage shown = overflow->icon().pixmap(size).toImage();
        // Asks the base style directly, past the proxy, so the proxy's icon is not compared with
        // itself.
        const QIcon own = qobject_cast<QProxyStyle*>(QApplication::style())
                              ->baseStyle()
                              ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, own.pixmap(size).toImage());
    }
};

QTEST_MAIN(DeferredIconStyleTest)
#include "DeferredIconStyleTest.moc"
