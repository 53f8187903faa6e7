// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace tallyclock {

struct AppOptions;
class DesktopNotifications;

// A notice for the user, as a notification and as a message box.
struct UserNotice {
    int key = 0;  // the notification's key
    QString summary;
    QString body;
    QString boxText;
};

// Which way of telling comes first.
enum class TellFirst { Notification, Window };

// The program's one way to put a notice where the user looks; what differs
// between notices is which way comes first. Notification first: a
// notification while notifications may go out, else a message box over the
// shown window, else nothing more. Window first: a message box while the
// window is shown, else a notification while they may go out, else a message
// box all the same. The box is modal: callers post this to the event loop.
void deliverNotice(QWidget* window, DesktopNotifications* notifications, bool notificationsOn,
                   const UserNotice& notice, TellFirst first);

// Tells the user of a failure they would not notice otherwise: a command or
// document an alarm could not start, a manual that could not be opened. A
// desktop notification names it while notifications are on; otherwise a
// message box over the window says it while the window is shown. Every
// failure goes to standard error too. A failure given a key is told once per
// run, so an alarm that fails every minute does not bury the user.
class FailureNotices final : public QObject {
    Q_OBJECT
  public:
    // The notification key, beside the rows' keys 0..2.
    static constexpr int kNotificationKey = 100;

    FailureNotices(QWidget& window, const AppOptions& options);

    void setNotifications(DesktopNotifications* notifications);
    // summary says what failed ("could not run the command"), detail names it.
    void tell(const QString& summary, const QString& detail, const QString& onceKey = {});

  private:
    QWidget& window_;
    const AppOptions& options_;
    DesktopNotifications* notifications_ = nullptr;  // outlives the window
    QSet<QString> told_;
};

// The texts, for the notices and their tests.
QString commandFailedText();
QString openFailedText();
QString cutCommandText();

}  // namespace tallyclock
