// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include "options/ColorSwatch.h"

using namespace tallyclock;

// The test tables below carry colours as std::int32_t through QTest::addColumn and QFETCH, and
// both need a type that Qt's meta-type system knows.
Q_DECLARE_METATYPE(std::int32_t)

namespace {

// The checks depend on this size. The focus dots they expect lie where x + y is even: 2 + 2 = 4, 4
// + 2 = 6, and at the far corner 117 + 21 = 138. Changing one dimension by one would make that
// last sum odd.
constexpr int kWidth = 120;
constexpr int kHeight = 24;
// A point of the fill, away from the edge, the focus rectangle and the text.
constexpr QPoint kFillPoint(5, 12);

// Distinct edge and face colours, so every pixel tells where it came from.
QPalette testPalette() {
    QPalette palette;
    // Light is deliberately not pure white: disabledLook counts highlight pixels in this colour
    // and also demands that no pixel is 255, 255, 255.
    palette.setColor(QPalette::Light, QColor(0xF1, 0xF2, 0xF3));
    palette.setColor(QPalette::Midlight, QColor(0xD1, 0xD2, 0xD3));
    palette.setColor(QPalette::Dark, QColor(0x81, 0x82, 0x83));
    palette.setColor(QPalette::Shadow, QColor(0x11, 0x12, 0x13));
    palette.setColor(QPalette::Button, QColor(0xC1, 0xC2, 0xC3));
    // Set for the Disabled group alone. The calls above name no group and so apply to all of them.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x61, 0x62, 0x63));
    return palette;
}

// Draws one swatch over the whole image with a fixed font and palette, so the tests can compare
// single pixels by exact value.
QImage paint(std::int32_t color, SwatchState state,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(kWidth, kHeight, format);
    // A background that matches none of the expected colours, so a pixel that drawSwatch leaves
    // out fails its comparison.
    image.fill(QColor(0x12, 0x34, 0x56));
    QPainter painter(&image);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    // countInText matches exact colours. Smoothed glyph edges would be blends of text and fill and
    // would drop out of the count.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    drawSwatch(painter, image.rect(), state, color, testPalette());
    // Ended by hand because the painter's destructor runs only after the return value has been
    // made, when the image should no longer be in use as a paint device.
    painter.end();
    return image;
}

// QColor::rgb() gives alpha 255, so comparing it with QImage::pixel() also demands an opaque
// pixel.
QRgb rgb(const QColor& color) {
    return color.rgb();
}

// How many pixels of the text area have exactly this colour.
int countInText(const QImage& image, QRgb color) {
    int count = 0;
    // Leaving out three pixels on each side skips the two edge lines and the focus line at offset
    // 2. What remains is x 3 to 116 and y 3 to 20.
    for (int y = 3; y < kHeight - 3; ++y)
        for (int x = 3; x < kWidth - 3; ++x)
            if (image.pixel(x, y) == color)
                ++count;
    return count;
}

// Inverts the three colour parts and keeps alpha at 255: red (255, 0, 0) becomes (0, 255, 255).
QRgb inverted(QRgb color) {
    return qRgb(255 - qRed(color), 255 - qGreen(color), 255 - qBlue(color));
}

}  // namespace

