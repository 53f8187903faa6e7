// SPDX-License-Identifier: GPL-3.0-or-later
#include "Manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "desktop/BuildConfig.h"
#include "desktop/OpenTarget.h"
#include "dialogkit/MessageBox.h"

namespace tallyclock {

QString findManual(const QString& programDir, UiLanguage language) {
    const QString folders[] = {
        QDir::cleanPath(programDir + QLatin1Char('/') + QString::fromUtf8(kManualFromProgram)),
        QDir::cleanPath(QString::fromUtf8(kManualInstalledDir)),
    };
    QStringList pages;
    if (language == UiLanguage::English)
        pages << QStringLiteral("/index.en.html");
    pages << QStringLiteral("/index.html");
    for (const QString& page : pages)
        for (const QString& folder : folders)
            if (QFileInfo(folder + page).isFile())
                return folder + page;
    return {};
}

QString helpTarget() {
    const QString configured = QString::fromUtf8(kHelpUrl);
    if (!configured.isEmpty())
        return configured;
    return findManual(QCoreApplication::applicationDirPath(), currentUiLanguage());
}

void openHelp(QWidget* owner, const QString& target) {
    if (!openTarget(target))
        showMessage(owner, MessageKind::Exclamation,
                    QCoreApplication::translate("Dialog", kHelpFailedText));
}

}  // namespace tallyclock
