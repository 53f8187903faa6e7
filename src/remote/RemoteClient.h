// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <string>

#include "remote/CommandLine.h"

namespace tallyclock::remote {

// Messages of the command line, shared by the launcher and the window program.
QString noSessionBusMessage();
QString notRunningMessage();
QString notRespondingMessage();
// Another instance runs on the profile, on another session bus.
QString runningElsewhereMessage(const std::string& profile);

// --help, --version and a wrong command line are answered where they are
// given, before any application object exists: the exit code, or -1 when
// the command line asks for more.
int answerWithoutInstance(const CommandLine& commandLine);

// Ends a process that only talked to an instance: the output is flushed and
// nothing is torn down, so the bus thread cannot be caught reading a last
// message while the process's types are being destroyed (and the status bar
// waits for no teardown).
[[noreturn]] void finishClient(int exitCode);

// Carries the command line's verbs, then its status query, to the instance
// that owns the service name, in the order given; stops at the first error.
class RemoteClient {
  public:
    enum class Outcome {
        Done,        // everything was carried out (exit 0)
        Failed,      // the instance refused something, or did not answer (exit 1)
        NotRunning,  // nobody owns the name; nothing was sent
    };

    RemoteClient(QDBusConnection bus, QString service);

    // Output goes to stdout, messages to stderr.
    Outcome run(const CommandLine& commandLine);
    // A plain second start: the instance brings its main window up.
    Outcome activate();

  private:
    // The owner of the name is this program; else the reason is printed.
    Outcome checkOwner();
    QDBusMessage send(const QString& interface, const QString& method,
                      const QVariantList& arguments);
    Outcome call(const QString& method, const QVariantList& arguments, QVariant* result);

    QDBusConnection bus_;
    QString service_;
};

}  // namespace tallyclock::remote
