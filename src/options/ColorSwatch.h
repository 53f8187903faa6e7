// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QPainter;
class QPalette;

namespace tallyclock {

// The look a swatch is painted in.
struct SwatchState {
    bool held = false;  // the button is pressed down
    bool disabled = false;
    bool focused = false;
};

// "0x%06X" of a COLORREF; a negative value shows all eight digits.
QString swatchText(std::int32_t color);
// White text when at least two of red, green and blue are below 0x80.
bool swatchWantsWhiteText(std::int32_t color);
// The colour a COLORREF (red in the low byte) paints with; no colour (-1)
// paints white.
QColor colorFromRef(std::int32_t color);
std::int32_t refFromColor(const QColor& color);

// Paints one swatch over the whole rectangle: its colour with a raised edge
// (sunken while held) and its value centred on it, or a plain button face with
// greyed text when disabled; a dotted focus rectangle 2 pixels inside.
void drawSwatch(QPainter& painter, const QRect& rect, const SwatchState& state, std::int32_t color,
                const QPalette& palette);

// Opens the colour chooser on the entry (white when it holds no colour). On
// confirmation the entry takes the chosen colour. The custom colours are the
// given table, or sixteen of this call's own when none is given.
bool chooseSwatchColor(QWidget* owner, std::int32_t& entry,
                       std::array<std::int32_t, 16>* customColors = nullptr);

// Test support: the next chooser answers at once without showing anything,
// with the colour (confirmed) or with a cancel (no colour). One answer serves
// one chooser.
void setNextChosenColor(std::optional<std::int32_t> color);
void clearNextChosenColor();
// The colour the last chooser opened on, answered or not.
std::optional<std::int32_t> lastChooserInitialColor();

// How a reader says a colour: its red, green and blue.
QString swatchColorDescription(std::int32_t color);

// A push button painted as the swatch of one colour entry, which it reads
// each time it paints. Readers hear its role and the colour it holds now.
class ColorSwatchButton : public QPushButton {
    Q_OBJECT
  public:
    ColorSwatchButton(const std::int32_t& entry, QWidget* parent = nullptr);

    void setRole(const QString& role) { role_ = role; }
    const QString& role() const { return role_; }
    std::int32_t color() const { return entry_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const std::int32_t& entry_;
    QString role_;
};

}  // namespace tallyclock
