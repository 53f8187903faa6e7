// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenTarget.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

#include "platform/ProcessLauncher.h"

namespace tallyclock {

namespace {

// Turns a target string into a request and carries it out. openRequestFor tells URLs from local
// paths and programs from documents; openTarget then rejects invalid requests and missing files
// before passing the rest to the installed handler, the process launcher or the desktop. The
// handler sits in a function-local static, so it is constructed on first use.
OpenTargetHandler& handlerSlot() {
    static OpenTargetHandler handler;
    return handler;
}

// A scheme of at least two letters, so a drive letter ("C:") is not one.
bool hasUrlScheme(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(target).hasMatch();
}

// Folders usually carry the execute permission as well; isFile() keeps them from being started as
// programs.
bool isProgram(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

}  // namespace

OpenRequest openRequestFor(const QString& target) {
    if (target.isEmpty())
        return {};
    // file: URLs go on to the path branch, so that they get the same program check as plain paths.
    if (hasUrlScheme(target) && !target.startsWith(QLatin1String("file:")))
        return {QUrl(target, QUrl::TolerantMode), false};

    QString path = target;
    if (target.startsWith(QLatin1String("file:")))
        path = QUrl(target, QUrl::TolerantMode).toLocalFile();
    QFileInfo info(path);
    // A bare program name ("gedit") is looked up on the PATH, as the shell does.
    if (!info.exists() && !path.contains(QLatin1Char('/'))) {
        // Reached only when nothing of that name exists in the working directory, so a local file
        // wins over a program on the PATH.
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty())
            info = QFileInfo(found);
    }
    return {QUrl::fromLocalFile(info.absoluteFilePath()), isProgram(info)};
}

bool openTarget(const QString& target) {
    const OpenRequest request = openRequestFor(target);
    if (!request.url.isValid() || request.url.isEmpty())
        return false;
    // Comes before the handler, which therefore sees no request for a missing file.
    if (request.url.isLocalFile() && !QFileInfo::exists(request.url.toLocalFile()))
        return false;
    if (const OpenTargetHandler& handler = handlerSlot())
        return handler(request);
    if (request.runsProgram)
        return spawnDetached({QFile::encodeName(request.url.toLocalFile()).toStdString()});
    return QDesktopServices::openUrl(request.url);
}

void setOpenTargetHandler(OpenTargetHandler handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace tallyclock
