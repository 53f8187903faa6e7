// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace tallyclock {

namespace {

std::unique_ptr<QTranslator> ownTexts;
std::unique_ptr<QTranslator> qtTexts;

void removeInstalled() {
    for (std::unique_ptr<QTranslator>* t : {&ownTexts, &qtTexts}) {
        if (*t)
            QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

std::string translateThroughQt(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

}  // namespace

void installTranslations(UiLanguage language) {
    removeInstalled();
    setCurrentUiLanguage(language);
    if (language == UiLanguage::English) {
        ownTexts = std::make_unique<QTranslator>();
        if (ownTexts->load(QStringLiteral(":/i18n/tallyclock_en.qm")))
            QCoreApplication::installTranslator(ownTexts.get());
        else
            ownTexts.reset();
        setUiTextTranslator(translateThroughQt);
        // Qt's own texts are English already.
        return;
    }
    setUiTextTranslator(nullptr);
    qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts.get());
    else
        qtTexts.reset();
}

UiLanguage installTranslationsFromEnvironment() {
    const UiLanguage language = chooseUiLanguage(LanguageEnvironment::ofProcess());
    installTranslations(language);
    return language;
}

}  // namespace tallyclock
