// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteClient.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

#include "logging/Logging.h"
#include "remote/InstanceName.h"
#include "remote/RowStatus.h"

namespace tallyclock::remote {

namespace {

// An instance that has just taken its name builds its window before its
// object answers; give it this long.
constexpr int kStartingInstanceMs = 10000;
constexpr int kCallTimeoutMs = 10000;

void printError(const QString& message) {
    qCWarning(logRemote, "%s", qUtf8Printable(message));
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString methodOf(RemoteVerb::Kind kind) {
    switch (kind) {
        case RemoteVerb::Kind::Start:
            return QStringLiteral("Start");
        case RemoteVerb::Kind::Stop:
            return QStringLiteral("Stop");
        case RemoteVerb::Kind::Pause:
            return QStringLiteral("Pause");
        case RemoteVerb::Kind::Select:
            return QStringLiteral("Select");
        case RemoteVerb::Kind::Show:
            return QStringLiteral("Show");
        case RemoteVerb::Kind::Compact:
            return QStringLiteral("Compact");
        case RemoteVerb::Kind::Quit:
            return QStringLiteral("Quit");
    }
    return {};
}

}  // namespace

QString noSessionBusMessage() {
    return QCoreApplication::translate(
        "CommandLine", "セッションバスがないので、動いている Tallyclock に伝えられません");
}

QString notRunningMessage() {
    return QCoreApplication::translate("CommandLine", "Tallyclock は動いていません");
}

int answerWithoutInstance(const CommandLine& commandLine) {
    if (commandLine.help) {
        printOut(usageText());
        return 0;
    }
    if (commandLine.version) {
        printOut(versionText());
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        const QByteArray text = (QStringLiteral("tallyclock: ") + commandLine.error +
                                 QStringLiteral("\n") + shortUsageText())
                                    .toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
        return 2;
    }
    return -1;
}

void finishClient(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(exitCode);
}

RemoteClient::RemoteClient(QDBusConnection bus, QString service)
    : bus_(std::move(bus)), service_(std::move(service)) {}

RemoteClient::Outcome RemoteClient::call(const QString& method, const QVariantList& arguments,
                                         QVariant* result) {
    QDeadlineTimer starting(kStartingInstanceMs);
    for (;;) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service_, QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface), method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.call(message, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            if (result != nullptr && !reply.arguments().isEmpty())
                *result = reply.arguments().constFirst();
            return Outcome::Done;
        }
        const QDBusError error(reply);
        switch (error.type()) {
            case QDBusError::ServiceUnknown:
                return Outcome::NotRunning;
            case QDBusError::Other:
                if (error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                    return Outcome::NotRunning;
                break;
            case QDBusError::UnknownObject:
            case QDBusError::UnknownInterface:
            case QDBusError::UnknownMethod:
                // The name is taken but the window is still being built.
                if (!starting.hasExpired()) {
                    QThread::msleep(20);
                    continue;
                }
                break;
            case QDBusError::NoReply:
            case QDBusError::Disconnected:
                // An instance told to quit may go before its answer is read.
                if (method == QLatin1String("Quit"))
                    return Outcome::Done;
                break;
            default:
                break;
        }
        printError(error.message().isEmpty() ? error.name() : error.message());
        return Outcome::Failed;
    }
}

RemoteClient::Outcome RemoteClient::run(const CommandLine& commandLine) {
    bool first = true;
    for (const RemoteVerb& verb : commandLine.verbs) {
        QVariantList arguments;
        if (verb.kind == RemoteVerb::Kind::Start || verb.kind == RemoteVerb::Kind::Stop ||
            verb.kind == RemoteVerb::Kind::Pause || verb.kind == RemoteVerb::Kind::Select)
            arguments << verb.row;
        if (verb.kind == RemoteVerb::Kind::Select)
            arguments << verb.name;
        const Outcome outcome = call(methodOf(verb.kind), arguments, nullptr);
        if (outcome == Outcome::NotRunning && !first) {
            // It went away between two verbs (a --quit before others).
            printError(notRunningMessage());
            return Outcome::Failed;
        }
        if (outcome != Outcome::Done)
            return outcome;
        first = false;
    }
    if (!commandLine.status)
        return Outcome::Done;
    QVariant answer;
    const Outcome outcome = call(QStringLiteral("Status"), {}, &answer);
    if (outcome != Outcome::Done)
        return outcome;
    registerRowStatusType();
    RowStatusList rows;
    if (answer.canConvert<QDBusArgument>())
        qvariant_cast<QDBusArgument>(answer) >> rows;
    printOut(commandLine.json ? statusJson(rows) : statusLines(rows));
    return Outcome::Done;
}

RemoteClient::Outcome RemoteClient::activate() {
    return call(QStringLiteral("Show"), {}, nullptr);
}

}  // namespace tallyclock::remote
