// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProfileProblemNotice.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/FailureNotices.h"
#include "desktop/DesktopNotifications.h"
#include "dialogkit/MessageBox.h"
#include "logging/Logging.h"

namespace tallyclock {

void ProfileProblemNotice::reportProblem(const std::string& line) {
    qCWarning(logCore, "%s", line.c_str());
    if (told_)
        return;
    told_ = true;
    pending_ = QString::fromStdString(line);
    QTimer::singleShot(0, this, [this] { deliver(); });
}

void ProfileProblemNotice::deliver() {
    if (!pending_)
        return;
    const QString text = *std::exchange(pending_, std::nullopt);
    // The user may not be looking at the window: a save that failed is told
    // over it while it shows, else by notification.
    deliverNotice(owner_.data(), notifications_, true,
                  {kNotificationKey, QString::fromUtf8(kAppName), text, text}, TellFirst::Window);
}

void ProfileProblemNotice::finish() {
    if (!pending_)
        return;
    const QString text = *std::exchange(pending_, std::nullopt);
    // A notification now would go with the program: a box the user sees
    // before it ends, which does not hold the end up for long.
    showMessage(owner_.data(), MessageKind::Exclamation, text, kLastMessageMs);
}

}  // namespace tallyclock
