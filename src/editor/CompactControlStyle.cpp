// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CompactControlStyle.h"

#include <algorithm>

namespace tallyclock {

namespace {

// Narrows the controls drawn by the base style. Check boxes and radio buttons get fixed indicator
// sizes and label gaps, and spin boxes get slimmer arrows whose saved width goes to the edit
// field. Other metrics and controls pass through to QProxyStyle unchanged.
constexpr int kArrowWidth = 10;

}  // namespace

int CompactControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
    switch (metric) {
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return 3;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect CompactControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                          SubControl sub, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_SpinBox)
        return rect;
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    // Measured from the up arrow whichever part is asked for, so the parts shift by the same
    // amount. Arrows 16 wide save 6: their left edge and the field's right edge both move 6 to the
    // right. Arrows of 10 or less save 0.
    const int saved = std::max(0, up.width() - kArrowWidth);
    if (sub == SC_SpinBoxUp || sub == SC_SpinBoxDown) {
        rect.setLeft(rect.left() + saved);
    } else if (sub == SC_SpinBoxEditField) {
        rect.setRight(rect.right() + saved);
    }
    return rect;
}

}  // namespace tallyclock
