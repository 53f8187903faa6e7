// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tallyclock {

// What the file chooser was asked to show.
struct FileChoiceRequest {
    QString proposal;  // the proposed file name, also the starting folder
    QStringList filters;
    QString defaultSuffix;
};

// Asks for one file to open; the path, or nothing when the user cancels. The
// file must lie in an existing folder but need not exist itself.
std::optional<QString> chooseFileToOpen(QWidget* owner, const FileChoiceRequest& request);

// Test support: the next chooseFileToOpen answers at once without showing
// anything: the path given, or a cancel for an empty one. One answer serves
// one chooser.
void setNextFileName(const QString& path);
void clearNextFileName();
// What the last chooseFileToOpen was asked, answered or not.
std::optional<FileChoiceRequest> lastFileChoiceRequest();

}  // namespace tallyclock
