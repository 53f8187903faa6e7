// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteService.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QThread>
#include <QTimer>

#include "AppIdentity.h"
#include "core/Application.h"
#include "core/Commands.h"
#include "core/MainFrame.h"
#include "core/TimerController.h"
#include "engine/AlarmActions.h"
#include "engine/AlarmKinds.h"
#include "remote/InstanceName.h"
#include "remote/InterfaceXml.h"
#include "remote/Verbs.h"
#include "settings/AppOptions.h"

namespace tallyclock::remote {

namespace {

// Answers D-Bus calls for the running program and sends signals when its rows change or an alarm
// fires. A call enters at handleMessage(), moves to the object's own thread, and goes through
// answer() to the function for its interface, which acts through InstanceControl or the window's
// commands. Until attach() has supplied the window, calls are kept in waiting_ and answered later
// in order of arrival. The object is published before the name is claimed, so whoever finds the
// name also finds the object.
const QString kActionsInterface = QStringLiteral("org.gtk.Actions");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The fields RowChanged reports; the display text changes with every tick.
bool sameReported(const RowStatus& a, const RowStatus& b) {
    // The two millisecond values are left out as well, so a change in them alone sends no signal.
    return a.name == b.name && a.state == b.state && a.overtime == b.overtime;
}

// The arguments a verb's method takes, as the interface file gives them.
QString signatureOf(const VerbSpec& info) {
    // A verb with row and name gives "is", one with only a row "i", and one with neither an empty
    // signature. The result is compared with the signature of the incoming message.
    return QLatin1String(info.takesRow ? "i" : "") + QLatin1String(info.takesName ? "s" : "");
}

// The actions: the named commands of the command table, and the row verbs
// for all rows ("start-all").
QString rowActionName(const VerbSpec& info) {
    return QLatin1String(info.option) + QLatin1String("-all");
}

// Verbs that need a name are left out, because activateAction() accepts no parameter to carry one.
// The pointer refers into kVerbs itself.
const VerbSpec* rowActionNamed(const QString& name) {
    for (const VerbSpec& info : kVerbs)
        if (info.takesRow && !info.takesName && rowActionName(info) == name)
            return &info;
    return nullptr;
}

// A per-row command counts as not found, in keeping with actionNames(), which does not list it.
const CommandRow* commandActionNamed(const QString& name) {
    const CommandRow* command = findCommandByName(name);
    return command != nullptr && !command->perRow ? command : nullptr;
}

QString invalidArgs() {
    return QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
}

}  // namespace

// Registered before a call can arrive, since QtDBus can put the row structures into a reply only
// when their type is known to it. The connection in use is set by publish().
RemoteService::RemoteService() : bus_(QString()) {
    registerRowStatusType();
}

// Takes the object off the bus, so that no later call is dispatched to it.
RemoteService::~RemoteService() {
    if (bus_.isConnected())
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

// A virtual object gets the calls for its path through handleMessage() instead of through slots.
// The result is false when the path could not be registered, for example because another object
// has it.
bool RemoteService::publish(QDBusConnection bus) {
    bus_ = bus;
    return bus_.registerVirtualObject(QString::fromLatin1(kObjectPath), this);
}

// The frame and the options are kept as pointers, so both must outlive this object's use of them.
// From the moment control_ is set, answer() handles calls instead of storing them.
void RemoteService::attach(MainFrame& frame, const AppOptions& options) {
    frame_ = &frame;
    options_ = &options;
    control_.emplace(frame);
    // The current rows are stored before the signal is connected; otherwise the first rowsChanged
    // would report rows that had not changed.
    const RowStatusList rows = control_->status();
    for (qsizetype i = 0; i < rows.size() && i < 3; ++i)
        shown_[static_cast<std::size_t>(i)] = rows[i];
    connect(&frame.controller(), &TimerController::rowsChanged, this, &RemoteService::compareRows);
    // exchange() empties waiting_ before the loop starts, so the loop runs over a list of its own
    // that answer() cannot alter.
    for (const QDBusMessage& message : std::exchange(waiting_, {}))
        answer(message);
}

// Applies the same filters as commandActionNamed() and rowActionNamed(). A change to one side must
// be made on the other, or List would offer names that Activate refuses.
QStringList RemoteService::actionNames() {
    QStringList names;
    for (const CommandRow& command : commandTable())
        if (command.name != nullptr && !command.perRow)
            names << QLatin1String(command.name);
    for (const VerbSpec& info : kVerbs)
        if (info.takesRow && !info.takesName)
            names << rowActionName(info);
    return names;
}

QString RemoteService::introspect(const QString&) const {
    // The interfaces without the file's <node> around them.
    const QString xml = QString::fromUtf8(kInterfaceXml);
    // QtDBus puts its own node around what is returned, so only the inside is cut out. The 6 is
    // the length of "<node>": for "<node>AB</node>" begin is 0 and end is 8, and mid(6, 2) gives
    // "AB". An opening tag with attributes is not found, and the result is then empty.
    const qsizetype begin = xml.indexOf(QLatin1String("<node>"));
    const qsizetype end = xml.lastIndexOf(QLatin1String("</node>"));
    if (begin < 0 || end < begin)
        return {};
    return xml.mid(begin + 6, end - begin - 6);
}

bool RemoteService::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    // Introspection and ping are QtDBus's own.
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") ||
        message.interface() == QLatin1String("org.freedesktop.DBus.Peer"))
        return false;
    // The window's objects are touched on the main thread only.
    if (QThread::currentThread() != thread()) {
        // The lambda holds its own copy of the message, as the reference ends with this call. With
        // this object as context, a call still queued when the service is destroyed is dropped.
        QMetaObject::invokeMethod(
            this, [this, message] { answer(message); }, Qt::QueuedConnection);
        // True tells QtDBus that the message is taken care of, even though the reply follows
        // later; with false it would look for another handler and answer with an error.
        return true;
    }
    answer(message);
    return true;
}

