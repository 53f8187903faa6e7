// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FailureNotices.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "desktop/DesktopNotifications.h"
#include "dialogkit/MessageBox.h"
#include "logging/Logging.h"
#include "settings/AppOptions.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

// Tells the user of failures through a desktop notification or a message box. tell() drops repeats
// by key, logs the failure and queues the notice, and deliverNotice() then picks the way from the
// notification switch, the service and the window's visibility. A notification reported as not
// shown comes back through the notShown signal and is tried once more as a box. As a child of the
// window, the object must not outlive it.
FailureNotices::FailureNotices(QWidget& window, const AppOptions& options)
    : QObject(&window), window_(window), options_(options) {}

void FailureNotices::tell(const QString& summary, const QString& detail, const QString& onceKey) {
    if (!onceKey.isEmpty()) {
        if (told_.contains(onceKey))
            return;
        // Recorded before delivery, so a key counts as told even if nothing could be shown; a
        // repeat returns before the log line too.
        told_.insert(onceKey);
    }
    qCWarning(logCore, "%s: %s", qUtf8Printable(summary), qUtf8Printable(detail));
    const UserNotice notice{kNotificationKey, summary, detail,
                            summary + QLatin1Char('\n') + detail};
    // After the current event: a failure found inside a tick or a dialog's
    // handler does not open a modal loop in the middle of it.
    QTimer::singleShot(0, this, [this, notice] {
        // options_.notify and the window's state are read when this runs, not when tell() was
        // called.
        deliverNotice(&window_, notifications_, options_.notify, notice, TellFirst::Notification);
    });
}

void FailureNotices::setNotifications(DesktopNotifications* notifications) {
    notifications_ = notifications;
    if (notifications_ == nullptr)
        return;
    // A desktop without a notification service: the box says it instead.
    connect(notifications_, &DesktopNotifications::notShown, this,
            [this](int key, const QString& summary, const QString& body) {
                // Only this class's key is handled, as the rows' notifications use the same
                // signal. Passing null and false rules out another notification, so a failing
                // service cannot cause a loop.
                if (key == kNotificationKey)
                    deliverNotice(&window_, nullptr, false,
                                  {key, summary, body, summary + QLatin1Char('\n') + body},
                                  TellFirst::Notification);
            });
}

void deliverNotice(QWidget* window, DesktopNotifications* notifications, bool notificationsOn,
                   const UserNotice& notice, TellFirst first) {
    // A minimized window counts as not shown, because a box over it could go unseen.
    const bool windowShown = window != nullptr && window->isVisible() && !window->isMinimized();
    const bool canNotify =
        notificationsOn && notifications != nullptr && notifications->available();
    // Uses the pointer unchecked, so it may be called only where canNotify holds.
    const auto notify = [&] {
        notifications->show(notice.key, notice.summary, notice.body,
                            DesktopNotifications::Actions::ShowOnly);
    };
    if (first == TellFirst::Notification) {
        if (canNotify)
            notify();
        else if (windowShown)
            showMessage(window, MessageKind::Exclamation, notice.boxText);
        return;
    }
    // With the window hidden and notifications off, the box still opens, so a window-first notice
    // is not lost.
    if (!windowShown && canNotify)
        notify();
    else
        showMessage(window, MessageKind::Exclamation, notice.boxText);
}

QString commandFailedText() {
    // The literal is also the key for the translation lookup, so changing it needs the translation
    // files changed with it; without a translation Qt returns it as it stands.
    return QCoreApplication::translate("Notification", "ｺﾏﾝﾄﾞを実行できませんでした");
}

QString cutCommandText() {
    // The room of a stored value less its time, kind and loop fields.
    constexpr std::size_t kTextRoom = kAlarmValueRoom - 11;
    return QCoreApplication::translate("Notification", "%1文字を超えて切れたｺﾏﾝﾄﾞは実行しません")
        .arg(kTextRoom);
}

QString openFailedText() {
    return QCoreApplication::translate("Notification", "ﾌｧｲﾙを開けませんでした");
}

}  // namespace tallyclock
