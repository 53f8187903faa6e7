// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

#include "core/Application.h"
#include "core/MainFrame.h"
#include "engine/AlarmActions.h"
#include "engine/AlarmKinds.h"
#include "remote/InstanceName.h"
#include "settings/AppOptions.h"

namespace tallyclock::remote {

namespace {

// The fields RowChanged reports; the display text changes with every tick.
bool sameReported(const RowStatus& a, const RowStatus& b) {
    return a.name == b.name && a.state == b.state && a.overtime == b.overtime;
}

}  // namespace

RemoteService::RemoteService(MainFrame& frame, const AppOptions& options)
    : frame_(frame), options_(options), control_(frame), bus_(QString()) {
    registerRowStatusType();
    new ApplicationAdaptor(this);
    const RowStatusList rows = control_.status();
    for (qsizetype i = 0; i < rows.size() && i < 3; ++i)
        shown_[static_cast<std::size_t>(i)] = rows[i];
    connect(&frame_, &MainFrame::rowsUpdated, this, &RemoteService::compareRows);
}

RemoteService::~RemoteService() {
    if (bus_.isConnected())
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool RemoteService::publish(QDBusConnection bus) {
    bus_ = bus;
    return bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                   QDBusConnection::ExportAdaptors);
}

void RemoteService::compareRows() {
    const RowStatusList rows = control_.status();
    for (qsizetype i = 0; i < rows.size() && i < 3; ++i) {
        RowStatus& shown = shown_[static_cast<std::size_t>(i)];
        if (!sameReported(shown, rows[i]))
            emit RowChanged(rows[i].row, rows[i].name, rows[i].state, rows[i].overtime);
        shown = rows[i];
    }
}

void RemoteService::alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText) {
    const AlarmKindInfo* kind = findAlarmKind(alarm.kind);
    if (kind == nullptr)
        return;
    const std::string text = kind->telling == AlarmTelling::SpokenText
                                 ? composeVoiceText(alarm.text, displayText, options_)
                                 : alarm.text;
    emit AlarmFired(row + 1, QString::fromLatin1(kind->busName), QString::fromStdString(text));
}

void RemoteService::carryOut(const RemoteVerb& verb) {
    if (const ControlError error = control_.apply(verb); error && calledFromDBus())
        sendErrorReply(error.name, error.message);
}

void RemoteService::Start(int row) {
    carryOut({RemoteVerb::Kind::Start, row, {}});
}

void RemoteService::Stop(int row) {
    carryOut({RemoteVerb::Kind::Stop, row, {}});
}

void RemoteService::Pause(int row) {
    carryOut({RemoteVerb::Kind::Pause, row, {}});
}

void RemoteService::Select(int row, const QString& name) {
    carryOut({RemoteVerb::Kind::Select, row, name});
}

void RemoteService::Show() {
    carryOut({RemoteVerb::Kind::Show, 0, {}});
}

void RemoteService::Compact() {
    carryOut({RemoteVerb::Kind::Compact, 0, {}});
}

void RemoteService::Quit() {
    // Answer first: the shutdown ends the program, and the caller should
    // hear that it was asked, not that the line went dead.
    if (calledFromDBus()) {
        setDelayedReply(true);
        connection().send(message().createReply());
    }
    QTimer::singleShot(0, this, [this] { control_.apply({RemoteVerb::Kind::Quit, 0, {}}); });
}

RowStatusList RemoteService::Status() {
    return control_.status();
}

ApplicationAdaptor::ApplicationAdaptor(RemoteService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    service_->control().apply({RemoteVerb::Kind::Show, 0, {}});
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    // There are no documents to open; the window comes up all the same.
    service_->control().apply({RemoteVerb::Kind::Show, 0, {}});
}

void ApplicationAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {
    // No actions are offered (the desktop file lists none).
}

bool claimInstanceName(QDBusConnection bus, const QString& name) {
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    const auto taken =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    return taken.isValid() && taken.value() == QDBusConnectionInterface::ServiceRegistered;
}

std::unique_ptr<RemoteService> serveOnBus(Application& application, QDBusConnection bus,
                                          const QString& name) {
    MainFrame* frame = application.mainFrame();
    auto service = std::make_unique<RemoteService>(*frame, application.options());
    service->publish(bus);
    RemoteService* served = service.get();
    application.addAlarmObserver([served](int row, const AlarmEntry& alarm, std::string_view text) {
        served->alarmFired(row, alarm, text);
    });
    QObject::connect(frame, &MainFrame::closed, served,
                     [bus, name]() mutable { bus.unregisterService(name); });
    return service;
}

}  // namespace tallyclock::remote