void RemoteService::answer(const QDBusMessage& message) {
    // The caller stays without a reply until attach() runs. RemoteClient gives up after kAnswerMs,
    // so a longer start looks to it like an instance that does not respond.
    if (!control_) {
        waiting_.push_back(message);
        return;
    }
    const QString interface = message.interface();
    // D-Bus lets a call omit its interface; such a call is treated as one of this program's own
    // verbs.
    if (interface == QLatin1String(kApplicationInterface))
        answerApplication(message);
    else if (interface == kActionsInterface)
        answerActions(message);
    else if (interface == kPropertiesInterface)
        answerProperties(message);
    else if (interface.isEmpty() || interface == QLatin1String(kInterface))
        answerVerb(message);
    else
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                   QStringLiteral("No such interface: %1").arg(interface));
}

// The two status methods are handled first, as they are queries and not entries to be looked up in
// the verb table. A verb then passes three gates: a known method, the exact signature, and the
// checks in InstanceControl::apply().
void RemoteService::answerVerb(const QDBusMessage& message) {
    const QString method = message.member();
    const bool detailed = method == QLatin1String("DetailedStatus");
    if (detailed || method == QLatin1String("Status")) {
        if (!message.signature().isEmpty())
            return replyError(message, invalidArgs(),
                              QStringLiteral("%1 takes no arguments").arg(method));
        const RowStatusList rows = control_->status();
        return reply(message,
                     {detailed ? QVariant::fromValue(rows) : QVariant::fromValue(summaries(rows))});
    }
    const VerbSpec* info = verbByMethod(method);
    if (info == nullptr)
        return replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                          QStringLiteral("No such method: %1").arg(method));
    // Must come before the arguments are read: toInt() gives 0 for a value it cannot convert, and
    // row 0 means all rows, so a malformed call could stop every timer.
    if (message.signature() != signatureOf(*info))
        return replyError(message, invalidArgs(),
                          QStringLiteral("%1 takes (%2)").arg(method, signatureOf(*info)));
    RemoteVerb verb;
    verb.kind = info->kind;
    const QVariantList arguments = message.arguments();
    if (info->takesRow)
        verb.row = arguments.value(0).toInt();
    // The name is read from the second place, so a verb that takes a name must also take a row.
    if (info->takesName)
        verb.name = arguments.value(1).toString();
    if (verb.kind == RemoteVerb::Kind::Quit) {
        // Answer first: the shutdown ends the program, and the caller should
        // hear that it was asked, not that the line went dead.
        reply(message);
        // Runs once control is back in the event loop. The verb is copied into the lambda, and the
        // result of apply() is dropped because the caller already has its answer.
        QTimer::singleShot(0, this, [this, verb] { control_->apply(verb); });
        return;
    }
    // A refusal travels as a D-Bus error with its own name and message, which RemoteClient::call()
    // prints.
    if (const ControlError error = control_->apply(verb))
        return replyError(message, error.name, error.message);
    reply(message);
}

