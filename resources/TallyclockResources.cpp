// SPDX-License-Identifier: GPL-3.0-or-later
#include "TallyclockResources.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <array>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerTallyclockResources() {
    Q_INIT_RESOURCE(tallyclock);
}

namespace tallyclock {

namespace {

std::array<QIcon, 2>& loadedIcons() {
    static std::array<QIcon, 2> icons;
    return icons;
}

QIcon loadIcon(const char* base) {
    QIcon icon;
    for (int size : kIconSizes) {
        // Read as PNG and nothing else: probing would load every image
        // plugin, the SVG one among them.
        QImageReader reader(QStringLiteral("%1-%2.png").arg(QLatin1String(base)).arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The images go with the application, not after it.
void dropLoadedIcons() {
    for (QIcon& icon : loadedIcons())
        icon = QIcon();
}

}  // namespace

void initResources() {
    static const bool registered = (registerTallyclockResources(), true);
    (void)registered;
}

QIcon iconResource(int id) {
    initResources();
    const char* base = nullptr;
    std::size_t slot = 0;
    switch (id) {
        case kIdleIconId:
            base = kIdleIconBase;
            break;
        case kRunningIconId:
            base = kRunningIconBase;
            slot = 1;
            break;
        default:
            return QIcon();
    }
    QIcon& icon = loadedIcons()[slot];
    if (icon.isNull()) {
        icon = loadIcon(base);
        if (QCoreApplication::instance() != nullptr)
            qAddPostRoutine(dropLoadedIcons);
    }
    return icon;
}

}  // namespace tallyclock
