// SPDX-License-Identifier: GPL-3.0-or-later
#include "Manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "desktop/BuildConfig.h"
#include "desktop/MessageBox.h"
#include "desktop/OpenTarget.h"

namespace tallyclock {

QString findManual(const QString& programDir) {
    const QString page = QStringLiteral("/index.html");
    const QString candidates[] = {
        QDir::cleanPath(programDir + QLatin1Char('/') + QString::fromUtf8(kManualFromProgram) +
                        page),
        QDir::cleanPath(QString::fromUtf8(kManualInstalledDir) + page),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

QString helpTarget() {
    const QString configured = QString::fromUtf8(kHelpUrl);
    if (!configured.isEmpty())
        return configured;
    return findManual(QCoreApplication::applicationDirPath());
}

void openHelp(QWidget* owner, const QString& target) {
    if (!openTarget(target))
        showMessage(owner, MessageKind::Exclamation,
                    QCoreApplication::translate("Dialog", kHelpFailedText));
}

}  // namespace tallyclock
