// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the command's shell completions at build time, from its option
// table, with the descriptions in English:
//   tallyclock-completions FOLDER   ->  FOLDER/bash/NAME, zsh/_NAME, fish/NAME.fish
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "AppIdentity.h"
#include "remote/CompletionScripts.h"
#include "translations/Translations.h"

// Builds one path per shell under the given folder and saves that shell's script there, stopping
// with exit code 1 at the first file that fails and leaving the scripts already saved.
int main(int argc, char** argv) {
    using namespace tallyclock;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tallyclock-completions FOLDER\n", stderr);
        return 2;
    }
    // Comes before the first optionSyntax() call, so that the texts it yields can go through the
    // installed English translation.
    installTranslations(UiLanguage::English);
    const QString command = QString::fromUtf8(kBinaryName);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        CompletionShell shell;
        QString file;
    } outputs[] = {
        {CompletionShell::Bash, QStringLiteral("bash/") + command},
        {CompletionShell::Zsh, QStringLiteral("zsh/_") + command},
        {CompletionShell::Fish, QStringLiteral("fish/") + command + QStringLiteral(".fish")},
    };
    for (const auto& output : outputs) {
        const QString path = folder + QLatin1Char('/') + output.file;
        // The result is not looked at: a folder that could not be made shows up as a failed open
        // just below, which names the path.
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
        // does not leave half a script.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(completionScript(output.shell, command, optionSyntax()).toUtf8()) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "tallyclock-completions: %s: %s\n", qPrintable(path),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