void RemoteService::answerApplication(const QDBusMessage& message) {
    const QString method = message.member();
    if (method == QLatin1String("Activate") && message.signature() == QLatin1String("a{sv}")) {
        // Row 0 passes the range check and Show reports no refusal, so the result need not be
        // looked at. The platform data in the message is ignored.
        control_->apply({RemoteVerb::Kind::Show, 0, {}});
        return reply(message);
    }
    if (method == QLatin1String("Open"))
        return replyError(
            message, QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
            QCoreApplication::translate("CommandLine", "Tallyclock はﾌｧｲﾙを開きません"));
    // The signature stands for the action's name, a list holding its parameter, and platform data.
    // Only the first two are passed on.
    if (method == QLatin1String("ActivateAction") &&
        message.signature() == QLatin1String("sava{sv}"))
        return activateAction(message, message.arguments().value(0).toString(),
                              message.arguments().value(1));
    replyError(message, invalidArgs(), QStringLiteral("No such method: %1").arg(method));
}

void RemoteService::answerActions(const QDBusMessage& message) {
    const QString method = message.member();
    if (method == QLatin1String("List"))
        return reply(message, {actionNames()});
    // Describe would answer (bgav) with an empty signature for "no
    // parameter", which QtDBus cannot send; List and Activate are enough to
    // find and run the actions, and none takes a parameter or has a state.
    if (method == QLatin1String("Activate") && message.signature() == QLatin1String("sava{sv}"))
        return activateAction(message, message.arguments().value(0).toString(),
                              message.arguments().value(1));
    replyError(message, invalidArgs(), QStringLiteral("No such method: %1").arg(method));
}

void RemoteService::activateAction(const QDBusMessage& message, const QString& name,
                                   const QVariant& parameter) {
    // Both tables are searched before anything is done, so an unknown name is refused without side
    // effects.
    const CommandRow* command = commandActionNamed(name);
    const VerbSpec* rowVerb = rowActionNamed(name);
    if (command == nullptr && rowVerb == nullptr)
        return replyError(message, invalidArgs(), QStringLiteral("No such action: %1").arg(name));
    // Depending on how QtDBus unpacked the message, the list comes as a raw QDBusArgument or as a
    // ready list; both are accepted.
    QVariantList given;
    if (parameter.canConvert<QDBusArgument>())
        qvariant_cast<QDBusArgument>(parameter) >> given;
    else
        given = parameter.toList();
    if (!given.isEmpty())
        return replyError(message, invalidArgs(),
                          QStringLiteral("The action %1 takes no parameter").arg(name));
    // A row verb can be refused, so it is applied first and answered with its outcome. Row 0 makes
    // it act on all rows. Should a name be in both tables, the row verb wins.
    if (rowVerb != nullptr) {
        if (const ControlError error = control_->apply({rowVerb->kind, 0, {}}))
            return replyError(message, error.name, error.message);
        return reply(message);
    }
    // Answered first: quitting ends the program, and the caller should hear
    // that it was asked, not that the line went dead.
    reply(message);
    const CommandId id = command->id;
    MainFrame* frame = frame_;
    // Only Exit waits for the event loop; other commands run right after the reply has been sent.
    if (id == CommandId::Exit)
        QTimer::singleShot(0, this, [frame, id] { frame->dispatchCommand(id); });
    else
        frame->dispatchCommand(id);
}

void RemoteService::answerProperties(const QDBusMessage& message) {
    const QString method = message.member();
    const QVariantList arguments = message.arguments();
    const QString version = QString::fromUtf8(kVersion);
    // Tested before the method, because Get, GetAll and Set all name the interface first. A call
    // without arguments ends here too.
    if (arguments.value(0).toString() != QLatin1String(kInterface))
        return replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                          QStringLiteral("No properties on %1").arg(arguments.value(0).toString()));
    if (method == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        if (arguments.value(1).toString() != QLatin1String("Version"))
            return replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                              QStringLiteral("No such property"));
        // Get has to return a variant, hence the QDBusVariant around the string.
        // RemoteClient::checkOwner() relies on this shape to recognise the program.
        return reply(message, {QVariant::fromValue(QDBusVariant(version))});
    }
    // The values of a QVariantMap are sent as variants already, so the version is not wrapped a
    // second time.
    if (method == QLatin1String("GetAll") && message.signature() == QLatin1String("s"))
        return reply(message, {QVariantMap{{QStringLiteral("Version"), version}}});
    // Refused whatever the property or the signature, since Version is the only property and
    // cannot be written.
    if (method == QLatin1String("Set"))
        return replyError(message, QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                          QStringLiteral("Version is read-only"));
    replyError(message, invalidArgs(), QStringLiteral("No such method: %1").arg(method));
}

