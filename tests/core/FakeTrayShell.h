// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "core/TrayIcon.h"

// A notification area that records what the tray icon does with it.
class FakeTrayShell final : public tallyclock::TrayIcon::Shell {
  public:
    bool hasTray = true;
    bool shown = false;
    QIcon icon;
    QString tip;
    int adds = 0;
    int removes = 0;
    ClickHandler handler;

    bool available() const override { return hasTray; }
    void add(const QIcon& newIcon, const QString& newTip) override {
        ++adds;
        // Without a tray the desktop refuses the icon.
        shown = hasTray;
        icon = newIcon;
        tip = newTip;
    }
    bool modify(const QIcon& newIcon) override {
        if (!shown)
            return false;
        icon = newIcon;
        return true;
    }
    void setTip(const QString& newTip) override {
        if (shown)
            tip = newTip;
    }
    void remove() override {
        ++removes;
        shown = false;
    }
    void setClickHandler(ClickHandler newHandler) override { handler = std::move(newHandler); }

    void click(tallyclock::TrayIcon::Click which) {
        if (handler)
            handler(which);
    }
};

// Whether an icon shows the tray icon's image 0 or 1 (-1: neither).
inline int imageOf(const tallyclock::TrayIcon& tray, const QIcon& icon) {
    const QImage shown = icon.pixmap(16, 16).toImage();
    for (int i = 0; i < 2; ++i) {
        const QIcon& image = tray.images()[static_cast<std::size_t>(i)];
        if (image.cacheKey() == icon.cacheKey() || image.pixmap(16, 16).toImage() == shown)
            return i;
    }
    return -1;
}
