// SPDX-License-Identifier: GPL-3.0-or-later
#include "Manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "desktop/BuildConfig.h"
#include "desktop/OpenTarget.h"
#include "dialogkit/MessageBox.h"

namespace tallyclock {

QString findManual(const QString& programDir, UiLanguage language) {
    const QString folders[] = {
        QDir::cleanPath(programDir + QLatin1Char('/') + QString::fromUtf8(kManualFromProgram)),
        QDir::cleanPath(programDir + QLatin1Char('/') + QString::fromUtf8(kManualFromCommand)),
        QDir::cleanPath(QString::fromUtf8(kManualInstalledDir)),
    };
    // The Japanese page is in the list for every language, as the last resort.
    QStringList pages;
    if (language == UiLanguage::English)
        pages << QStringLiteral("/index.en.html");
    pages << QStringLiteral("/index.html");
    // Pages form the outer loop, so language outranks location: an English page in the install
    // folder is chosen over a Japanese one beside the program.
    for (const QString& page : pages)
        for (const QString& folder : folders)
            if (QFileInfo(folder + page).isFile())
                return folder + page;
    return {};
}

QString helpTarget() {
    // A configured page is returned as it is, with no check that it exists.
    const QString configured = QString::fromUtf8(kHelpUrl);
    if (!configured.isEmpty())
        return configured;
    return findManual(QCoreApplication::applicationDirPath(), currentUiLanguage());
}

void openHelp(QWidget* owner, const QString& target,
              std::function<void(const QString& message)> tell) {
    // The opener can report failure seconds later, when the owner may be gone. hasOwner tells an
    // owner since destroyed (no box) from none given (a box without a parent). tell runs in either
    // case, so what it captures must still be valid then.
    QPointer<QWidget> guarded(owner);
    auto failed = [guarded, hasOwner = owner != nullptr, tell] {
        const QString message = QCoreApplication::translate("Dialog", kHelpFailedText);
        if (tell)
            tell(message);
        else if (guarded || !hasOwner)
            showMessage(guarded.data(), MessageKind::Exclamation, message);
    };
    // An empty target fails here at once.
    if (!openTarget(target, failed))
        failed();
}

}  // namespace tallyclock
