// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>
#include <QApplication>
#include <QDBusConnection>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "benchsupport/BenchReporters.h"
#include "core/Application.h"
#include "core/MainFrame.h"
#include "core/OptionOperations.h"
#include "core/SignalQuitter.h"
#include "core/TrayIcon.h"
#include "desktop/DesktopIdentity.h"
#include "desktop/FontConfigWarmUp.h"
#include "desktop/PlatformChoice.h"
#include "logging/Logging.h"
#include "remote/CommandLine.h"
#include "remote/InstanceLock.h"
#include "remote/InstanceName.h"
#include "remote/RemoteClient.h"
#include "remote/RemoteService.h"
#include "settings/ProfileLocation.h"
#include "speech/SpeechBackEnds.h"
#include "translations/Translations.h"

namespace {

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The platform the user chose: "-platform name" wins over QT_QPA_PLATFORM, as
// in Qt itself.
std::string chosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr ? platform : "";
}

// Without a display Qt would abort with a core dump; say what to do instead.
bool displayAvailable(const std::string& name) {
    if (name.empty())
        return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY");
    if (name.rfind("xcb", 0) == 0)
        return hasEnv("DISPLAY");
    if (name.rfind("wayland", 0) == 0)
        return hasEnv("WAYLAND_DISPLAY");
    return true;
}

const char* programPath = "tallyclock";

void reportNoDisplay(const std::string& reason) {
    std::fprintf(stderr,
                 "tallyclock: no display to open a window on (%s).\n"
                 "Start it under a virtual display instead, for example:\n"
                 "  xvfb-run -a %s\n",
                 reason.c_str(), programPath);
}

// A display variable that is set but unusable (no server behind DISPLAY,
// WAYLAND_DISPLAY without the Wayland plugin) only shows when Qt starts its
// platform plugin, and Qt then aborts. While the application object is being
// made, a fatal message therefore ends the program as a missing display does.
QtMessageHandler previousHandler = nullptr;

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr)
            previousHandler(type, context, text);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string reason = "the display cannot be opened";
    if (display != nullptr && *display != '\0')
        reason = std::string("DISPLAY=") + display + " cannot be opened";
    else if (wayland != nullptr && *wayland != '\0')
        reason = std::string("WAYLAND_DISPLAY=") + wayland + " cannot be used";
    reportNoDisplay(reason);
    // Nothing has been opened or stored yet; Qt is half started, so no
    // destructors run.
    std::_Exit(1);
}

void printMessage(const QString& message) {
    qCWarning(tallyclock::logApp, "%s", qUtf8Printable(message));
}

// Tells the command that started this program in the background whether the
// verbs were carried out; it returns then.
void reportStarted(bool refused) {
    const char* fd = std::getenv("TALLYCLOCK_STARTED_FD");
    if (fd == nullptr)
        return;
    const int descriptor = std::atoi(fd);
    const char outcome = refused ? '1' : '0';
    if (descriptor > 2) {
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &outcome, 1);
        ::close(descriptor);
    }
    // Not for the programs that alarms start.
    ::unsetenv("TALLYCLOCK_STARTED_FD");
}

// One instance per profile: the object and the name are on the bus before any
// window exists, so a second start only hands its command line over and
// ends; the lock on the profile, taken next, holds whatever the bus. The exit code when
// this start ends here without an instance to hand it to.
std::optional<int> handOver(const tallyclock::CommandLine& commandLine, QDBusConnection& bus,
                            const QString& busName,
                            std::optional<tallyclock::remote::InstanceLock>& lock,
                            std::unique_ptr<tallyclock::remote::RemoteService>& service,
                            const std::string& profile) {
    namespace remote = tallyclock::remote;
    if (bus.isConnected()) {
        // A command line that may not start the program never holds the name,
        // not even for a moment: a start at that instant would find it taken
        // and hand itself over to a process about to end.
        const bool mayStart = commandLine.mayStartProgram();
        if (mayStart)
            service = remote::claimInstance(bus, busName);
        if (!service) {
            remote::RemoteClient client(bus, busName);
            const auto outcome =
                commandLine.forInstance() ? client.run(commandLine) : client.activate();
            if (outcome != remote::RemoteClient::Outcome::NotRunning)
                remote::finishClient(outcome == remote::RemoteClient::Outcome::Done ? 0 : 1);
            // The other instance has just gone: this one takes its place.
            if (mayStart)
                service = remote::claimInstance(bus, busName);
        }
    } else if (commandLine.forInstance()) {
        printMessage(remote::noSessionBusMessage());
        return 1;
    }
    if (!commandLine.mayStartProgram()) {
        printMessage(remote::notRunningMessage());
        remote::finishClient(1);
    }
    // Taken once this process is the instance on its bus.
    lock.emplace(profile);
    if (lock->takenElsewhere()) {
        printMessage(remote::runningElsewhereMessage(profile));
        remote::finishClient(1);
    }
    return std::nullopt;
}

