// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QTest>
#include <QVariantMap>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "CoreTestSupport.h"
#include "core/CommandIds.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"
#include "dialogkit/MessageBox.h"
#include "engine/TimerRow.h"
#include "settings/AppOptions.h"
#include "support/PrivateBus.h"

using namespace tallyclock;
using namespace tallyclock::test;

namespace {

struct NotifyCall {
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
};

// A small notification service on the private session bus: it records what
// it is asked and, when told, reports an action as a user's click would.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit FakeNotifications(const QString& connectionName)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
        registered = bus_.registerObject(
                         QStringLiteral("/org/freedesktop/Notifications"), this,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
                     bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotifications() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(bus_.name());
    }

    bool registered = false;
    QList<NotifyCall> calls;
    QList<uint> closed;

    void click(uint id, const QString& action) { emit ActionInvoked(id, action); }

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        return replacesId != 0 ? replacesId : ++lastId_;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

  signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

  private:
    QDBusConnection bus_;
    uint lastId_ = 0;
};

// logind as far as the program listens to it.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
  public:
    FakeLogind()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SystemBus,
                                             QStringLiteral("fake-logind"))) {
        registered = bus_.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                         QDBusConnection::ExportAllSignals) &&
                     bus_.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~FakeLogind() override { QDBusConnection::disconnectFromBus(bus_.name()); }
    bool registered = false;
    void wake() { emit PrepareForSleep(false); }

  signals:
    void PrepareForSleep(bool start);

  private:
    QDBusConnection bus_;
};

constexpr Instant kStart = 1'781'085'600;  // 2026-06-10 10:00:00 UTC

// A profile with "Tea" (elapsed, alarms at 2 and 4 seconds) and "Egg"
// (elapsed, an alarm at 2 seconds), and the program with notifications on.
struct Rig {
    explicit Rig(const std::string& extra = {}) {
        profile.addSetting(
            "Tea", Elapsed, 0, 0,
            {AlarmEntry{2, 'V', 0, "残り{%N}です"}, AlarmEntry{4, 'S', 30, "ビープ音/.Default"}});
        profile.addSetting("Egg", Elapsed, 0, 0, {AlarmEntry{2, 'C', 0, "touch /tmp/egg"}});
        profile.set("SAPI", "0");
        if (!extra.empty())
            profile.set("Notify", extra);
        program = std::make_unique<Program>(profile, kStart, [](Application::Config& config) {
            config.notifications = true;
            config.watchSleep = true;
        });
        // Some other window is the active one.
        other.show();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
    }
    MainFrame& frame() { return program->frame(); }
    void select(int row, const QString& name) { frame().panel()->combo(row)->setCurrentText(name); }
    void start(int row, const QString& name) {
        select(row, name);
        frame().dispatchCommand(CommandId::RowButton, row);
    }
    void run(int seconds) {
        for (int i = 0; i < seconds * 5; ++i) {
            program->clock.advanceMillis(200);
            frame().tick();
        }
    }

    Profile profile;
    std::unique_ptr<Program> program;
    QWidget other;
};

}  // namespace

class NotificationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(session_.ok());
        QVERIFY(system_.ok());
    }

    void alarmWhileInactiveShowsOneNotificationPerRow() {
        FakeNotifications service(QStringLiteral("fake-1"));
        QVERIFY(service.registered);
        Rig rig;
        QVERIFY(!rig.frame().isActiveWindow());
        // The first notice comes before the window is painted, so before the
        // program listens to the service: it still goes out, and its buttons work.
        QVERIFY(!rig.program->app->desktopServicesStarted());
        rig.start(0, QStringLiteral("Tea"));
        rig.run(2);
        QTRY_COMPARE(service.calls.size(), 1);
        const NotifyCall first = service.calls.at(0);
        QCOMPARE(first.appName, QStringLiteral("Tallyclock"));
        QCOMPARE(first.replacesId, 0u);
        QCOMPARE(first.appIcon, QStringLiteral("io.github.tallyclock.Tallyclock"));
        QCOMPARE(first.summary, QStringLiteral("Tea"));
        QCOMPARE(first.body, QStringLiteral("00：00：02\n残り 2秒です"));
        QCOMPARE(first.actions,
                 (QStringList{QStringLiteral("default"), QStringLiteral("Tallyclock"),
                              QStringLiteral("stop-sound"), QStringLiteral("♪Stop"),
                              QStringLiteral("stop-row"), QStringLiteral("STOP")}));
        QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("io.github.tallyclock.Tallyclock"));
        QCOMPARE(first.expireTimeout, -1);

        // The same row replaces its notification; another row has its own.
        rig.start(1, QStringLiteral("Egg"));
        rig.run(2);
        QTRY_COMPARE(service.calls.size(), 3);
        const NotifyCall egg = service.calls.at(1).summary == QStringLiteral("Egg")
                                   ? service.calls.at(1)
                                   : service.calls.at(2);
        const NotifyCall tea = service.calls.at(1).summary == QStringLiteral("Tea")
                                   ? service.calls.at(1)
                                   : service.calls.at(2);
        QCOMPARE(egg.replacesId, 0u);
        QCOMPARE(egg.body, QStringLiteral("00：00：02\ntouch /tmp/egg"));
        QCOMPARE(tea.replacesId, 1u);
        QCOMPARE(tea.body, QStringLiteral("00：00：04\nビープ音"));

        // The row's STOP button stops that row only, through the commands,
        // and its notification goes; ♪Stop ends the looping sound.
        QVERIFY(rig.program->app->outputs().soundPlaying());
        service.click(1, QStringLiteral("stop-sound"));
        QTRY_VERIFY(!rig.program->app->outputs().soundPlaying());
        QVERIFY(rig.program->row(0).isRunning());
        service.click(1, QStringLiteral("stop-row"));
        QTRY_VERIFY(!rig.program->row(0).isRunning());
        QVERIFY(rig.program->row(1).isRunning());
        QTRY_COMPARE(service.closed, QList<uint>{1u});
        QCOMPARE(rig.frame().mainMenu().action(CommandId::StartStopToggle)->text(),
                 QStringLiteral("Start(&S)"));

        // The default action brings the main window up.
        rig.frame().hide();
        service.click(2, QStringLiteral("default"));
        QTRY_VERIFY(rig.frame().isVisible());
    }

    // Ending the program takes its notifications back, the one still being
    // posted too: none is left with buttons that reach a program that is gone.
    void theEndWithdrawsEveryNotification() {
        FakeNotifications service(QStringLiteral("fake-end"));
        Rig rig;
        rig.start(0, QStringLiteral("Tea"));
        rig.start(1, QStringLiteral("Egg"));
        rig.run(2);
        QTRY_COMPARE(service.calls.size(), 2);
        rig.run(2);  // Tea's second alarm replaces its notice; the answer is still to come
        rig.frame().dispatchCommand(CommandId::Exit);
        QVERIFY(rig.frame().isShutDown());
        QTRY_COMPARE(service.closed.size(), 2);
        QCOMPARE(QSet<uint>(service.closed.begin(), service.closed.end()), (QSet<uint>{1u, 2u}));
    }

    // Out of sight (in the tray), a failed save is told where the user looks.
    void failedSaveWhileHiddenIsANotification() {
        FakeNotifications service(QStringLiteral("fake-save"));
        Rig rig;
        QTest::qWait(20);
        rig.frame().hide();
        std::filesystem::remove(rig.profile.path() + ".lock");
        std::filesystem::create_directory(rig.profile.path() + ".lock");
        clearLastMessageRequest();
        rig.program->app->store().writeInt("Top", 1);
        QTRY_COMPARE(service.calls.size(), 1);
        QVERIFY2(
            service.calls.at(0).body.startsWith(QString::fromUtf8("設定を保存できませんでした。 ") +
                                                QString::fromStdString(rig.profile.path())),
            qPrintable(service.calls.at(0).body));
        QVERIFY(!lastMessageRequest().has_value());
    }

    void activeMainWindowShowsNone() {
        FakeNotifications service(QStringLiteral("fake-2"));
        Rig rig;
        rig.frame().activateWindow();
        QApplication::setActiveWindow(&rig.frame());
        QTRY_VERIFY(rig.frame().isActiveWindow());
        rig.start(0, QStringLiteral("Tea"));
        rig.run(3);
        QTest::qWait(100);
        QVERIFY(service.calls.isEmpty());
    }

    void menuSwitchAndStoredNotifyTurnThemOff() {
        FakeNotifications service(QStringLiteral("fake-3"));
        {
            Rig rig;
            QAction* item = rig.frame().mainMenu().action(CommandId::NotifySwitch);
            QVERIFY(item && item->isCheckable() && item->isChecked());
            QVERIFY(rig.frame().trayMenu().action(CommandId::NotifySwitch)->isChecked());
            rig.frame().dispatchCommand(CommandId::NotifySwitch);
            QVERIFY(!item->isChecked());
            QVERIFY(!rig.frame().trayMenu().action(CommandId::NotifySwitch)->isChecked());
            rig.start(0, QStringLiteral("Tea"));
            rig.run(3);
            // Toggled for the run only, as the other switches.
            QCOMPARE(rig.profile.get("Notify"), std::string("<absent>"));
        }
        {
            Rig rig("0");
            QVERIFY(!rig.frame().mainMenu().action(CommandId::NotifySwitch)->isChecked());
            rig.start(0, QStringLiteral("Tea"));
            rig.run(3);
        }
        QTest::qWait(100);
        QVERIFY(service.calls.isEmpty());
    }

    void withoutAServiceNothingBreaksAndNothingIsSaid() {
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
        {
            Rig rig;
            rig.start(0, QStringLiteral("Tea"));
            rig.start(1, QStringLiteral("Egg"));
            rig.run(3);
            QTest::qWait(200);
            QCOMPARE(rig.program->commands, std::vector<std::string>{"touch /tmp/egg"});
            rig.frame().dispatchCommand(CommandId::AllStartStop);
            QTest::qWait(100);
        }
        qInstallMessageHandler(previous);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }

    // Woken up: the display and the report of what the sleep passed come at
    // once, not with the next tick (which here is ten minutes away).
    void resumeTicksAtOnceAndReportsTheMissedAlarms() {
        FakeNotifications service(QStringLiteral("fake-4"));
        FakeLogind logind;
        QVERIFY(logind.registered);
        Rig rig;
        // The sleep watcher listens once the window has been painted.
        QTRY_VERIFY(rig.program->app->desktopServicesStarted());
        sleepTenMinutes(rig, service, [&logind] { logind.wake(); });
    }

    // A wake-up in the first moment, before the window is painted and the
    // watcher listens, goes unheard on the bus; it is caught up on at once.
    void resumeBeforeTheWatcherListensIsCaughtUp() {
        FakeNotifications service(QStringLiteral("fake-5"));
        FakeLogind logind;
        QVERIFY(logind.registered);
        Rig rig;
        QVERIFY(!rig.program->app->desktopServicesStarted());
        sleepTenMinutes(rig, service, [&logind] { logind.wake(); });
    }

  private:
    // A row runs on a ten-minute tick, the machine sleeps ten minutes and
    // wakes: the display and the report of the missed alarms come at once.
    static void sleepTenMinutes(Rig& rig, const FakeNotifications& service,
                                const std::function<void()>& wake) {
        rig.profile.set("Int", "600000");
        rig.frame().startTicking();
        QCOMPARE(rig.frame().tickIntervalMs(), 600000);
        rig.start(0, QStringLiteral("Tea"));
        rig.frame().tick();
        QCOMPARE(rig.frame().panel()->display(0)->text(), QStringLiteral(" 00：00：00 "));
        rig.program->clock.suspend(600);
        wake();
        QTRY_COMPARE_WITH_TIMEOUT(rig.frame().panel()->display(0)->text(),
                                  QStringLiteral(" 00：10：00 "), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 1, 2000);
        QCOMPARE(service.calls.last().summary, QStringLiteral("スリープ中に過ぎたアラーム"));
        QCOMPARE(service.calls.last().body, QStringLiteral("Tea\n00：00：02\n00：00：04"));
    }

  private:
    // Both buses before anything connects: the program's session and system
    // buses are these.
    PrivateBus session_;
    PrivateBus system_{PrivateBus::Kind::System};
};

QTEST_MAIN(NotificationTest)
#include "NotificationTest.moc"
