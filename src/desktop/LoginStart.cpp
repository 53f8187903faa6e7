// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LoginStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "AppIdentity.h"
#include "desktop/BuildConfig.h"

namespace tallyclock {

namespace {

// One argument of an Exec line: quoted when it holds more than plain path
// characters. Inside quotes ", `, $ and \ take a backslash; the file's own
// string escaping then doubles every backslash; % is doubled for the field
// codes.
QString execArgument(const QString& argument) {
    // An empty argument counts as not plain, so it comes out as a pair of quotes and still takes
    // its place on the line.
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        if (!(c.isLetterOrNumber() || QStringLiteral("/._+-,:@").contains(c)))
            plain = false;
    if (plain)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // One backslash becomes four in the file: reading the string value halves them to two, and
        // unquoting the argument leaves one. The continue keeps the character itself from being
        // added a fifth time.
        if (c == QLatin1Char('\\')) {
            quoted += QStringLiteral("\\\\\\\\");  // both backslashes, each doubled
            continue;
        }
        if (QStringLiteral("\"`$").contains(c))
            quoted += QStringLiteral("\\\\");
        // Adds only the extra percent sign; the append below adds the character itself, so 50%
        // ends up as 50%%.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

}  // namespace

QString loginStartFile() {
    // Both the check and the switch take the path from here, so they cannot disagree about which
    // file counts.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QString::fromUtf8(kAppId) + QStringLiteral(".desktop");
}

bool startsAtLogin() {
    return QFileInfo::exists(loginStartFile());
}

QString loginStartCommand(const QString& windowProgramDir) {
    const QString name = QString::fromUtf8(kBinaryName);
    // The folder itself is tried before the relative one, and the first executable regular file
    // wins.
    for (const QString& folder :
         {windowProgramDir,
          windowProgramDir + QLatin1Char('/') + QString::fromUtf8(kCommandFromWindowProgram)}) {
        const QFileInfo command(QDir::cleanPath(folder + QLatin1Char('/') + name));
        if (command.isFile() && command.isExecutable())
            return command.absoluteFilePath();
    }
    // This is the path of the running process, whatever windowProgramDir was passed in.
    return QCoreApplication::applicationFilePath();
}

bool setStartAtLogin(bool on, QString* error) {
    const QString path = loginStartFile();
    if (!on) {
        QFile file(path);
        // An entry that is already absent counts as success, so switching off twice is harmless.
        if (!file.exists() || file.remove())
            return true;
        *error = file.errorString();
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *error = QCoreApplication::translate("LoginStart", "フォルダ %1 を作れません")
                     .arg(QFileInfo(path).path());
        return false;
    }
    const QString exec = execArgument(loginStartCommand(QCoreApplication::applicationDirPath()));
    // The three values go into one arg() call, which fills the places in a single pass. With
    // chained calls, a %1 inside the program's path would itself be taken for a place and
    // replaced.
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=%1\n"
                              "Exec=%2\n"
                              "Icon=%3\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(QString::fromUtf8(kAppName), exec, QString::fromUtf8(kAppId));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed open,
    // write or commit leaves an earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tallyclock
