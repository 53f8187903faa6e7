// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against a running instance: the instance is the real
// program in this process on a fake clock, served on a private session bus;
// the command line is the real "tallyclock" command in a second process.
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "AppIdentity.h"
#include "support/InstalledProgram.h"
#include "support/PrivateBus.h"
#include "support/RunningInstance.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using tallyclock::test::addSettings;
using tallyclock::test::callInstance;
using tallyclock::test::Instance;
using tallyclock::test::Profile;
using tallyclock::test::Program;
using tallyclock::test::Run;
using tallyclock::test::run;

namespace {

// Runs a program to its end without answering the bus meanwhile: an
// instance in this process is frozen for so long.
Run runFrozen(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Some other program that took an instance's name and answers Show.
class ForeignShow : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.tallyclock.Tallyclock1")
  public:
    int shown = 0;
  public slots:
    void Show() { ++shown; }
};

}  // namespace

class RemoteControlTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(bus_.ok(), "dbus-daemon did not start"); }

    // Each verb from a second process, in the order given, as the window's
    // own commands do it.
    void verbsFromASecondProcess() {
        Profile profile;
        addSettings(profile);
        profile.set("Save", "1");
        Instance instance(profile);
        QVERIFY(instance.claimed);

        QCOMPARE(instance.command({u"--select"_s, u"1"_s, u"Egg"_s, u"--start"_s, u"1"_s}).code, 0);
        QCOMPARE(instance.panel().combo(0)->currentText(), QStringLiteral("Egg"));
        QCOMPARE(instance.state(0), RowState::RunningPausable);
        QCOMPARE(instance.frame().mainMenu().action(CommandId::SettingCheck)->text(),
                 QStringLiteral("Egg/設定確認(&T)"));

        // Start leaves a running row alone (the toggle would stop it).
        QCOMPARE(instance.command({u"--start"_s, u"all"_s}).code, 0);
        for (int row = 0; row < 3; ++row)
            QVERIFY(instance.program.row(row).isRunning());
        QCOMPARE(instance.state(1), RowState::Running);  // "---" runs as a clock

        QCOMPARE(instance.command({u"--pause"_s, u"1"_s}).code, 0);
        QCOMPARE(instance.state(0), RowState::Paused);
        QCOMPARE(instance.panel().button(0)->text(), QStringLiteral("*Restart*"));
        QCOMPARE(instance.command({u"--pause"_s, u"1"_s}).code, 0);
        QCOMPARE(instance.state(0), RowState::RunningPausable);

        QCOMPARE(instance.command({u"--stop"_s, u"2"_s}).code, 0);
        QCOMPARE(instance.state(1), RowState::Stopped);
        QCOMPARE(instance.state(0), RowState::RunningPausable);
        QCOMPARE(instance.command({u"--stop"_s, u"all"_s}).code, 0);
        QVERIFY(!instance.frame().anyRowRunning());
        QCOMPARE(instance.frame().mainMenu().action(CommandId::AllStartStop)->text(),
                 QStringLiteral("全Start(&S)\tCtrl+S"));

        QCOMPARE(instance.command({u"--compact"_s}).code, 0);
        QVERIFY(instance.frame().compactWindow() != nullptr);
        QCOMPARE(instance.command({u"--compact"_s}).code, 0);
        QVERIFY(instance.frame().compactWindow() == nullptr);

        instance.frame().dispatchCommand(CommandId::ToTray);  // into the tray
        QVERIFY(!instance.frame().isVisible());
        QCOMPARE(instance.command({u"--show"_s}).code, 0);
        QVERIFY(instance.frame().isVisible());
        QVERIFY(instance.tray->shown);  // the icon stays, as for a click on it

        const Run quit = instance.command({u"--quit"_s});
        QCOMPARE(quit.code, 0);
        QVERIFY(QTest::qWaitFor([&] { return instance.frame().isShutDown(); }, 2000));
        // The ordinary shutdown: the selections are saved.
        QCOMPARE(SettingsStore(profile.path()).rawRead("Default", "Select0", "", 300),
                 std::string("Egg"));
    }

    // --status and --status --json with a row in overtime, one running and
    // one paused or stopped.
    void status() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        instance.panel().combo(0)->setCurrentIndex(1);  // Egg
        instance.panel().combo(1)->setCurrentIndex(2);  // Tea
        instance.frame().dispatchCommand(CommandId::RowButton);
        instance.frame().dispatchCommand(CommandId::RowButton, 1);
        instance.tick(5);

        Run shown = instance.command({u"--status"_s});
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.out, QStringLiteral("1\tEgg\trunning\t-00：00：02 \tyes\n"
                                           "2\tTea\trunning\t 00：00：05 \tno\n"
                                           "3\t---\tstopped\t\tno\n"));

        instance.frame().dispatchCommand(CommandId::RowButton, 1);  // pause Tea
        const Run json = instance.command({u"--status"_s, u"--json"_s});
        QCOMPARE(json.code, 0);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray rows = document.array();
        QCOMPARE(rows.size(), 3);
        const QStringList keys{u"name"_s, u"overtime"_s, u"row"_s,    u"state"_s,
                               u"text"_s, u"value_ms"_s, u"zero_at"_s};
        for (const QJsonValue& row : rows)
            QCOMPARE(row.toObject().keys(), keys);
        const QJsonObject egg = rows[0].toObject();
        QCOMPARE(egg, (QJsonObject{{u"row"_s, 1},
                                   {u"name"_s, u"Egg"_s},
                                   {u"state"_s, u"running"_s},
                                   {u"text"_s, QStringLiteral("-00：00：02 ")},
                                   {u"overtime"_s, true},
                                   {u"value_ms"_s, -2000},
                                   {u"zero_at"_s, egg[u"zero_at"_s]}}));
        // The instant it reached zero, with the zone's offset.
        QCOMPARE(QDateTime::fromString(egg[u"zero_at"_s].toString(), Qt::ISODateWithMs)
                     .toMSecsSinceEpoch(),
                 1'700'000'003'000);
        QVERIFY(QRegularExpression(u"T\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)$"_s)
                    .match(egg[u"zero_at"_s].toString())
                    .hasMatch());
        // A paused row has its value and no end; a stopped one neither.
        QCOMPARE(rows[1].toObject()[u"value_ms"_s].toInteger(), 5000);
        QVERIFY(rows[1].toObject()[u"zero_at"_s].isNull());
        QVERIFY(rows[2].toObject()[u"value_ms"_s].isNull());
        QCOMPARE(rows[1].toObject()[u"state"_s].toString(), QStringLiteral("paused"));
        QCOMPARE(rows[1].toObject()[u"overtime"_s].toBool(), false);
        QCOMPARE(rows[2].toObject()[u"state"_s].toString(), QStringLiteral("stopped"));
        QCOMPARE(rows[2].toObject()[u"name"_s].toString(), QStringLiteral("---"));
    }

    // A verb's effect is there when the command returns: the status asked at
    // once shows the started row with its new text, before any tick.
    void statusRightAfterAVerb() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        instance.panel().combo(0)->setCurrentIndex(1);  // Egg
        QVERIFY(!instance.frame().isTicking());
        QCOMPARE(instance.command({u"--start"_s, u"1"_s}).code, 0);
        const Run json = instance.command({u"--status"_s, u"--json"_s});
        QCOMPARE(json.code, 0);
        const QJsonObject egg = QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject();
        QCOMPARE(egg[u"state"_s].toString(), QStringLiteral("running"));
        QCOMPARE(egg[u"text"_s].toString(), QStringLiteral(" 00：00：03 "));
        QCOMPARE(egg[u"value_ms"_s].toInteger(), 3000);

        QCOMPARE(instance.command({u"--stop"_s, u"1"_s, u"--select"_s, u"1"_s, u"Tea"_s}).code, 0);
        const Run shown = instance.command({u"--status"_s});
        QCOMPARE(shown.out.section(u'\n', 0, 0),
                 QStringLiteral("1\tTea\tstopped\t 00：00：00 \tno"));
    }

    // What the instance refuses is said, changes nothing, and ends the verbs.
    void refusals() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        instance.panel().combo(0)->setCurrentIndex(2);  // Tea
        instance.frame().dispatchCommand(CommandId::RowButton);
        instance.frame().dispatchCommand(CommandId::StartStopToggle, 1);  // row 2 as a clock

        struct Case {
            QStringList arguments;
            int code;
            QString message;
        };
        const Case cases[] = {
            {{u"--start"_s, u"4"_s}, 2, u"行は 1, 2, 3 または all です: --start 4"_s},
            {{u"--select"_s, u"3"_s, u"Coffee"_s, u"--start"_s, u"3"_s},
             1,
             u"「Coffee」という設定はありません"_s},
            {{u"--select"_s, u"1"_s, u"Egg"_s}, 1, u"行 1 は動いているので設定を変えられません"_s},
            {{u"--select"_s, u"all"_s, u"Egg"_s},
             1,
             u"行 1 は動いているので設定を変えられません"_s},
            {{u"--pause"_s, u"2"_s}, 1, u"行 2 は時刻で動く行なので PAUSE できません"_s},
            {{u"--pause"_s, u"3"_s}, 1, u"行 3 は動いていないので PAUSE できません"_s},
        };
        for (const Case& c : cases) {
            const Run result = instance.command(c.arguments);
            const QString what = c.arguments.join(QLatin1Char(' '));
            QVERIFY2(result.code == c.code, qPrintable(what + u": "_s + result.err));
            QVERIFY2(result.err.startsWith(QStringLiteral("tallyclock: ") + c.message),
                     qPrintable(what + u": "_s + result.err));
        }
        QCOMPARE(instance.panel().combo(0)->currentText(), QStringLiteral("Tea"));
        QCOMPARE(instance.panel().combo(2)->currentText(), QStringLiteral("---"));
        QCOMPARE(instance.state(2), RowState::Idle);  // the verb after the error was not sent
        QCOMPARE(instance.state(1), RowState::Running);

        // On the bus: a named error for each.
        const std::pair<QVariantList, const char*> calls[] = {{{7}, "UnknownRow"},
                                                              {{-1}, "UnknownRow"}};
        for (const auto& [arguments, name] : calls)
            QCOMPARE(callInstance(instance, QStringLiteral("Start"), arguments).errorName(),
                     QStringLiteral("io.github.tallyclock.Tallyclock1.Error.") +
                         QString::fromLatin1(name));
        QCOMPARE(callInstance(instance, QStringLiteral("Select"), {3, QStringLiteral("Nope")})
                     .errorName(),
                 QStringLiteral("io.github.tallyclock.Tallyclock1.Error.UnknownName"));
        QCOMPARE(callInstance(instance, QStringLiteral("Select"), {0, QStringLiteral("Egg")})
                     .errorName(),
                 QStringLiteral("io.github.tallyclock.Tallyclock1.Error.RowRunning"));
        QCOMPARE(instance.panel().combo(2)->currentText(), QStringLiteral("---"));
    }

    // The command speaks the interface's language: Japanese in the C locale,
    // English with TALLYCLOCK_LANG=en, its help and its errors alike.
    void commandSpeaksTheInterfaceLanguage() {
        const auto japanese = [](const QString& text) {
            for (QChar c : text)
                if (c.unicode() >= 0x3000 && c.unicode() <= 0xFFEF)
                    return true;
            return false;
        };
        QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
        english.insert(QStringLiteral("TALLYCLOCK_LANG"), QStringLiteral("en"));
        // The command, and the window program that answers for a command
        // without its module.
        for (const char* program : {TALLYCLOCK_BINARY, TALLYCLOCK_WINDOW_BINARY}) {
            const Run help = run(QString::fromLatin1(program), {QStringLiteral("--help")}, english);
            QCOMPARE(help.code, 0);
            QVERIFY2(help.out.startsWith(QStringLiteral("Usage: tallyclock")),
                     qPrintable(help.out));
            QVERIFY2(!japanese(help.out), qPrintable(help.out));
            const Run wrong =
                run(QString::fromLatin1(program), {QStringLiteral("--bogus")}, english);
            QCOMPARE(wrong.code, 2);
            QVERIFY2(wrong.err.contains(QStringLiteral("Unknown option: --bogus")) &&
                         !japanese(wrong.err),
                     qPrintable(wrong.err));
        }

        const Run plain = run(QStringLiteral(TALLYCLOCK_BINARY), {QStringLiteral("--help")});
        QVERIFY2(plain.out.startsWith(QString::fromUtf8("使い方: tallyclock")),
                 qPrintable(plain.out));
    }

    // A plain second start brings the first one's window up and ends with 0:
    // the command, and the window program itself when it loses the race for
    // the name.
    void secondStartRaisesTheFirst() {
        Profile profile;
        Instance instance(profile);
        for (const char* program : {TALLYCLOCK_BINARY, TALLYCLOCK_WINDOW_BINARY}) {
            instance.frame().dispatchCommand(CommandId::ToTray);
            QVERIFY(!instance.frame().isVisible());
            const Run second = run(QString::fromLatin1(program),
                                   {QStringLiteral("--profile"), instance.profilePath});
            QVERIFY2(second.code == 0, qPrintable(second.err));
            QVERIFY2(instance.frame().isVisible(), program);
            QVERIFY(instance.tray->shown);  // the icon stays, as for a click on it
        }
        // The desktop's activation does the same.
        instance.frame().dispatchCommand(CommandId::ToTray);
        QCOMPARE(callInstance(instance, QStringLiteral("Activate"), {QVariantMap()},
                              QString::fromLatin1(remote::kApplicationInterface))
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(instance.frame().isVisible());
    }

    // Two portable copies, each with its own profile, run side by side; a
    // verb starts the program when none runs on its profile.
    void twoProfilesSideBySide() {
        InstalledProgram first;
        InstalledProgram second;
        // A copy keeps its profile beside it once the file is there.
        for (auto* copy : {&first, &second})
            SettingsStore(copy->profile).writeFlag("Save", true);
        QVERIFY(remote::instanceBusName(first.profile) != remote::instanceBusName(second.profile));
        QVERIFY(remote::instanceBusName(first.profile)
                    .startsWith(QStringLiteral("io.github.tallyclock.Tallyclock.profile_")));

        QProcess firstProgram;
        QProcess secondProgram;
        firstProgram.start(first.binary, {QStringLiteral("--start"), QStringLiteral("1")});
        secondProgram.start(second.binary, {});
        QVERIFY(firstProgram.waitForStarted(5000));
        QVERIFY(secondProgram.waitForStarted(5000));
        auto statusOf = [](const InstalledProgram& copy) {
            return run(copy.binary, {QStringLiteral("--status")});
        };
        QVERIFY(QTest::qWaitFor([&] { return statusOf(first).code == 0; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(second).code == 0; }, 10000));
        QVERIFY(statusOf(first).out.startsWith(QStringLiteral("1\t---\trunning\t")));
        QVERIFY(statusOf(second).out.startsWith(QStringLiteral("1\t---\tstopped\t")));

        // A plain second start of the first copy only raises its window.
        QCOMPARE(run(first.binary, {}).code, 0);
        for (auto* copy : {&first, &second})
            QCOMPARE(run(copy->binary, {QStringLiteral("--quit")}).code, 0);
        for (QProcess* program : {&firstProgram, &secondProgram}) {
            QVERIFY(
                QTest::qWaitFor([&] { return program->state() == QProcess::NotRunning; }, 5000));
            QCOMPARE(program->exitCode(), 0);
        }
        QCOMPARE(statusOf(first).code, 1);
        QCOMPARE(statusOf(first).err, QStringLiteral("tallyclock: Tallyclock は動いていません\n"));
    }

    // --help and --version need neither a display nor a profile nor a bus;
    // without a bus a verb says so; without an instance status and quit do
    // not start one.
    void withoutAnInstance() {
        InstalledProgram copy;
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            bare.remove(QString::fromLatin1(name));
        bare.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                    QStringLiteral("unix:path=/nonexistent/bus"));

        const Run help = run(copy.binary, {QStringLiteral("--help")}, bare);
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("使い方: tallyclock [オプション]")));
        const Run version = run(copy.binary, {QStringLiteral("-v")}, bare);
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QStringLiteral("Tallyclock %1\n").arg(QLatin1String(kVersion)));
        const Run wrong = run(copy.binary, {QStringLiteral("--stat")}, bare);
        QCOMPARE(wrong.code, 2);
        QVERIFY(wrong.err.contains(QStringLiteral("使い方: tallyclock")));

        for (const QStringList& verb :
             {QStringList{u"--status"_s}, QStringList{u"--start"_s, u"1"_s}}) {
            const Run noBus = run(copy.binary, verb, bare);
            QCOMPARE(noBus.code, 1);
            QCOMPARE(noBus.err, QStringLiteral("tallyclock: セッションバスがないので、動いている "
                                               "Tallyclock に伝えられません\n"));
        }
        for (const QStringList& verb : {QStringList{u"--status"_s}, QStringList{u"--quit"_s}}) {
            const Run none = run(copy.binary, verb);
            QCOMPARE(none.code, 1);
            QCOMPARE(none.err, QStringLiteral("tallyclock: Tallyclock は動いていません\n"));
        }
        QVERIFY(!QFileInfo::exists(QString::fromStdString(copy.profile)));
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            remote::instanceBusName(copy.profile)));
    }

    // Without an instance, neither the command nor the window program
    // answering it alone (a copy without the command's module) takes the
    // instance's name on the way: a start at that moment would find it taken
    // and give up on a process that is about to end.
    void verbsWithoutAnInstanceTakeNoName() {
        InstalledProgram copy;
        SettingsStore(copy.profile).writeFlag("Save", true);
        QStringList owners;
        QDBusServiceWatcher watcher(remote::instanceBusName(copy.profile),
                                    QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForRegistration);
        connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &watcher,
                [&](const QString& service) { owners << service; });
        QProcessEnvironment noModule = QProcessEnvironment::systemEnvironment();
        noModule.remove(u"TALLYCLOCK_MODULE_DIR"_s);
        const QString window = QFileInfo(copy.binary).dir().filePath(u"tallyclock-gui"_s);
        for (const QString& program : {copy.binary, window})
            for (const QStringList& verb : {QStringList{u"--status"_s}, QStringList{u"--quit"_s}}) {
                const Run none = run(program, verb, noModule);
                QCOMPARE(none.code, 1);
                QCOMPARE(none.err, QStringLiteral("tallyclock: Tallyclock は動いていません\n"));
            }
        QTest::qWait(100);
        QCOMPARE(owners, QStringList());
    }

    // --select takes the list's own "---" (no setting) as a name.
    void selectTheEmptyEntry() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        QCOMPARE(instance.command({u"--select"_s, u"all"_s, u"Tea"_s}).code, 0);
        const Run none = instance.command({u"--select"_s, u"2"_s, u"---"_s});
        QVERIFY2(none.code == 0, qPrintable(none.err));
        QCOMPARE(instance.panel().combo(0)->currentText(), QStringLiteral("Tea"));
        QCOMPARE(instance.panel().combo(1)->currentText(), QStringLiteral("---"));
    }

    // Plain --status keeps one row per line and five fields: what a name
    // holds is escaped.
    void statusEscapesNames() {
        Profile profile;
        profile.addSetting(
            "a\tb\x01"
            "c\\d",
            Elapsed, 0, 0);
        Instance instance(profile);
        instance.panel().combo(0)->setCurrentIndex(1);
        const Run shown = instance.command({u"--status"_s});
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.out.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("1\ta\\tb\\x01c\\\\d\tstopped\t\tno"));
        QCOMPARE(shown.out.count(QLatin1Char('\n')), 3);
        // JSON carries the name as it is.
        const Run json = instance.command({u"--status"_s, u"--json"_s});
        QCOMPARE(
            QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject()[u"name"_s].toString(),
            QStringLiteral("a\tb\x01"
                           "c\\d"));
    }

    // An instance that does not answer is told within the bound, for a
    // status query and a verb alike.
    void frozenInstanceIsTold() {
        Profile profile;
        Instance instance(profile);
        for (const QStringList& asked : {QStringList{u"--status"_s}, QStringList{u"--show"_s}}) {
            const Run frozen = runFrozen(QStringLiteral(TALLYCLOCK_BINARY),
                                         asked + QStringList{u"--profile"_s, instance.profilePath});
            QCOMPARE(frozen.code, 1);
            QCOMPARE(frozen.err, QStringLiteral("tallyclock: Tallyclock が応答しません\n"));
            QCOMPARE(frozen.out, QString());
        }
    }

    // A program that is not this one holds the profile's name: nothing is
    // handed to it, and the command says so.
    void foreignOwnerIsNotHandedOver() {
        Profile profile;
        const QString name = remote::instanceBusName(profile.path());
        QDBusConnection foreign = QDBusConnection::connectToBus(
            QString::fromStdString(bus_.address()), QStringLiteral("foreign"));
        ForeignShow impostor;
        QVERIFY(foreign.registerObject(QString::fromLatin1(remote::kObjectPath), &impostor,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(remote::claimInstanceName(foreign, name));
        const QString path = QString::fromStdString(profile.path());
        for (const QStringList& asked :
             {QStringList{}, QStringList{u"--status"_s}, QStringList{u"--start"_s, u"1"_s}}) {
            const Run handed =
                run(QStringLiteral(TALLYCLOCK_BINARY), asked + QStringList{u"--profile"_s, path});
            QCOMPARE(handed.code, 1);
            QCOMPARE(handed.err,
                     QStringLiteral("tallyclock: 別のﾌﾟﾛｸﾞﾗﾑが %1 の名前を使っているので、"
                                    "渡せません\n")
                         .arg(name));
        }
        QCOMPARE(impostor.shown, 0);
        QDBusConnection::disconnectFromBus(QStringLiteral("foreign"));
    }

    // One instance per profile whatever the bus: the profile in ~/.config
    // has the plain name, another XDG_CONFIG_HOME on the same bus is another
    // profile, and the same profile reached through a second bus is refused.
    void oneInstancePerProfileWhateverTheBus() {
        QTemporaryDir home;
        QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
        plain.insert(u"HOME"_s, home.path());
        plain.remove(u"XDG_CONFIG_HOME"_s);
        const QString command = QStringLiteral(TALLYCLOCK_BINARY);
        QProcess first;
        first.setProcessEnvironment(plain);
        first.start(QStringLiteral(TALLYCLOCK_WINDOW_BINARY), {u"--start"_s, u"1"_s});
        QVERIFY(first.waitForStarted(5000));
        QVERIFY(
            QTest::qWaitFor([&] { return run(command, {u"--status"_s}, plain).code == 0; }, 10000));
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(remote::kBusName)));

        QProcessEnvironment other = plain;
        other.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"other"_s));
        const Run elsewhere = run(command, {u"--status"_s}, other);
        QCOMPARE(elsewhere.code, 1);
        QCOMPARE(elsewhere.err, u"tallyclock: Tallyclock は動いていません\n"_s);

        {
            PrivateBus second;
            // Its start and end set and unset the variable this process's
            // later children read.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
            QVERIFY(second.ok());
            QProcessEnvironment secondBus = plain;
            secondBus.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
                             QString::fromStdString(second.address()));
            const Run refused = run(QStringLiteral(TALLYCLOCK_WINDOW_BINARY), {}, secondBus);
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains(u"別のｾｯｼｮﾝﾊﾞｽで動いています"_s),
                     qPrintable(refused.err));
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
        QCOMPARE(run(command, {u"--quit"_s}, plain).code, 0);
        QVERIFY(QTest::qWaitFor([&] { return first.state() == QProcess::NotRunning; }, 5000));
        QCOMPARE(first.exitCode(), 0);
    }

    // --detach starts the program in the background and returns once the
    // verbs are carried out, with their outcome as the exit code.
    void detachReturnsOnceStarted() {
        Profile profile;
        addSettings(profile);
        const QString path = QString::fromStdString(profile.path());
        const auto asked = [&](QStringList arguments) {
            return run(QStringLiteral(TALLYCLOCK_BINARY), arguments << u"--profile"_s << path);
        };
        const auto gone = [&] {
            return QTest::qWaitFor([&] { return asked({u"--status"_s}).code == 1; }, 5000);
        };
        const Run started =
            asked({u"--detach"_s, u"--select"_s, u"1"_s, u"Tea"_s, u"--start"_s, u"1"_s});
        QVERIFY2(started.code == 0, qPrintable(started.err));
        const Run status = asked({u"--status"_s});
        QVERIFY2(status.out.startsWith(u"1\tTea\trunning\t"_s), qPrintable(status.out));
        QCOMPARE(asked({u"--quit"_s}).code, 0);
        QVERIFY(gone());

        const Run refused = asked({u"--detach"_s, u"--select"_s, u"1"_s, u"Coffee"_s});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(u"「Coffee」という設定はありません"_s),
                 qPrintable(refused.err));
        QCOMPARE(asked({u"--quit"_s}).code, 0);
        QVERIFY(gone());
    }

  private:
    PrivateBus bus_;
};

QTEST_MAIN(RemoteControlTest)
#include "RemoteControlTest.moc"
