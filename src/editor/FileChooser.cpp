// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChooser.h"

#include <QFileDialog>

namespace tallyclock {

namespace {

// Asks for one path with a modal Qt file dialog, or answers from a value queued beforehand. Both
// variables are state of the whole program: one call uses up the queued answer, and the last
// request stays readable afterwards.
std::optional<QString> nextAnswer;
std::optional<FileChoiceRequest> lastRequest;

}  // namespace

std::optional<QString> chooseFileToOpen(QWidget* owner, const FileChoiceRequest& request) {
    lastRequest = request;
    if (nextAnswer) {
        const QString answer = *nextAnswer;
        // Emptied before either return, so a queued cancel is also used up by this one call.
        nextAnswer.reset();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposal.isEmpty())
        dialog.selectFile(request.proposal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

void setNextFileName(const QString& path) {
    nextAnswer = path;
}

void clearNextFileName() {
    nextAnswer.reset();
}

std::optional<FileChoiceRequest> lastFileChoiceRequest() {
    return lastRequest;
}

}  // namespace tallyclock
