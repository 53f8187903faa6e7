// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProfileProblemNotice.h"

#include <QTimer>
#include <cstdio>

#include "dialogkit/MessageBox.h"

namespace tallyclock {

void ProfileProblemNotice::reportProblem(const std::string& line) {
    std::fprintf(stderr, "tallyclock: %s\n", line.c_str());
    std::fflush(stderr);
    if (shown_)
        return;
    shown_ = true;
    const QString text = QString::fromStdString(line);
    QTimer::singleShot(
        0, this, [this, text] { showMessage(owner_.data(), MessageKind::Exclamation, text); });
}

}  // namespace tallyclock
