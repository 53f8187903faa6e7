// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

namespace tallyclock {

// The dialog font of the program's windows ("ＭＳ Ｐゴシック", 9 points, served
// here by IPA P Gothic).
QFont dialogFont();

// Template positions in dialog units of a font: 1 unit across is a quarter of
// the average character width, 1 unit down an eighth of the character height.
struct DialogUnits {
    int baseX = 1;
    int baseY = 1;

    static DialogUnits of(const QFont& font);
    int x(int units) const { return (units * baseX + 2) / 4; }
    int y(int units) const { return (units * baseY + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(x(left), y(top), x(width), y(height));
    }
};

}  // namespace tallyclock
