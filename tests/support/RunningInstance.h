// SPDX-License-Identifier: GPL-3.0-or-later
// The running program as the command line and the bus reach it: the real
// program in this process on a fake clock with a tray that records, served
// under its profile's name on the (private) session bus, and a way to run the
// "tallyclock" command against it from a second process.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <memory>

#include "core/CoreTestSupport.h"
#include "core/FakeTrayShell.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "engine/TimerRow.h"
#include "remote/InstanceName.h"
#include "remote/RemoteService.h"

namespace tallyclock::test {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs a program to its end while this process goes on answering the bus.
inline Run run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(5000))
        return result;
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The instance under test: the program with a tray that records, on the
// profile's name on the bus.
struct Instance {
    explicit Instance(Profile& profile)
        : program(profile, 1'700'000'000,
                  [this](Application::Config& config) {
                      config.makeTray = [this] {
                          auto shell = std::make_unique<FakeTrayShell>();
                          tray = shell.get();
                          return std::make_unique<TrayIcon>(std::move(shell));
                      };
                  }),
          name(remote::instanceBusName(profile.path())),
          profilePath(QString::fromStdString(profile.path())) {
        claimed = remote::claimInstanceName(QDBusConnection::sessionBus(), name);
        service = remote::serveOnBus(*program.app, QDBusConnection::sessionBus(), name);
    }
    ~Instance() {
        // The shutdown gives the name back, as the program does.
        program.frame().shutdown();
        service.reset();
    }

    MainFrame& frame() { return program.frame(); }
    TimerPanel& panel() { return *program.frame().panel(); }
    RowState state(int row) { return program.row(row).state(); }
    // The command line, pointed at this instance's profile.
    Run command(QStringList arguments) {
        arguments << QStringLiteral("--profile") << profilePath;
        return run(QStringLiteral(TALLYCLOCK_BINARY), arguments);
    }
    void tick(int seconds) {
        program.clock.advance(seconds);
        frame().tick();
    }

    FakeTrayShell* tray = nullptr;
    Program program;
    QString name;
    QString profilePath;
    bool claimed = false;
    std::unique_ptr<remote::RemoteService> service;
};

// A profile with Egg (3 s remaining, a command alarm at 1 s and a voice alarm
// at 0 s) and Tea (counted up, an alarm an hour later so it is not overtime).
inline void addSettings(Profile& profile) {
    AlarmEntry command{1, 'C', 0, "touch egg"};
    AlarmEntry voice{0, 'V', 0, "残り{%N}です"};
    profile.addSetting("Egg", Remaining, 0, 3, {command, voice});
    profile.addSetting("Tea", Elapsed, 0, 0, {AlarmEntry{3600, 'S', 0, ".Default"}});
}

inline QDBusMessage callInstance(
    const Instance& instance, const QString& method, const QVariantList& arguments = {},
    const QString& interface = QString::fromLatin1(remote::kInterface)) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        instance.name, QString::fromLatin1(remote::kObjectPath), interface, method);
    message.setArguments(arguments);
    // This thread also serves the instance: wait with the event loop running.
    return QDBusConnection::sessionBus().call(message, QDBus::BlockWithGui, 5000);
}

}  // namespace tallyclock::test
