// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace tallyclock {

// The compact look of the editor's template controls: narrow up-down arrows
// beside the time pickers, and check marks close to their texts, so that the
// texts fit the template's sizes.
class CompactControlStyle final : public QProxyStyle {
    Q_OBJECT
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

}  // namespace tallyclock
