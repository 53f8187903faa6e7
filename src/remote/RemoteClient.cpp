// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteClient.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

#include <cstdio>

#include "logging/Logging.h"
#include "remote/InstanceName.h"
#include "remote/RowStatus.h"

namespace tallyclock::remote {

namespace {

// A status bar asks every second: an instance that does not answer within
// this is told as such rather than holding the caller.
constexpr int kAnswerMs = 2000;

// The message is passed as an argument to "%s", so a percent sign in a name or path is not read as
// a format.
void printError(const QString& message) {
    qCWarning(logRemote, "%s", qUtf8Printable(message));
}

// Written by length and flushed at once, so a script reading through a pipe gets the text without
// waiting for the process to end.
void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// The bus reports a missing owner under two error names. QDBusError has a type only for the first,
// so the second is compared as text.
bool nobodyOwns(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// D-Bus has separate errors for a missing reply and for two forms of timeout; all three mean the
// same to the caller.
bool noAnswer(const QDBusError& error) {
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
           error.type() == QDBusError::TimedOut;
}

}  // namespace

QString noSessionBusMessage() {
    return QCoreApplication::translate(
        "CommandLine", "セッションバスがないので、動いている Tallyclock に伝えられません");
}

QString notRunningMessage() {
    return QCoreApplication::translate("CommandLine", "Tallyclock は動いていません");
}

// The order decides: help wins over version, and both win over a parse error, so --help beside a
// wrong option still prints the help and returns 0.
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
        // Goes to stderr with exit code 2, so a script that captures stdout does not take the
        // usage text for an answer.
        const QByteArray text = (QStringLiteral("tallyclock: ") + commandLine.error +
                                 QStringLiteral("\n") + shortUsageText())
                                    .toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
        return 2;
    }
    return -1;
}

// _exit() runs no destructors or exit handlers and does not flush stdio, so both streams are
// flushed by hand first.
void finishClient(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(exitCode);
}

RemoteClient::RemoteClient(QDBusConnection bus, QString service)
    : bus_(std::move(bus)), service_(std::move(service)) {}

QString notRespondingMessage() {
    return QCoreApplication::translate("CommandLine", "Tallyclock が応答しません");
}

QString runningElsewhereMessage(const std::string& profile) {
    return QCoreApplication::translate("CommandLine",
                                       "設定ﾌｧｲﾙ %1 の Tallyclock は別のｾｯｼｮﾝﾊﾞｽで動いています "
                                       "(同じﾌｧｲﾙでは一つだけ動きます)")
        .arg(QString::fromStdString(profile));
}

// Blocks for up to kAnswerMs per message, not per command line: the owner check, each verb and the
// status query have their own wait. A failure comes back as an error message, which the callers
// tell apart by its type.
QDBusMessage RemoteClient::send(const QString& interface, const QString& method,
                                const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        service_, QString::fromLatin1(kObjectPath), interface, method);
    message.setArguments(arguments);
    return bus_.call(message, QDBus::Block, kAnswerMs);
}

RemoteClient::Outcome RemoteClient::checkOwner() {
    // Whoever holds the name must answer as this program does before it is
    // handed anything: its interface, with its version.
    const QDBusMessage reply =
        send(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QString::fromLatin1(kInterface), QStringLiteral("Version")});
    // Only the shape is checked, one variant holding a string. The version's text is not compared,
    // so an instance with another version is accepted.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
        reply.arguments().constFirst().value<QDBusVariant>().variant().typeId() ==
            QMetaType::QString)
        return Outcome::Done;
    // The type is tested along with the error, because a reply of the wrong shape also gets here
    // and carries no error. Such a reply falls through to the message about another program.
    const QDBusError error(reply);
    if (reply.type() == QDBusMessage::ErrorMessage && nobodyOwns(error))
        return Outcome::NotRunning;
    if (reply.type() == QDBusMessage::ErrorMessage && noAnswer(error)) {
        printError(notRespondingMessage());
        return Outcome::Failed;
    }
    printError(QCoreApplication::translate("CommandLine",
                                           "別のﾌﾟﾛｸﾞﾗﾑが %1 の名前を使っているので、渡せません")
                   .arg(service_));
    return Outcome::Failed;
}

RemoteClient::Outcome RemoteClient::call(const QString& method, const QVariantList& arguments,
                                         QVariant* result) {
    // Prints the reason for Failed but stays silent on NotRunning, so that the caller can choose
    // between an error and starting the program.
    const QDBusMessage reply = send(QString::fromLatin1(kInterface), method, arguments);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // A reply without arguments leaves the caller's result as it was.
        if (result != nullptr && !reply.arguments().isEmpty())
            *result = reply.arguments().constFirst();
        return Outcome::Done;
    }
    const QDBusError error(reply);
    if (nobodyOwns(error))
        return Outcome::NotRunning;
    if (noAnswer(error)) {
        printError(notRespondingMessage());
        return Outcome::Failed;
    }
    // An instance told to quit may go before its answer is read.
    if (error.type() == QDBusError::Disconnected && method == QLatin1String("Quit"))
        return Outcome::Done;
    printError(error.message().isEmpty() ? error.name() : error.message());
    return Outcome::Failed;
}

RemoteClient::Outcome RemoteClient::run(const CommandLine& commandLine) {
    if (const Outcome owner = checkOwner(); owner != Outcome::Done)
        return owner;
    bool first = true;
    // The verb table decides which arguments are sent, row before name, and this must match the
    // signature that RemoteService::answerVerb() expects.
    for (const RemoteVerb& verb : commandLine.verbs) {
        const VerbSpec& info = verbSpec(verb.kind);
        QVariantList arguments;
        if (info.takesRow)
            arguments << verb.row;
        if (info.takesName)
            arguments << verb.name;
        const Outcome outcome = call(QLatin1String(info.method), arguments, nullptr);
        // On the first verb NotRunning is returned as it is, since nothing has been carried out.
        // After a successful verb it becomes Failed: a caller that took it for NotRunning could
        // start the program and apply the earlier verbs again.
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
    const Outcome outcome = call(QStringLiteral("DetailedStatus"), {}, &answer);
    if (outcome != Outcome::Done)
        return outcome;
    // The list of structures arrives as a raw QDBusArgument and is unpacked by hand. An answer of
    // another type leaves the rows empty, and that empty list is printed.
    registerRowStatusType();
    RowStatusList rows;
    if (answer.canConvert<QDBusArgument>())
        qvariant_cast<QDBusArgument>(answer) >> rows;
    printOut(commandLine.json ? statusJson(rows) : statusLines(rows));
    return Outcome::Done;
}

RemoteClient::Outcome RemoteClient::activate() {
    if (const Outcome owner = checkOwner(); owner != Outcome::Done)
        return owner;
    // Takes the method name from the same table as run(), so a plain second start sends the same
    // call as the Show verb.
    return call(QLatin1String(verbSpec(RemoteVerb::Kind::Show).method), {}, nullptr);
}

}  // namespace tallyclock::remote
