// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/ColorSwatch.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>

namespace tallyclock {

namespace {

// The outer optional says whether an answer is waiting, the inner one whether that answer is a
// colour or a cancel.
std::optional<std::optional<std::int32_t>> nextAnswer;
std::optional<std::int32_t> lastInitial;

constexpr std::int32_t kWhite = 0xFFFFFF;

// One ring of an edge: top and left in one colour, bottom and right in the other.
void drawRing(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners belong
    // to the other colour. In a 10 by 6 ring at the origin the top line covers x 0 to 8, and the
    // right line all of x = 9.
    painter.fillRect(QRect(left, top, rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(left, top, 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(left, bottom, rect.width(), 1), bottomRight);
    painter.fillRect(QRect(right, top, 1, rect.height()), bottomRight);
}

// The two-ring Windows edge: raised shows light top-left and dark
// bottom-right, sunken the other way round.
void drawEdge(QPainter& painter, const QRect& rect, bool sunken, const QPalette& palette) {
    // The Active group is read whatever the widget's state, so the edge keeps its colours in a
    // background window and on a disabled swatch.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Light);
    const QColor light = palette.color(QPalette::Active, QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Active, QPalette::Dark);
    const QColor darkShadow = palette.color(QPalette::Active, QPalette::Shadow);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (sunken) {
        drawRing(painter, rect, shadow, highlight);
        drawRing(painter, inner, darkShadow, light);
    } else {
        drawRing(painter, rect, light, darkShadow);
        drawRing(painter, inner, highlight, shadow);
    }
}

// A dotted rectangle drawn by inverting every other pixel of its outline, so
// it shows on any colour and drawing it twice removes it.
void drawFocusRect(QPainter& painter, const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    // This mode ignores the pen's colour and inverts what is already painted; the pen of width 0
    // is cosmetic and stays one pixel wide under any scaling.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto dot = [&](int x, int y) {
        // The parity of x + y carries on round the corners, so the dots of neighbouring sides stay
        // in step.
        if ((x + y) % 2 == 0)
            painter.drawPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // In a rectangle one pixel high, top and bottom are the same row, and inverting it twice
        // would wipe the dots out again. The sides have the same guard below.
        if (rect.bottom() != rect.top())
            dot(x, rect.bottom());
    }
    // The corner rows are already done, so the sides run strictly between them; a second pass over
    // a corner would undo its dot.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left())
            dot(rect.right(), y);
    }
    painter.restore();
}

}  // namespace

QString swatchText(std::int32_t color) {
    // No colour: a stored -1.
    if (color < 0)
        return QCoreApplication::translate("Swatch", "なし");
    // Shown the way colours are written on Linux, #RRGGBB; the stored value
    // keeps red in its low byte.
    return colorFromRef(color).name(QColor::HexRgb).toUpper();
}

// Yellow, 0x00FFFF, has one dark channel (blue) and gets black text; pure blue, 0xFF0000, has two
// and gets white. For -1 all three low bytes read 0xFF, so the text is black, which suits the
// white that colorFromRef paints for it.
bool swatchWantsWhiteText(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    int dark = 0;
    for (int shift : {0, 8, 16})
        if (((value >> shift) & 0xFF) < 0x80)
            ++dark;
    return dark >= 2;
}

QColor colorFromRef(std::int32_t color) {
    if (color < 0)
        return QColor(Qt::white);
    // Red comes from the low byte: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives QColor(0,
    // 0, 255).
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The inverse of colorFromRef for real colours. Alpha is dropped and the result lies in 0 to
// 0xFFFFFF, so it can never come out as the negative "no colour".
std::int32_t refFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

void drawSwatch(QPainter& painter, const QRect& rect, const SwatchState& state, std::int32_t color,
                const QPalette& palette) {
    const QString text = swatchText(color);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor textColor;
    // Disabled wins over held: the edge stays raised and the swatch's own colour is not painted.
    // The text is drawn twice, first in the light colour one pixel down and right, then in grey on
    // top, which gives the engraved look.
    if (state.disabled) {
        painter.fillRect(rect, palette.color(QPalette::Active, QPalette::Button));
        drawEdge(painter, rect, false, palette);
        painter.setPen(palette.color(QPalette::Active, QPalette::Light));
        painter.drawText(rect.translated(1, 1), flags, text);
        textColor = palette.color(QPalette::Disabled, QPalette::Text);
    } else {
        painter.fillRect(rect, colorFromRef(color));
        drawEdge(painter, rect, state.held, palette);
        textColor = swatchWantsWhiteText(color) ? QColor(Qt::white) : QColor(Qt::black);
    }
    painter.setPen(textColor);
    painter.drawText(rect, flags, text);
    // Drawn last, because it inverts the finished pixels; anything painted after it would cover
    // the dots.
    if (state.focused)
        drawFocusRect(painter, rect.adjusted(2, 2, -2, -2));
    painter.restore();
}

// Returns whether the choice was confirmed; on a cancel the entry is untouched. The entry is
// written after the dialog's own event loop ends, so it must stay alive that long.
bool chooseSwatchColor(QWidget* owner, std::int32_t& entry,
                       std::array<std::int32_t, 16>* customColors) {
    const std::int32_t initial = entry < 0 ? kWhite : entry;
    // Recorded before the prepared answer is looked at, so lastChooserInitialColor reports the
    // colour in both paths.
    lastInitial = initial;
    if (nextAnswer) {
        const std::optional<std::int32_t> answer = *nextAnswer;
        // Used up before the cancel check, so a prepared cancel also serves one chooser only. The
        // custom colours are not touched on this path.
        nextAnswer.reset();
        if (!answer)
            return false;
        entry = *answer;
        return true;
    }

    // The chooser's custom colours are shared by the whole program; this call
    // shows its own table and leaves the shared one as it found it.
    std::array<std::int32_t, 16> ownTable;
    ownTable.fill(kWhite);
    std::array<std::int32_t, 16>& table = customColors ? *customColors : ownTable;
    std::array<QColor, 16> saved;
    // The shared colours must be saved and replaced before the chooser is built, so that it opens
    // with this call's table.
    for (int i = 0; i < 16; ++i) {
        saved[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, colorFromRef(table[static_cast<std::size_t>(i)]));
    }
    QColorDialog chooser(colorFromRef(initial), owner);
    const bool confirmed = chooser.exec() == QDialog::Accepted;
    // The table is read back before the shared colours are restored, as the other order would lose
    // the user's edits. This happens on a cancel too, so a caller's table keeps custom colours
    // defined in a chooser that was then dismissed.
    for (int i = 0; i < 16; ++i) {
        table[static_cast<std::size_t>(i)] = refFromColor(QColorDialog::customColor(i));
        QColorDialog::setCustomColor(i, saved[static_cast<std::size_t>(i)]);
    }
    // An entry without a colour opens on white, and confirming that white stores 0xFFFFFF, no
    // longer -1.
    if (confirmed)
        entry = refFromColor(chooser.selectedColor());
    return confirmed;
}

void setNextChosenColor(std::optional<std::int32_t> color) {
    // Assigning an empty colour still fills the outer optional, so it prepares a cancel; only
    // clearNextChosenColor takes a waiting answer away.
    nextAnswer = color;
}

void clearNextChosenColor() {
    nextAnswer.reset();
}

// Empty until the first chooser is asked for; clearing a prepared answer does not reset it.
std::optional<std::int32_t> lastChooserInitialColor() {
    return lastInitial;
}

QString swatchColorDescription(std::int32_t color) {
    // Goes by the painted colour, so an entry with no colour is described as white, 255 for each
    // part.
    const QColor painted = colorFromRef(color);
    return ColorSwatchButton::tr("赤%1 緑%2 青%3")
        .arg(painted.red())
        .arg(painted.green())
        .arg(painted.blue());
}

namespace {

// The swatch's name is its role and its value as painted, its description the
// colour in words; both read the entry when asked, so they follow a new colour.
class SwatchAccessible final : public QAccessibleWidget {
  public:
    explicit SwatchAccessible(ColorSwatchButton* swatch)
        : QAccessibleWidget(swatch, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // The cast holds because swatchFactory builds this class for a ColorSwatchButton only.
        const auto* swatch = static_cast<const ColorSwatchButton*>(widget());
        switch (t) {
            case QAccessible::Name:
                return swatch->role().isEmpty()
                           ? swatchText(swatch->color())
                           : swatch->role() + QLatin1Char(' ') + swatchText(swatch->color());
            case QAccessible::Description:
                return swatchColorDescription(swatch->color());
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override {
        // The press action comes first, followed by what the base class offers, such as taking the
        // focus.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // click() sends the same signals as a mouse click and does nothing on a disabled button,
        // so assistive tools and the mouse take one path.
        if (action == pressAction())
            static_cast<ColorSwatchButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// the swatch is served as well. Null leaves the object to the other factories.
QAccessibleInterface* swatchFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ColorSwatchButton::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SwatchAccessible(static_cast<ColorSwatchButton*>(object));
    return nullptr;
}

}  // namespace

// The button keeps a reference to the entry and not a copy, so the entry must outlive it and must
// not move. Changing the entry does not repaint the button; whoever changes it calls update().
ColorSwatchButton::ColorSwatchButton(const std::int32_t& entry, QWidget* parent)
    : QPushButton(parent), entry_(entry) {
    // The static makes the first swatch install the factory and later ones skip it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(swatchFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Enter keeps pressing the dialog's default button, not the swatch.
    setAutoDefault(false);
}

void ColorSwatchButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    SwatchState state;
    state.held = isDown();
    state.disabled = !isEnabled();
    state.focused = hasFocus();
    drawSwatch(painter, rect(), state, entry_, palette());
}

}  // namespace tallyclock