// The tests work at three levels: the colour helpers by value, drawSwatch through images made by
// paint(), and the button and chooser through a colour entry owned by the test. A function whose
// name ends in _data supplies the rows for the test of the same name.
class ColorSwatchTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls this before each test function and each data row, so an answer set for the
    // chooser in one test does not reach the next.
    void init() { clearNextChosenColor(); }

    void textOfColour_data() {
        QTest::addColumn<std::int32_t>("color");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("white");
        // The integer holds red in its lowest byte, while the text puts red first: 0x0000FF is
        // shown as #FF0000.
        QTest::newRow("pure red") << std::int32_t{0x0000FF} << "#FF0000" << true;
        // The two greys pin the limit for the text colour: 0x80 in all three parts no longer wants
        // white, 0x7F still does.
        QTest::newRow("grey 80") << std::int32_t{0x808080} << "#808080" << false;
        QTest::newRow("grey 7F") << std::int32_t{0x7F7F7F} << "#7F7F7F" << true;
        QTest::newRow("white") << std::int32_t{0xFFFFFF} << "#FFFFFF" << false;
        QTest::newRow("black") << std::int32_t{0} << "#000000" << true;
        // Two parts are at 0x80 or above here and white is not wanted. Pure red has one such part
        // and does want white, so a single bright part is not enough for dark text.
        QTest::newRow("one dark component") << std::int32_t{0x80FF00} << "#00FF80" << false;
        // -1 stands for no colour. It has a word of its own instead of a hex code, and it counts
        // as a light fill.
        QTest::newRow("no colour") << std::int32_t{-1} << "なし" << false;
    }
    void textOfColour() {
        QFETCH(std::int32_t, color);
        QFETCH(QString, text);
        QFETCH(bool, white);
        QCOMPARE(swatchText(color), text);
        QCOMPARE(swatchWantsWhiteText(color), white);
    }

    // The fill, the text colour and the two edges, released and held.
    void paintsColourTextAndEdge_data() {
        QTest::addColumn<std::int32_t>("color");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("held");
        const QColor white(Qt::white);
        const QColor black(Qt::black);
        const struct {
            const char* name;
            std::int32_t color;
            QColor fill;
            QColor text;
        } cases[] = {
            {"pure red", 0x0000FF, QColor(255, 0, 0), white},
            {"grey 80", 0x808080, QColor(0x80, 0x80, 0x80), black},
            {"grey 7F", 0x7F7F7F, QColor(0x7F, 0x7F, 0x7F), white},
            {"white", 0xFFFFFF, white, black},
            {"no colour", -1, white, black},
        };
        // Crosses the five colours with both button states, which makes ten rows with names such
        // as "pure red held".
        for (const auto& c : cases) {
            for (bool held : {false, true})
                QTest::addRow("%s %s", c.name, held ? "held" : "released")
                    << c.color << c.fill << c.text << held;
        }
    }
    void paintsColourTextAndEdge() {
        QFETCH(std::int32_t, color);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QFETCH(bool, held);
        SwatchState state;
        state.held = held;
        const QImage image = paint(color, state);
        const QPalette palette = testPalette();

        QCOMPARE(image.pixel(kFillPoint), rgb(fill));
        // The bound only shows that glyphs were drawn. An exact count would tie the test to the
        // shapes of one font.
        QVERIFY(countInText(image, rgb(text)) > 10);
        const QColor other = text == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
        // With a white fill and black text the other colour is the fill itself and covers most of
        // the area, so the check would fail. On grey 80 it applies, and no white pixel may appear.
        if (other != fill)
            QCOMPARE(countInText(image, rgb(other)), 0);

        // Holding the button swaps the light pair and the dark pair. Released, the top left has
        // Midlight outside and Light inside; held, it has Dark outside and Shadow inside, and the
        // bottom right changes the opposite way.
        const QColor outerTopLeft = palette.color(held ? QPalette::Dark : QPalette::Midlight);
        const QColor innerTopLeft = palette.color(held ? QPalette::Shadow : QPalette::Light);
        const QColor outerBottomRight = palette.color(held ? QPalette::Light : QPalette::Shadow);
        const QColor innerBottomRight = palette.color(held ? QPalette::Midlight : QPalette::Dark);
        QCOMPARE(image.pixel(0, 0), rgb(outerTopLeft));
        // A point halfway down the left side shows that the edge is a line and not just a corner
        // pixel.
        QCOMPARE(image.pixel(0, kHeight / 2), rgb(outerTopLeft));
        QCOMPARE(image.pixel(1, 1), rgb(innerTopLeft));
        QCOMPARE(image.pixel(kWidth - 1, kHeight - 1), rgb(outerBottomRight));
        QCOMPARE(image.pixel(kWidth / 2, kHeight - 1), rgb(outerBottomRight));
        QCOMPARE(image.pixel(kWidth - 2, kHeight - 2), rgb(innerBottomRight));
        // Inside the edge, without focus, nothing but the fill on the frame line.
        QCOMPARE(image.pixel(2, 2), rgb(fill));
    }

    // The focus rectangle lies two pixels inside, every other pixel inverted.
    void focusRectangleInsideTheEdge_data() {
        QTest::addColumn<std::int32_t>("color");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("held");
        QTest::newRow("red released") << std::int32_t{0x0000FF} << QColor(255, 0, 0) << false;
        QTest::newRow("red held") << std::int32_t{0x0000FF} << QColor(255, 0, 0) << true;
        QTest::newRow("white released") << std::int32_t{0xFFFFFF} << QColor(Qt::white) << false;
        QTest::newRow("grey held") << std::int32_t{0x808080} << QColor(0x80, 0x80, 0x80) << true;
    }
    void focusRectangleInsideTheEdge() {
        QFETCH(std::int32_t, color);
        QFETCH(QColor, fill);
        QFETCH(bool, held);
        SwatchState state;
        state.held = held;
        state.focused = true;
        // The inversion has to give the same pixels on an image with an alpha channel and on one
        // without.
        for (auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            const QImage image = paint(color, state, format);
            // For the grey row the dot differs from the fill by one step per part, 0x7F against
            // 0x80, so only an exact comparison can tell them apart.
            const QRgb dot = inverted(rgb(fill));
            QCOMPARE(image.pixel(2, 2), dot);
            QCOMPARE(image.pixel(3, 2), rgb(fill));
            QCOMPARE(image.pixel(4, 2), dot);
            QCOMPARE(image.pixel(2, 4), dot);
            QCOMPARE(image.pixel(kWidth - 3, kHeight - 3), dot);
            // An inversion that also flipped alpha would turn 255 into 0 here.
            QCOMPARE(qAlpha(image.pixel(2, 2)), 255);
            // The edge stays as it was.
            QCOMPARE(image.pixel(1, 1),
                     rgb(testPalette().color(held ? QPalette::Shadow : QPalette::Light)));
            QCOMPARE(image.pixel(kFillPoint), rgb(fill));
        }
    }

    // Disabled: a plain button face, text in grey with a highlight one pixel
    // right and down, whatever the colour.
    void disabledLook() {
        SwatchState state;
        state.disabled = true;
        const QPalette palette = testPalette();
        const QImage image = paint(0x0000FF, state);
        QCOMPARE(image.pixel(kFillPoint), rgb(palette.color(QPalette::Button)));
        QCOMPARE(image.pixel(0, 0), rgb(palette.color(QPalette::Midlight)));
        QCOMPARE(image.pixel(kWidth - 1, kHeight - 1), rgb(palette.color(QPalette::Shadow)));
        QVERIFY(countInText(image, rgb(palette.color(QPalette::Disabled, QPalette::Text))) > 10);
        // The bound is lower than for the text because the two copies lie one pixel apart and one
        // can cover part of the other.
        QVERIFY(countInText(image, rgb(palette.color(QPalette::Light))) > 3);
        // The swatch was given pure red, which would have white text when enabled. Neither colour
        // may show in the disabled look.
        QCOMPARE(countInText(image, qRgb(255, 0, 0)), 0);
        QCOMPARE(countInText(image, qRgb(255, 255, 255)), 0);
    }

    // The button paints its entry as it is at the time, down or up.
    void buttonPaintsItsEntry() {
        // Declared before the button, which goes on reading this variable, so the entry outlives
        // it.
        std::int32_t entry = 0x0000FF;
        ColorSwatchButton button(entry);
        button.resize(kWidth, kHeight);
        QImage up = button.grab().toImage();
        QCOMPARE(up.pixel(kFillPoint), qRgb(255, 0, 0));
        const QRgb raisedCorner = up.pixel(1, 1);
        // Changed behind the button's back: the second grab must show the new value without any
        // call that hands it over.
        entry = 0x00FF00;
        button.setDown(true);
        QImage down = button.grab().toImage();
        QCOMPARE(down.pixel(kFillPoint), qRgb(0, 255, 0));
        QVERIFY(down.pixel(1, 1) != raisedCorner);
        QCOMPARE(down.pixel(1, 1),
                 button.palette().color(QPalette::Active, QPalette::Shadow).rgb());
    }

    void chooserConfirmedTakesTheColour() {
        std::int32_t entry = 0x123456;
        setNextChosenColor(0x00FF00);
        QVERIFY(chooseSwatchColor(nullptr, entry));
        QCOMPARE(entry, 0x00FF00);
        // The chooser must have opened on the colour the entry held before the choice replaced it.
        QCOMPARE(*lastChooserInitialColor(), 0x123456);
    }

    void chooserCancelledLeavesTheEntry() {
        std::int32_t entry = 0x123456;
        // std::nullopt plays a user who cancels the chooser.
        setNextChosenColor(std::nullopt);
        QVERIFY(!chooseSwatchColor(nullptr, entry));
        QCOMPARE(entry, 0x123456);
    }

    void noColourOpensOnWhite() {
        std::int32_t entry = -1;
        setNextChosenColor(std::nullopt);
        QVERIFY(!chooseSwatchColor(nullptr, entry));
        QCOMPARE(*lastChooserInitialColor(), 0xFFFFFF);
        // White is only the colour the chooser starts on. After a cancel the entry must still say
        // no colour.
        QCOMPARE(entry, -1);
    }

    void colourRefRoundTrip() {
        QCOMPARE(colorFromRef(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(colorFromRef(0xFF0000), QColor(0, 0, 255));
        // Red goes to the low byte and blue to the high one: 0x12 + (0x34 << 8) + (0x56 << 16) =
        // 0x563412.
        QCOMPARE(refFromColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    }
};

QTEST_MAIN(ColorSwatchTest)
#include "ColorSwatchTest.moc"