tallyclock::Application::Config applicationConfig(const std::string& profile) {
    tallyclock::Application::Config config;
    config.profilePath = profile;
    config.notifications = true;
    config.watchSleep = true;
    config.registerSpeech = [](tallyclock::SpeechEngine& engine,
                               const tallyclock::AppOptions& options) {
        // A voice alarm waits for its engine as long as an alarm may fire late;
        // an alarm is due at its second and the one after, so one second at least.
        tallyclock::registerSpeechBackEnds(
            engine, [&options] { return std::chrono::seconds(std::max(options.lateSeconds, 1)); });
    };
    config.makeTray = [] { return std::make_unique<tallyclock::TrayIcon>(); };
    return config;
}

// The ends of the run: the window's shutdown ends the event loops, and the
// application's end and the session's questions reach the window.
void connectShutdown(QApplication& app, tallyclock::MainFrame* frame) {
    // exit(), not quit(): quit() first asks every window to close, and an open
    // dialog would then ask its questions after the shutdown has run.
    // exit() leaves every event loop, a dialog's too, without asking.
    QObject::connect(
        frame, &tallyclock::MainFrame::closed, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, frame, [frame] { frame->shutdown(); });
    // A session manager asks for data before the session ends (and at
    // checkpoints, when the program goes on): keep the selections.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, frame, [frame](QSessionManager&) {
        if (!frame->isShutDown())
            tallyclock::saveSelection(frame->services().store, *frame->panel());
    });
}

}  // namespace

int main(int argc, char** argv) {
    tallyclock::installLogHandler();
    if (argc > 0)
        programPath = argv[0];
    namespace remote = tallyclock::remote;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const tallyclock::CommandLine commandLine = tallyclock::parseCommandLine(arguments);
    if (commandLine.help || commandLine.version || !commandLine.error.isEmpty()) {
        // Answered in the interface's language, as the command's module
        // answers them, without the display.
        QCoreApplication texts(argc, argv);
        tallyclock::installTranslationsFromEnvironment();
        return remote::answerWithoutInstance(tallyclock::parseCommandLine(arguments));
    }
    const std::string profile = commandLine.profile.isEmpty() ? tallyclock::defaultProfilePath()
                                                              : commandLine.profile.toStdString();

    if (!displayAvailable(chosenPlatform(argc, argv))) {
        reportNoDisplay("DISPLAY is not set");
        return 1;
    }
    tallyclock::applyDesktopIdentity();
    // In a Wayland session XWayland keeps topmost, placement and opacity working.
    tallyclock::PlatformArguments qtArguments(argc, argv);
    // Fonts are read on a second thread while Qt connects to the display.
    tallyclock::FontConfigWarmUp fonts;
    previousHandler = qInstallMessageHandler(startUpMessageHandler);
    // The window is small: X shared memory saves nothing on its paints, and
    // it makes every paint wait for the server's answer, which with rows
    // running woke the program twice more a second. Only for our own
    // connection: the programs that alarms start must not inherit it.
    const bool ownShmChoice = hasEnv("QT_XCB_NO_MITSHM");
    if (!ownShmChoice)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(qtArguments.argc(), qtArguments.argv());
    if (!ownShmChoice)
        qunsetenv("QT_XCB_NO_MITSHM");
    qInstallMessageHandler(previousHandler);
    app.setQuitOnLastWindowClosed(false);
    // Japanese, or English for a user whose desktop speaks another language;
    // the standard buttons of message boxes and choosers follow.
    tallyclock::installTranslationsFromEnvironment();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString busName = remote::instanceBusName(profile);
    std::unique_ptr<remote::RemoteService> service;
    std::optional<remote::InstanceLock> instanceLock;
    if (const std::optional<int> code =
            handOver(commandLine, bus, busName, instanceLock, service, profile))
        return *code;

    const std::unique_ptr<tallyclock::BenchReporters> benchReporters =
        tallyclock::BenchReporters::fromEnvironment();

    // The window's first font comes with the application's objects.
    fonts.finish();
    tallyclock::Application application(applicationConfig(profile));
    if (!application.initialise() || application.mainFrame() == nullptr) {
        qCWarning(tallyclock::logApp, "the main window could not be created.");
        return 1;
    }
    tallyclock::MainFrame* frame = application.mainFrame();
    if (benchReporters)
        QObject::connect(frame, &tallyclock::MainFrame::closed, frame,
                         [&benchReporters] { benchReporters->stopTicks(); });
    if (service)
        remote::serveOnBus(*service, application, bus, busName);
    // Verbs given to the first start act once the window is up, in their
    // order up to the first refusal, as for a running instance.
    remote::InstanceControl control(*frame);
    bool refused = false;
    for (const tallyclock::RemoteVerb& verb : commandLine.verbs)
        if (const remote::ControlError error = control.apply(verb)) {
            printMessage(error.message);
            refused = true;
            break;
        }
    // A command started with --detach waits for this much only.
    reportStarted(refused);
    connectShutdown(app, frame);
    // Signals and the end of the desktop session run the ordinary shutdown.
    tallyclock::SignalQuitter quitter([frame] { frame->shutdown(); });
    return app.exec();
}
