// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "remote/InstanceControl.h"
#include "remote/RowStatus.h"

namespace tallyclock {
class Application;
class MainFrame;
struct AlarmEntry;
struct AppOptions;
}  // namespace tallyclock

namespace tallyclock::remote {

// The running program on the session bus, as io.github.tallyclock.Tallyclock1.xml
// describes it: the interface of the command line, status bars and scripts,
// and org.freedesktop.Application with its actions (org.gtk.Actions) for the
// desktop. The verb methods come from the verb table and are carried out by
// the InstanceControl, as the command line's verbs are when the program is
// started with them; the actions are the command table's by name.
//
// The object is on the bus before the name is taken, so whoever finds the
// name finds the object; calls that come before the window exists wait for it.
class RemoteService : public QDBusVirtualObject {
    Q_OBJECT
  public:
    RemoteService();
    ~RemoteService() override;

    bool publish(QDBusConnection bus);
    // The window is up: calls are answered from now on.
    void attach(MainFrame& frame, const AppOptions& options);
    // A row fired an alarm (after it was carried out).
    void alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText);

    // The actions of org.freedesktop.Application, by name: the command
    // table's named commands and the row verbs for all rows.
    static QStringList actionNames();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    void answer(const QDBusMessage& message);
    void answerVerb(const QDBusMessage& message);
    void answerApplication(const QDBusMessage& message);
    void answerActions(const QDBusMessage& message);
    void answerProperties(const QDBusMessage& message);
    // Carries out an action by name and answers the call.
    void activateAction(const QDBusMessage& message, const QString& name,
                        const QVariant& parameter);
    void reply(const QDBusMessage& message, const QVariantList& arguments = {});
    void replyError(const QDBusMessage& message, const QString& name, const QString& text);
    void compareRows();

    MainFrame* frame_ = nullptr;
    const AppOptions* options_ = nullptr;
    std::optional<InstanceControl> control_;
    std::vector<QDBusMessage> waiting_;
    std::array<RowStatus, 3> shown_{};
    QDBusConnection bus_;
};

// Takes the profile's name on the bus for this process; false when another
// instance owns it.
bool claimInstanceName(QDBusConnection bus, const QString& name);

// Puts the object on the bus and takes the profile's name: null when another
// process owns the name (the object is gone again then).
std::unique_ptr<RemoteService> claimInstance(QDBusConnection bus, const QString& name);

// Serves the initialised program on the bus under the name it claimed: calls
// are answered, alarms are reported, and the name is given back as soon as
// the main window has shut down, so that a later start finds no instance
// that is going away.
void serveOnBus(RemoteService& service, Application& application, QDBusConnection bus,
                const QString& name);
// The same with an object of its own, for a name already claimed.
std::unique_ptr<RemoteService> serveOnBus(Application& application, QDBusConnection bus,
                                          const QString& name);

}  // namespace tallyclock::remote
