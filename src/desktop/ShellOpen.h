// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tallyclock {

// What shellOpen is about to do with a target.
struct ShellRequest {
    QUrl url;                  // the document, folder or URL; a file URL for local paths
    bool runsProgram = false;  // the target is an executable file, started as a program
};

// Hands a document, folder, program or URL to the desktop: URLs and documents
// open with the desktop's default handler, an executable file is started
// detached. A local path may be relative to the working directory. Returns
// true when the hand-over succeeded; an empty target or a missing local file
// fails. Shows no error of its own.
bool shellOpen(const QString& target);

// How shellOpen reads a target; an invalid request for an empty one.
ShellRequest shellRequestFor(const QString& target);

// Test support: a handler that receives every request in place of the
// desktop; an empty handler restores the desktop.
using ShellOpenHandler = std::function<bool(const ShellRequest&)>;
void setShellOpenHandler(ShellOpenHandler handler);

}  // namespace tallyclock
