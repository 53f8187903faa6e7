// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tallyclock {

// What openTarget is about to do with a target.
struct OpenRequest {
    QUrl url;                  // the document, folder or URL; a file URL for local paths
    bool runsProgram = false;  // the target is an executable file, started as a program
};

// The program's one way to open documents, folders, programs and URLs (alarms,
// help, About): URLs and documents open with the desktop's default handler, an
// executable file is started detached by the process launcher. A local path
// may be relative to the working directory. Returns true when the hand-over
// succeeded; an empty target or a missing local file fails. The desktop's
// opener (xdg-open) is watched for a while: when it reports that it could not
// open the target (no application for it, none installed), failedLater runs,
// on this thread. Shows no error of its own.
bool openTarget(const QString& target, std::function<void()> failedLater = {});

// How openTarget reads a target; an invalid request for an empty one.
OpenRequest openRequestFor(const QString& target);

// Test support: a handler that receives every request in place of the
// desktop; an empty handler restores the desktop.
using OpenTargetHandler = std::function<bool(const OpenRequest&)>;
void setOpenTargetHandler(OpenTargetHandler handler);

}  // namespace tallyclock
