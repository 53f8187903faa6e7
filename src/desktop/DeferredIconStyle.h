// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace tallyclock {

// The application's style, unchanged but for one thing: the icon of a menu
// bar's overflow button is read from the style's files only when the button
// is drawn. Reading it at once made Qt probe the file with every image
// plugin (SVG, JPEG, GIF, ICO and whatever else is installed), loading each
// of them, for a button that a menu bar wide enough never shows.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Wraps the application's style once; later calls keep it.
    static void install();
};

}  // namespace tallyclock
