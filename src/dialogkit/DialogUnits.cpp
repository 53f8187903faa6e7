// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace tallyclock {

// Chooses the dialog font and measures a font for the pixel bases that DialogUnits scales template
// positions by.
QFont dialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPA Pゴシック")});
    font.setPointSize(9);
    return font;
}

DialogUnits DialogUnits::of(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units;
    // 52 letters over 26 is twice the average width, so halving rounds: 338 pixels give 13, then
    // 7.
    units.baseX = std::max(1, (letters / 26 + 1) / 2);
    units.baseY = std::max(1, metrics.height());
    return units;
}

}  // namespace tallyclock
