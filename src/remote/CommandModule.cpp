// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's answers and the talk to a running instance, with
// nothing but QtCore and QtDBus (status bars call the command every second).
#include "remote/CommandModule.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>
#include <exception>
#include <string>

#include "logging/Logging.h"
#include "remote/CommandLine.h"
#include "remote/InstanceName.h"
#include "remote/RemoteClient.h"
#include "settings/ProfileLocation.h"
#include "translations/Translations.h"

namespace {

using namespace tallyclock;

std::string startProfile;

int run(int argc, char** argv, const char** profile) {
    // The application object comes first: the help, the errors and the
    // answers are translated through it.
    QCoreApplication app(argc, argv);
    installTranslationsFromEnvironment();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    if (const int code = remote::answerWithoutInstance(commandLine); code >= 0)
        return code;

    startProfile =
        commandLine.profile.isEmpty() ? defaultProfilePath() : commandLine.profile.toStdString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        remote::RemoteClient client(bus, remote::instanceBusName(startProfile));
        const auto outcome =
            commandLine.forInstance() ? client.run(commandLine) : client.activate();
        if (outcome != remote::RemoteClient::Outcome::NotRunning)
            remote::finishClient(outcome == remote::RemoteClient::Outcome::Done ? 0 : 1);
        if (!commandLine.mayStartProgram()) {
            qCWarning(logRemote, "%s", qUtf8Printable(remote::notRunningMessage()));
            remote::finishClient(1);
        }
    } else if (commandLine.forInstance()) {
        qCWarning(logRemote, "%s", qUtf8Printable(remote::noSessionBusMessage()));
        remote::finishClient(1);
    }
    // No instance: the window program starts on the same profile and applies
    // the verbs itself.
    *profile = startProfile.c_str();
    return -1;
}

// Nothing is thrown across the module's edge: the command has a C++ library
// of its own.
int runCaught(int argc, char** argv, const char** profile) {
    installLogHandler();
    try {
        return run(argc, argv, profile);
    } catch (const std::exception& error) {
        qCWarning(logRemote, "%s", error.what());
    } catch (...) {
    }
    return 1;
}

const TallyclockCommandModule kModule{tallyclock::remote::kCommandModuleVersion, &runCaught};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallyclockCommandModule*
tallyclock_command_module() {
    return &kModule;
}
