// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProfileProblemNotice.h"

#include <QTimer>

#include "dialogkit/MessageBox.h"
#include "logging/Logging.h"

namespace tallyclock {

void ProfileProblemNotice::reportProblem(const std::string& line) {
    qCWarning(logCore, "%s", line.c_str());
    if (shown_)
        return;
    shown_ = true;
    const QString text = QString::fromStdString(line);
    QTimer::singleShot(
        0, this, [this, text] { showMessage(owner_.data(), MessageKind::Exclamation, text); });
}

}  // namespace tallyclock
