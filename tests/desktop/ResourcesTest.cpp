// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "TallyclockResources.h"

namespace {

// Counts pixels that are not fully transparent.
int paintedPixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { tallyclock::initResources(); }

    // The window and tray icons are images that need no SVG support: the
    // SVG module stays unloaded until something else asks for it.
    void windowIconsWithoutSvg() {
        for (int id : {tallyclock::kIdleIconId, tallyclock::kRunningIconId}) {
            const QIcon icon = tallyclock::iconResource(id);
            for (int size : {16, 22, 32, 64}) {
                const QPixmap pixmap = icon.pixmap(size, size);
                QCOMPARE(pixmap.size(), QSize(size, size));
                QVERIFY(paintedPixels(pixmap) > size * size / 4);
            }
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("libQt6Svg"));
        QVERIFY(!mapped.contains("libqsvgicon"));
    }

    // The installed scalable icon renders.
    void applicationIconRenders() {
        const QIcon icon(QString::fromLatin1(tallyclock::kAppIconPath));
        for (int size : {16, 32}) {
            const QPixmap pixmap = icon.pixmap(size, size);
            QCOMPARE(pixmap.size(), QSize(size, size));
            QVERIFY(paintedPixels(pixmap) > size * size / 4);
        }
    }

    void iconsByResourceId() {
        QVERIFY(!tallyclock::iconResource(1).isNull());
        QVERIFY(!tallyclock::iconResource(51).isNull());
        QVERIFY(tallyclock::iconResource(2).isNull());
        // Idle and running must look different.
        const QImage idle = tallyclock::iconResource(1).pixmap(16, 16).toImage();
        const QImage running = tallyclock::iconResource(51).pixmap(16, 16).toImage();
        QVERIFY(idle != running);
        tallyclock::initResources();  // a second call is harmless
        QVERIFY(!tallyclock::iconResource(1).isNull());
    }
};

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
