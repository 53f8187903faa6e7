// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <map>
#include <optional>

class QDBusPendingCallWatcher;

namespace tallyclock {

// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Each notification has
// a key; a new one with the same key replaces the one shown, so there is at
// most one per key. Nothing here waits for the service: calls go out and the
// answers come back through the event loop. Without a service (or a bus)
// nothing is shown and nothing is said. The service is first reached by
// start() or by the first notification, whichever comes first, so that
// making this object costs no call on the bus.
class DesktopNotifications : public QObject {
    Q_OBJECT
  public:
    // The actions every notification offers: the default action (a click on
    // the notification) and two buttons.
    static constexpr const char* kDefaultAction = "default";
    static constexpr const char* kStopSoundAction = "stop-sound";
    static constexpr const char* kStopRowAction = "stop-row";

    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // What a notification offers beside the default action.
    enum class Actions { RowButtons, ShowOnly };

    // Listens to the service's answers and asks what it can show.
    void start();
    void show(int key, const QString& summary, const QString& body,
              Actions actions = Actions::RowButtons);
    // Closes the key's notification, if one is shown.
    void withdraw(int key);
    // Closes every notification this object has shown, for the end of the
    // program: it waits (at most about a second) until the service has them,
    // so that none outlives the program with buttons that reach nobody.
    void withdrawAll();
    bool shown(int key) const;
    // Whether notifications can go out at all (a session bus is there).
    bool available() const { return bus_.isConnected(); }

  signals:
    void actionInvoked(int key, const QString& action);
    // No service took the notification (no bus, no service, an error).
    void notShown(int key, const QString& summary, const QString& body);

  private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

  private:
    struct Notice {
        QString summary;
        QString body;
        Actions actions = Actions::RowButtons;
    };
    struct Slot {
        uint id = 0;                              // the service's id of the one shown; 0 none
        bool waiting = false;                     // a Notify call has not been answered yet
        std::optional<Notice> next;               // to show once it is answered
        bool withdrawn = false;                   // withdrawn while the call was unanswered
        QDBusPendingCallWatcher* call = nullptr;  // the unanswered Notify
    };
    void send(int key, const Notice& notice);
    std::optional<int> keyOf(uint id) const;

    QDBusConnection bus_;
    std::map<int, Slot> slots_;
    bool started_ = false;
    bool markup_ = false;  // the service reads markup in the body
};

}  // namespace tallyclock
