// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>
#include <array>
#include <memory>
#include <string_view>

#include "remote/InstanceControl.h"
#include "remote/RowStatus.h"

namespace tallyclock {
class Application;
class MainFrame;
struct AlarmEntry;
struct AppOptions;
}  // namespace tallyclock

namespace tallyclock::remote {

// The running program on the session bus: the interface of the command line,
// status bars and scripts, and org.freedesktop.Application for the desktop.
// Every method is carried out by the InstanceControl, as the command line's
// verbs are when the program is started with them.
class RemoteService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.tallyclock.Tallyclock1")
  public:
    RemoteService(MainFrame& frame, const AppOptions& options);
    ~RemoteService() override;

    // Exports the object; the name is taken by the caller (before the window
    // is built, so that a second start finds it early).
    bool publish(QDBusConnection bus);
    // A row fired an alarm (after it was carried out).
    void alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText);

    InstanceControl& control() { return control_; }

  public slots:
    void Start(int row);
    void Stop(int row);
    void Pause(int row);
    void Select(int row, const QString& name);
    void Show();
    void Compact();
    void Quit();
    tallyclock::remote::RowStatusList Status();

  signals:
    // A row's state, setting or overtime changed; never for a tick alone.
    void RowChanged(int row, const QString& name, const QString& state, bool overtime);
    void AlarmFired(int row, const QString& kind, const QString& text);

  private:
    void carryOut(const RemoteVerb& verb);
    void compareRows();

    MainFrame& frame_;
    const AppOptions& options_;
    InstanceControl control_;
    std::array<RowStatus, 3> shown_{};
    QDBusConnection bus_;
};

// org.freedesktop.Application: activation brings the main window up.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
  public:
    explicit ApplicationAdaptor(RemoteService* service);

  public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

  private:
    RemoteService* service_;
};

// Takes the profile's name on the bus for this process; false when another
// instance owns it.
bool claimInstanceName(QDBusConnection bus, const QString& name);

// Serves the initialised program on the bus under the name it claimed: the
// object is exported, alarms are reported, and the name is given back as soon
// as the main window has shut down, so that a later start finds no instance
// that is going away.
std::unique_ptr<RemoteService> serveOnBus(Application& application, QDBusConnection bus,
                                          const QString& name);

}  // namespace tallyclock::remote
