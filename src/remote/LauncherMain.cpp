// SPDX-License-Identifier: GPL-3.0-or-later
// The command "tallyclock": answers the command line and talks to a running
// instance with nothing but QtCore and QtDBus (status bars call it every
// second), and starts the window program only when there is none.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Translations.h"
#include "remote/CommandLine.h"
#include "remote/InstanceName.h"
#include "remote/RemoteClient.h"
#include "settings/ProfileLocation.h"

namespace {

// Beside the command, with "-gui" added to its name (a build tree, a portable
// copy, an install under any prefix), else where the build installs it.
std::string windowProgramPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = self.parent_path() / (self.filename().string() + "-gui");
        if (::access(beside.c_str(), X_OK) == 0)
            return beside.string();
    }
    return TALLYCLOCK_WINDOW_PROGRAM;
}

// Becomes the window program, with this command line and the profile.
int startWindowProgram(int argc, char** argv, const std::string& profile) {
    const std::string program = windowProgramPath();
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    words.emplace_back("--profile");
    words.push_back(profile);
    std::vector<char*> execArguments;
    execArguments.push_back(argv[0]);
    for (std::string& word : words)
        execArguments.push_back(word.data());
    execArguments.push_back(nullptr);
    ::execv(program.c_str(), execArguments.data());
    std::perror(("tallyclock: " + program).c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyclock;
    // A plain start (the desktop's launcher) has nothing to answer here: the
    // window program asks a running instance to show itself as this command
    // would, so it starts at once, without Qt and the bus started twice.
    if (argc <= 1)
        return startWindowProgram(argc, argv, defaultProfilePath());
    std::string profile;
    {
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

        profile = commandLine.profile.isEmpty() ? defaultProfilePath()
                                                : commandLine.profile.toStdString();
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            remote::RemoteClient client(bus, remote::instanceBusName(profile));
            const auto outcome =
                commandLine.forInstance() ? client.run(commandLine) : client.activate();
            if (outcome != remote::RemoteClient::Outcome::NotRunning)
                remote::finishClient(outcome == remote::RemoteClient::Outcome::Done ? 0 : 1);
            if (!commandLine.mayStartProgram()) {
                std::fprintf(stderr, "tallyclock: %s\n",
                             remote::notRunningMessage().toUtf8().constData());
                remote::finishClient(1);
            }
        } else if (commandLine.forInstance()) {
            std::fprintf(stderr, "tallyclock: %s\n",
                         remote::noSessionBusMessage().toUtf8().constData());
            remote::finishClient(1);
        }
    }

    // No instance: the window program starts on the same profile and applies
    // the verbs itself.
    return startWindowProgram(argc, argv, profile);
}
