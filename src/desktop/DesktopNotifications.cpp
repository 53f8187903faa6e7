// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <algorithm>

#include "AppIdentity.h"

namespace tallyclock {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// How long the end of the program waits for the service to take its closes;
// a close sent when the wait is over still gets a little time to go out.
constexpr qint64 kEndWaitMs = 1000;
constexpr qint64 kMinCloseWaitMs = 200;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {}

// Without a bus started_ stays false, so a later call tries again; once connected, repeated calls
// do nothing.
void DesktopNotifications::start() {
    if (started_ || !bus_.isConnected())
        return;
    started_ = true;
    // Both signals are subscribed to before the first Notify goes out, so no click or closing is
    // missed. The slot signatures must match the signals' D-Bus types.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
    // Texts go out escaped only to a service that reads markup in them.
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QStringList> reply = *w;
        // An error reply leaves markup_ false, and bodies go out as they are.
        if (reply.isValid())
            markup_ = reply.value().contains(QStringLiteral("body-markup"));
        w->deleteLater();
    });
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(int key, const QString& summary, const QString& body,
                                Actions actions) {
    if (!bus_.isConnected()) {
        emit notShown(key, summary, body);
        return;
    }
    start();
    Slot& slot = slots_[key];
    const Notice notice{summary, body, actions};
    slot.withdrawn = false;
    if (slot.waiting) {
        // The id to replace is not known yet: this one follows the answer.
        slot.next = notice;
        return;
    }
    send(key, notice);
}

void DesktopNotifications::send(int key, const Notice& notice) {
    Slot& slot = slots_[key];
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QString appId = QString::fromUtf8(kAppId);
    QStringList actions = {QString::fromLatin1(kDefaultAction), QString::fromUtf8(kAppName)};
    if (notice.actions == Actions::RowButtons)
        actions << QString::fromLatin1(kStopSoundAction)
                << QCoreApplication::translate("Notification", "♪Stop")
                << QString::fromLatin1(kStopRowAction)
                << QCoreApplication::translate("Notification", "STOP");
    const QVariantMap hints = {{QStringLiteral("desktop-entry"), appId}};
    message << QString::fromUtf8(kAppName) << slot.id << appId << notice.summary
            << (markup_ ? notice.body.toHtmlEscaped() : notice.body) << actions << hints
            << static_cast<int>(-1);
    slot.waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    slot.call = watcher;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, summary = notice.summary, body = notice.body](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<uint> reply = *w;
                Slot& s = slots_[key];
                s.waiting = false;
                s.call = nullptr;
                if (reply.isValid())
                    s.id = reply.value();
                else if (!s.next)
                    emit notShown(key, summary, body);
                if (s.next) {
                    const Notice next = *s.next;
                    s.next.reset();
                    send(key, next);
                } else if (s.withdrawn) {
                    s.withdrawn = false;
                    withdraw(key);
                }
            });
}

void DesktopNotifications::withdraw(int key) {
    auto found = slots_.find(key);
    if (found == slots_.end())
        return;
    Slot& slot = found->second;
    slot.next.reset();
    if (slot.waiting) {
        // There is no id to close yet; the answer's handler calls withdraw() again.
        slot.withdrawn = true;
        return;
    }
    if (slot.id == 0)
        return;
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << slot.id;
    // Forgotten at once, so a late signal for this id finds no key, and shown() turns false
    // without waiting for the service.
    slot.id = 0;
    bus_.asyncCall(message);
}

namespace {

// Waits for the calls' answers, which arrive on the bus's own thread, until the deadline.
void waitForAnswers(const QList<QDBusPendingCall>& calls, const QDeadlineTimer& deadline) {
    const auto unanswered = [&calls] {
        return std::any_of(calls.begin(), calls.end(),
                           [](const QDBusPendingCall& c) { return !c.isFinished(); });
    };
    while (unanswered() && !deadline.hasExpired())
        QThread::msleep(5);
}

}  // namespace

void DesktopNotifications::withdrawAll() {
    // The event loop may not run again: nothing here waits for it.
    const QDeadlineTimer deadline(kEndWaitMs);
    QList<QDBusPendingCall> posting;
    for (const auto& [key, slot] : slots_)
        if (slot.call != nullptr)
            posting << *slot.call;
    // A notice still being posted is closed once its id is known.
    waitForAnswers(posting, deadline);
    QList<QDBusPendingCall> closing;
    for (auto& [key, slot] : slots_) {
        slot.next.reset();
        if (slot.call != nullptr) {
            const QDBusPendingReply<uint> reply = *slot.call;
            if (reply.isFinished() && reply.isValid())
                slot.id = reply.value();
            disconnect(slot.call, nullptr, this, nullptr);
            slot.call->deleteLater();
            slot.call = nullptr;
            slot.waiting = false;
            slot.withdrawn = false;
        }
        if (slot.id == 0)
            continue;
        QDBusMessage message = call(QStringLiteral("CloseNotification"));
        message << slot.id;
        slot.id = 0;
        closing << bus_.asyncCall(
            message, static_cast<int>(std::max<qint64>(deadline.remainingTime(), kMinCloseWaitMs)));
    }
    waitForAnswers(closing,
                   QDeadlineTimer(std::max<qint64>(deadline.remainingTime(), kMinCloseWaitMs)));
}

// A first notice counts as shown while its call is unanswered, unless it was withdrawn meanwhile.
bool DesktopNotifications::shown(int key) const {
    auto found = slots_.find(key);
    return found != slots_.end() &&
           (found->second.id != 0 || (found->second.waiting && !found->second.withdrawn));
}

std::optional<int> DesktopNotifications::keyOf(uint id) const {
    // Slots with nothing shown hold 0 and would match.
    if (id == 0)
        return std::nullopt;
    for (const auto& [key, slot] : slots_)
        if (slot.id == id)
            return key;
    return std::nullopt;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action) {
    // Ids that belong to no slot are passed over.
    if (std::optional<int> key = keyOf(id))
        emit actionInvoked(*key, action);
}

void DesktopNotifications::onClosed(uint id, uint /*reason*/) {
    // The slot stays, but the next show() opens a new notification instead of replacing a closed
    // one.
    if (std::optional<int> key = keyOf(id))
        slots_[*key].id = 0;
}

}  // namespace tallyclock
