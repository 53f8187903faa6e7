// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rows as they run: starting, pausing and stopping, their
// labels, the tick and its wake-ups, the run records, and the sound, voice and
// command alarms the rows get ready and fire.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CoreTestSupport.h"
#include "core/CommandIds.h"
#include "core/DesktopAlarmOutputs.h"
#include "core/TimerPanel.h"
#include "settings/AppOptions.h"
#include "speech/SpeechEngine.h"
#include "support/RecordingSpeech.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using tallyclock::test::choose;
using tallyclock::test::clickButton;
using tallyclock::test::press;
using tallyclock::test::Profile;
using tallyclock::test::Program;
using tallyclock::test::showActive;
using tallyclock::test::text;
using tallyclock::test::u8;

namespace {

// A speech engine that counts how often it was asked to get ready and keeps
// what it was given to speak.
struct SpeechLog {
    int prepared = 0;
    std::vector<std::string> spoken;
};

}  // namespace

class MainWindowTimingTest : public QObject {
    Q_OBJECT

  private slots:
    // Ctrl+S starts every row, those on "---" as clocks, and relabels 301 in
    // both menus; Ctrl+S again stops them.
    void allRowsStartAndStop() {
        Profile profile;
        Program program(profile);
        QVERIFY(program.initialised);
        MainFrame& frame = program.frame();
        showActive(frame);

        press(frame, 'S');
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(program.row(i).state(), RowState::Running);
            QCOMPARE(program.row(i).displayKind(), std::int32_t{Clock});
            QVERIFY(!frame.panel()->combo(i)->isEnabled());
        }
        QCOMPARE(text(frame.mainMenu(), 301), u8("全STOP(&S)\tCtrl+S"));
        QCOMPARE(text(frame.trayMenu(), 301), u8("全STOP"));
        QCOMPARE(frame.panel()->button(0)->text(), QStringLiteral("STOP"));

        program.clock.advance(1);
        frame.tick();
        QVERIFY(!frame.panel()->display(0)->text().isEmpty());