// A caller can mark its message as wanting no reply, and then nothing is sent.
void RemoteService::reply(const QDBusMessage& message, const QVariantList& arguments) {
    if (message.isReplyRequired())
        bus_.send(message.createReply(arguments));
}

void RemoteService::replyError(const QDBusMessage& message, const QString& name,
                               const QString& text) {
    bus_.send(message.createErrorReply(name, text));
}

// Compares the rows with those last seen and sends one RowChanged for each row that differs. A
// text going from 10:00 to 09:59 sends nothing, while a change from "running" to "paused" sends
// one signal.
void RemoteService::compareRows() {
    const RowStatusList rows = control_->status();
    for (qsizetype i = 0; i < rows.size() && i < 3; ++i) {
        RowStatus& shown = shown_[static_cast<std::size_t>(i)];
        if (!sameReported(shown, rows[i])) {
            QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                             QString::fromLatin1(kInterface),
                                                             QStringLiteral("RowChanged"));
            // The order is part of the signal's signature: row, name, state, overtime. The row
            // already counts from 1, as status() numbers it.
            signal << rows[i].row << rows[i].name << rows[i].state << rows[i].overtime;
            bus_.send(signal);
        }
        // Stored even when no signal went out, so the next comparison starts from the latest rows.
        shown = rows[i];
    }
}

void RemoteService::alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText) {
    // An alarm of an unknown kind, or one that fires before attach() has set the options, sends no
    // signal.
    const AlarmKindInfo* kind = findAlarmKind(alarm.kind);
    if (kind == nullptr || options_ == nullptr)
        return;
    // For a spoken alarm the signal carries the text composed from the display and the options;
    // other kinds send the alarm's own text unchanged.
    const std::string text = kind->telling == AlarmTelling::SpokenText
                                 ? composeVoiceText(alarm.text, displayText, *options_)
                                 : alarm.text;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                   QString::fromLatin1(kInterface), QStringLiteral("AlarmFired"));
    // The row comes in counted from 0 and goes out counted from 1, as in the status and in
    // RowChanged.
    signal << row + 1 << QString::fromLatin1(kind->busName) << QString::fromStdString(text);
    bus_.send(signal);
}

bool claimInstanceName(QDBusConnection bus, const QString& name) {
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    // Without queueing, a taken name fails at once instead of being handed over later, and without
    // replacement a second instance cannot take it from this one. The call itself can fail too, so
    // isValid() is tested before the value.
    const auto taken =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    return taken.isValid() && taken.value() == QDBusConnectionInterface::ServiceRegistered;
}

std::unique_ptr<RemoteService> claimInstance(QDBusConnection bus, const QString& name) {
    auto service = std::make_unique<RemoteService>();
    // Comes before the name is claimed: a client that calls as soon as the name appears finds the
    // object, and its message waits for attach(). If the claim fails, the service is destroyed on
    // return and its destructor takes the object off the bus.
    service->publish(bus);
    if (!claimInstanceName(bus, name))
        return nullptr;
    return service;
}

// The main frame must exist by now, as it is used without a test. The alarm observer holds a plain
// pointer to the service, so the service must live for as long as the application reports alarms.
void serveOnBus(RemoteService& service, Application& application, QDBusConnection bus,
                const QString& name) {
    MainFrame* frame = application.mainFrame();
    service.attach(*frame, application.options());
    RemoteService* served = &service;
    application.addAlarmObserver([served](int row, const AlarmEntry& alarm, std::string_view text) {
        served->alarmFired(row, alarm, text);
    });
    // The name is given up when the window closes, not when the process ends, so a new start can
    // claim it while this one is still shutting down. The lambda is mutable because
    // unregisterService() is not const.
    QObject::connect(frame, &MainFrame::closed, served,
                     [bus, name]() mutable { bus.unregisterService(name); });
}

// Publishes and attaches in one step, for an application whose window already exists. It does not
// claim the name; it only gives the name up on closing.
std::unique_ptr<RemoteService> serveOnBus(Application& application, QDBusConnection bus,
                                          const QString& name) {
    auto service = std::make_unique<RemoteService>();
    service->publish(bus);
    serveOnBus(*service, application, bus, name);
    return service;
}

}  // namespace tallyclock::remote