        press(frame, 'S');
        for (int i = 0; i < 3; ++i)
            QCOMPARE(program.row(i).state(), RowState::Stopped);
        QCOMPARE(text(frame.mainMenu(), 301), u8("全Start(&S)\tCtrl+S"));
        QCOMPARE(text(frame.trayMenu(), 301), u8("全Start"));
        QVERIFY(frame.panel()->combo(0)->isEnabled());
    }

    // A paused row counts as running: Ctrl+S stops rather than starts.
    void pausedRowCountsAsRunning() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Tea"));
        clickButton(frame, 0);
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        clickButton(frame, 0);
        QCOMPARE(program.row(0).state(), RowState::Paused);

        press(frame, 'S');
        for (int i = 0; i < 3; ++i)
            QCOMPARE(program.row(i).state(), RowState::Stopped);
    }

    // Ctrl+P pauses while some row can pause, restarts otherwise, and labels
    // 303 by what it will do next; Ctrl+S refreshes only the start labels.
    // 303 is greyed in both menus while no row can pause or restart.
    void pauseLabels() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        profile.addSetting("Run", Elapsed, 0, 0);
        profile.addSetting("Noon", Clock, 0, 0);
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        // The tray's item agrees with the menu bar's, or the answer is wrong.
        const auto pauseAllEnabled = [&] {
            const bool main = frame.mainMenu().action(303)->isEnabled();
            return frame.trayMenu().action(303)->isEnabled() == main ? main : !main;
        };
        QVERIFY(!pauseAllEnabled());
        choose(frame, 2, QStringLiteral("Noon"));
        clickButton(frame, 2);  // a clock runs, but cannot pause
        QCOMPARE(program.row(2).state(), RowState::Running);
        QVERIFY(!pauseAllEnabled());
        clickButton(frame, 2);
        choose(frame, 0, QStringLiteral("Tea"));
        choose(frame, 1, QStringLiteral("Run"));
        clickButton(frame, 0);
        QVERIFY(pauseAllEnabled());
        clickButton(frame, 1);
        clickButton(frame, 1);  // row 1 paused
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        QCOMPARE(program.row(1).state(), RowState::Paused);

        press(frame, 'P');
        QCOMPARE(program.row(0).state(), RowState::Paused);
        QCOMPARE(program.row(1).state(), RowState::Paused);
        QCOMPARE(text(frame.mainMenu(), 303), u8("全Restart(&P)\tCtrl+P"));
        QCOMPARE(text(frame.trayMenu(), 303), u8("全Restart"));
        QVERIFY(pauseAllEnabled());  // restarts the paused rows

        press(frame, 'P');
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        QCOMPARE(program.row(1).state(), RowState::RunningPausable);
        QCOMPARE(text(frame.mainMenu(), 303), u8("全PAUSE(&P)\tCtrl+P"));

        press(frame, 'P');  // everything paused
        press(frame, 'S');  // everything stopped
        QVERIFY(!pauseAllEnabled());
        press(frame, 'S');  // pausable rows start; 303 keeps its text
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        QCOMPARE(text(frame.mainMenu(), 303), u8("全Restart(&P)\tCtrl+P"));
        press(frame, 'P');
        QCOMPARE(program.row(0).state(), RowState::Paused);
        QCOMPARE(program.row(1).state(), RowState::Paused);
    }

    // A row's button and its two popup items follow its state; row 2 keeps
    // the shortcut texts of the menu table until its first Stop.
    void rowLabelsFollowTheRowState() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 180);
        profile.addSetting("Noon", Clock, 0, 0);
        Program program(profile);
        MainFrame& frame = program.frame();
        TimerPanel& panel = *frame.panel();
        struct Shown {
            const char* button;
            const char* startStop;
            const char* pause;
            bool pauseEnabled;
            bool comboEnabled;
        };
        auto expect = [&](const Shown& want) {
            QAction* startStop = frame.mainMenu().action(CommandId::StartStopToggle, 1);
            QAction* pause = frame.mainMenu().action(CommandId::PauseToggle, 1);
            QCOMPARE(panel.button(1)->text(), u8(want.button));
            QCOMPARE(startStop->text(), u8(want.startStop));
            QVERIFY(startStop->isEnabled());
            QCOMPARE(pause->text(), u8(want.pause));
            QCOMPARE(pause->isEnabled(), want.pauseEnabled);
            QCOMPARE(panel.combo(1)->isEnabled(), want.comboEnabled);
        };
        expect({"Start", "Start(&S)\tCtrl+S", "PAUSE(&P)\tCtrl+P", false, true});
        panel.combo(1)->setCurrentIndex(1);
        frame.dispatchCommand(CommandId::RowButton, 1);
        expect({"PAUSE", "STOP(&S)\tCtrl+S", "PAUSE(&P)\tCtrl+P", true, false});
        frame.dispatchCommand(CommandId::PauseToggle, 1);
        expect({"*Restart*", "STOP(&S)\tCtrl+S", "*Restart*(&P)", true, false});
        frame.dispatchCommand(CommandId::RowButton, 1);
        expect({"PAUSE", "STOP(&S)\tCtrl+S", "PAUSE(&P)", true, false});
        frame.dispatchCommand(CommandId::StartStopToggle, 1);
        expect({"Start", "Start(&S)", "PAUSE(&P)", false, true});
        panel.combo(1)->setCurrentIndex(2);
        frame.dispatchCommand(CommandId::StartStopToggle, 1);
        QCOMPARE(program.row(1).state(), RowState::Running);
        expect({"STOP", "STOP(&S)\tCtrl+S", "PAUSE(&P)", false, false});
        // A Pause that does not apply changes nothing.
        frame.dispatchCommand(CommandId::PauseToggle, 1);
        expect({"STOP", "STOP(&S)\tCtrl+S", "PAUSE(&P)", false, false});
    }

    void tickInterval_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("interval");
        QTest::newRow("default") << "" << 200;
        QTest::newRow("below the bound") << "50" << 100;
        QTest::newRow("above the bound") << "700000" << 600000;
    }

    void tickInterval() {
        QFETCH(QString, stored);
        QFETCH(int, interval);
        Profile profile;
        if (!stored.isEmpty())
            profile.set("Int", stored.toStdString());
        Program program(profile);
        MainFrame& frame = program.frame();
        QVERIFY(!frame.isTicking());
        frame.dispatchCommand(CommandId::StartStopToggle);
        QVERIFY(frame.isTicking());
        QCOMPARE(frame.tickIntervalMs(), interval);
        // Up to a second the tick comes at the row's next second; above, Int
        // ms on.
        QVERIFY(frame.msToNextTick() <= std::max(interval, 1000));
    }

    // At rest nothing ticks. A row started by any route, after hours of rest
    // that included a suspend, shows at once and ticks at its next second,
    // and that tick is not taken for a gap.
    void startFromRest_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("button") << "button";
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("menu") << "menu";
        QTest::newRow("tray menu") << "tray menu";
        QTest::newRow("auto-start") << "auto-start";
    }

    void startFromRest() {
        QFETCH(QString, route);
        Profile profile;
        profile.addSetting("Egg", Remaining, 0, 300);
        if (route == u"auto-start"_s) {
            profile.set("Save", "1");
            profile.set("Auto", "1");
            profile.set("Select0", "Egg");
        }
        Program program(profile);
        MainFrame& frame = program.frame();
        QLabel* display = frame.panel()->display(0);
        if (route != u"auto-start"_s) {
            showActive(frame);
            QVERIFY(!frame.isTicking());
            // A run before the rest, so the tick has a last instant to compare.
            frame.dispatchCommand(CommandId::AllStartStop);
            QCOMPARE(frame.tick(), GapKind::None);
            frame.dispatchCommand(CommandId::AllStartStop);
            QVERIFY(!frame.isTicking());
            program.clock.suspend(3 * 3600);
            program.clock.advance(600);
            choose(frame, 0, QStringLiteral("Egg"));
            if (route == u"button"_s)
                clickButton(frame, 0);
            else if (route == u"Ctrl+S"_s)
                press(frame, 'S');
            else if (route == u"menu"_s)
                frame.mainMenu().action(CommandId::StartStopToggle)->trigger();
            else
                frame.trayMenu().action(CommandId::AllStartStop)->trigger();
        }
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        QCOMPARE(display->text(), u8(" 00：05：00 "));
        QVERIFY(frame.isTicking());
        QVERIFY(frame.msToNextTick() <= 1000);
        QCOMPARE(frame.tick(), GapKind::None);
        QCOMPARE(display->text(), u8(" 00：05：00 "));

        // The tick timer itself brings the next one.
        display->clear();
        QTRY_COMPARE(display->text(), u8(" 00：05：00 "));

        frame.dispatchCommand(CommandId::AllStartStop);
        QVERIFY(!frame.isTicking());
    }

    // A row counted from Start leaves its record at Start, Pause and Restart
    // and takes it away at Stop; a clock row has none, and with Resume=0
    // nothing is written.
    void runRecords_data() {
        QTest::addColumn<QString>("resume");
        QTest::newRow("default") << "";
        QTest::newRow("Resume=0") << "0";
    }

    void runRecords() {
        QFETCH(QString, resume);
        Profile profile;
        profile.addSetting("Egg", Remaining, 0, 300);
        if (!resume.isEmpty())
            profile.set("Resume", resume.toStdString());
        Program program(profile);
        MainFrame& frame = program.frame();
        choose(frame, 0, QStringLiteral("Egg"));
        const QByteArray before = profile.bytes();
        frame.dispatchCommand(312);
        const std::string started = profile.get("Run0");
        program.clock.advanceMillis(2500);
        frame.dispatchCommand(324);  // pause
        const std::string paused = profile.get("Run0");
        frame.dispatchCommand(313);  // row 2 starts the current time: no record
        if (resume == u"0") {
            QCOMPARE(profile.bytes(), before);
            return;
        }
        QVERIFY(QString::fromStdString(started).startsWith(u"R,1700000000000,0,0,"));
        QVERIFY(QString::fromStdString(started).endsWith(u",Egg"));
        QVERIFY(QString::fromStdString(paused).startsWith(u"P,1700000000000,2500,0,"));
        QCOMPARE(profile.get("Run1"), std::string("<absent>"));
        frame.dispatchCommand(312);  // stop
        QCOMPARE(profile.get("Run0"), std::string("<absent>"));
    }

    // A paused row does not change, so the tick rests while only paused rows
    // remain, and Restart brings it back.
    void pausedRowsRest() {
        Profile profile;
        profile.addSetting("Egg", Remaining, 0, 300);
        Program program(profile);
        MainFrame& frame = program.frame();
        choose(frame, 0, QStringLiteral("Egg"));
        frame.dispatchCommand(CommandId::StartStopToggle);
        QVERIFY(frame.isTicking());
        frame.dispatchCommand(CommandId::PauseToggle);
        QCOMPARE(program.row(0).state(), RowState::Paused);
        QVERIFY(!frame.isTicking());
        program.clock.advance(60);
        frame.dispatchCommand(CommandId::PauseToggle);
        QVERIFY(frame.isTicking());
        QCOMPARE(frame.tick(), GapKind::None);
        QCOMPARE(frame.panel()->display(0)->text(), u8(" 00：05：00 "));
    }

    // While rows run, the timer sleeps until the next row's second changes;
    // a row started in between shows at once and keeps its own phase.
    void runningRowsSleepUntilTheNextSecond() {
        Profile profile;
        profile.addSetting("Egg", Remaining, 0, 300);
        profile.addSetting("Tea", Elapsed, 0, 0);
        Program program(profile);
        MainFrame& frame = program.frame();
        choose(frame, 0, QStringLiteral("Egg"));
        choose(frame, 1, QStringLiteral("Tea"));
        frame.dispatchCommand(CommandId::StartStopToggle);
        program.clock.advanceMillis(200);
        frame.tick();
        QVERIFY(frame.msToNextTick() > 3 * frame.tickIntervalMs());
        QVERIFY(frame.msToNextTick() <= 1000);

        frame.dispatchCommand(CommandId::StartStopToggle, 1);
        QCOMPARE(program.row(1).state(), RowState::RunningPausable);
        QCOMPARE(frame.panel()->display(1)->text(), u8(" 00：00：00 "));
        // Row 0's second comes first, 800 ms on; row 1's 200 ms after it.
        QVERIFY(frame.msToNextTick() <= 800);
        program.clock.advanceMillis(800);
        QCOMPARE(frame.tick(), GapKind::None);
        QCOMPARE(frame.panel()->display(0)->text(), u8(" 00：04：59 "));
        QCOMPARE(frame.panel()->display(1)->text(), u8(" 00：00：00 "));
        QVERIFY(frame.msToNextTick() <= 200);
        program.clock.advanceMillis(200);
        frame.tick();
        QCOMPARE(frame.panel()->display(1)->text(), u8(" 00：00：01 "));
    }

    // A row with a sound alarm has the sound module loaded and the stream made at its
    // Start, by any route, so that its first sound begins at its second; a row with only
    // a command, or a Start with the sound off, loads nothing until the sound is on.
    void soundRowLoadsTheSoundModuleAtItsStart_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("Ctrl+S") << QStringLiteral("keys");
        QTest::newRow("auto-start") << QStringLiteral("auto");
        QTest::newRow("sound switched on") << QStringLiteral("switch");
    }

    void soundRowLoadsTheSoundModuleAtItsStart() {
        QFETCH(QString, route);
        Profile profile;
        profile.addSetting("Run", Remaining, 0, 300, {{0, 'C', 0, "true now"}});
        profile.addSetting("Bell", Remaining, 0, 300, {{0, 'S', 0, "ビープ音/.Default"}});
        profile.set("Save", "1");
        profile.set("Select0", "Run");
        profile.set("Select1", "Bell");
        if (route == QStringLiteral("auto"))
            profile.set("Auto", "1");
        Program program(profile);
        MainFrame& frame = program.frame();
        DesktopAlarmOutputs& outputs = program.app->outputs();
        if (route != QStringLiteral("auto")) {
            showActive(frame);
            QVERIFY(!program.row(1).isRunning());
            if (route == QStringLiteral("switch"))
                frame.dispatchCommand(CommandId::SoundSwitch);
            press(frame, 'S');
            QVERIFY(program.row(1).isRunning());
            if (route == QStringLiteral("switch")) {
                QVERIFY(!outputs.soundReady());
                frame.dispatchCommand(CommandId::SoundSwitch);
            }
        }
        QVERIFY(program.row(1).isRunning());
        QTRY_VERIFY(outputs.soundReady());
        QVERIFY(!outputs.soundPlaying());
        QCOMPARE(program.recorder.recordedSeconds(), 0.0);

        program.clock.advance(299);
        frame.tick();
        QVERIFY(!outputs.soundPlaying());
        program.clock.advance(1);
        frame.tick();
        QVERIFY(outputs.soundPlaying());
        QTRY_VERIFY(program.recorder.recordedSeconds() > 0);
    }

    void commandRowLoadsNoSound() {
        Profile profile;
        profile.addSetting("Run", Remaining, 0, 300, {{0, 'C', 0, "true now"}});
        profile.set("Save", "1");
        profile.set("Auto", "1");
        profile.set("Select0", "Run");
        Program program(profile);
        QVERIFY(program.row(0).isRunning());
        QVERIFY(!program.app->outputs().soundReady());
        program.clock.advance(299);
        program.frame().tick();
        program.clock.advance(1);
        program.frame().tick();
        QCOMPARE(program.commands, std::vector<std::string>{"true now"});
        QVERIFY(!program.app->outputs().soundReady());
    }

    // A row that starts with a voice alarm, by the keyboard or auto-started
    // before the speech engine is loaded, has the engine get ready before the
    // alarm fires, and again when the speech dialog reloads it; rows without
    // one, and the sound switched off, leave it be.
    void voiceRowPreparesSpeech_data() {
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("auto-start") << true;
    }

    void voiceRowPreparesSpeech() {
        QFETCH(bool, autoStart);
        Profile profile;
        profile.addSetting("Bell", Remaining, 0, 300, {{0, 'S', 0, "ビープ音/.Default"}});
        profile.addSetting("Tea", Remaining, 0, 300, {{0, 'V', 0, "お茶です"}});
        if (autoStart) {
            profile.set("Save", "1");
            profile.set("Auto", "1");
            profile.set("Select0", "Bell");
            profile.set("Select1", "Tea");
        }
        SpeechLog log;
        Program program(profile, 1'700'000'000, [&](Application::Config& config) {
            config.deferSpeech = autoStart;  // the program loads it after the first paint
            config.registerSpeech = [&log](SpeechEngine& engine, const AppOptions&) {
                engine.setBackEndFactory(kEngineSapi5, [&log](const SpeechSettings&, SpeechParent) {
                    return std::unique_ptr<SpeechBackEnd>(
                        std::make_unique<test::RecordingSpeech>(log.spoken, &log.prepared));
                });
            };
        });
        MainFrame& frame = program.frame();
        if (autoStart) {
            QVERIFY(program.row(1).isRunning());
            QVERIFY(!program.app->speechLoaded());
            QTRY_VERIFY(program.app->speechLoaded());
        } else {
            // Ctrl+S starts every row: "Bell", then "Tea" with the sound off.
            showActive(frame);
            choose(frame, 0, QStringLiteral("Bell"));
            press(frame, 'S');
            QVERIFY(program.row(0).isRunning());
            QCOMPARE(log.prepared, 0);
            press(frame, 'S');
            QComboBox* tea = frame.panel()->combo(1);
            tea->setCurrentIndex(tea->findText(QStringLiteral("Tea")));
            frame.dispatchCommand(CommandId::SoundSwitch);
            press(frame, 'S');
            QVERIFY(program.row(1).isRunning());
            QCOMPARE(log.prepared, 0);
            frame.dispatchCommand(CommandId::SoundSwitch);
        }
        QCOMPARE(log.prepared, 1);
        QVERIFY(log.spoken.empty());

        program.clock.advance(300);
        frame.tick();
        QCOMPARE(log.spoken, std::vector<std::string>{"お茶です"});

        // The speech dialog leaves the engine it loads for the running row ready.
        // It asks the engines first, with the event loop running.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(0);
        });
        closer.start(10);
        frame.dispatchCommand(CommandId::Speech);
        QCOMPARE(log.prepared, 2);
    }

    // A command alarm of a running row is carried out at its second.
    void commandAlarmFiresFromTick() {
        Profile profile;
        AlarmEntry alarm;
        alarm.time = 1;
        alarm.kind = 'C';
        alarm.text = "touch /tmp/x";
        profile.addSetting("Egg", Remaining, 0, 3, {alarm});
        profile.set("Save", "1");
        profile.set("Auto", "1");
        profile.set("Select0", "Egg");
        Program program(profile);
        QCOMPARE(program.row(0).state(), RowState::RunningPausable);
        for (int step = 0; step < 10; ++step) {
            program.clock.advanceMillis(200);
            program.frame().tick();
        }
        QCOMPARE(program.commands, (std::vector<std::string>{"touch /tmp/x"}));
    }
};

QTEST_MAIN(MainWindowTimingTest)
#include "MainWindowTimingTest.moc"
