// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeTrayShell.h"
#include "core/Application.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "core/TrayIcon.h"
#include "engine/TimeSource.h"
#include "engine/TimerRow.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"

using namespace tallyclock;

// The tray icon and the compact window wired to the real main window, as the
// program wires them.
class WiringTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        profile_ = dir_->filePath(QStringLiteral("tallyclock.ini")).toStdString();
        SettingsStore store(profile_);
        // A countdown of 180 seconds, shown as 00：03：00. The name list below is saved separately
        // and puts Tea in the combo boxes.
        saveTimerSetting(store, {"Tea", Remaining, 0, 180, false, HMS, {}});
        writeSettingNames(store, {"Tea"});
    }
    void cleanup() {
        // The program is destroyed while the folder of its profile still exists.
        app_.reset();
        dir_.reset();
    }

    void residentStartUp() {
        // Must be written before start(), since the program decides at start-up whether to open
        // hidden.
        SettingsStore(profile_).writeFlag("TSR", true);
        start();
        QVERIFY(!frame().isVisible());
        QCOMPARE(tray_->state(), TrayIcon::State::IconShown);
        QVERIFY(shell_->shown);
        QCOMPARE(imageOf(*tray_, shell_->icon), 0);

        shell_->click(TrayIcon::Click::Left);
        QVERIFY(frame().isVisible());
        // Close only hides the window and keeps the icon; Exit below is what ends it.
        frame().dispatchCommand(CommandId::Close);
        QVERIFY(!frame().isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(shell_->adds, 1);

        // The real close takes the icon away.
        frame().dispatchCommand(CommandId::Exit);
        QVERIFY(!shell_->shown);
        QCOMPARE(tray_->state(), TrayIcon::State::NotSetUp);
    }

    void imagesFollowTheRows() {
        start();
        QVERIFY(frame().isVisible());
        QVERIFY(!shell_->shown);
        // The settings begin at index 1, in the order of the name list, so this is Tea.
        frame().panel()->combo(0)->setCurrentIndex(1);
        frame().dispatchCommand(CommandId::RowButton);  // starts Tea, pausable
        QCOMPARE(imageOf(*tray_, frame().windowIcon()), 1);

        frame().dispatchCommand(CommandId::ToTray);
        QVERIFY(!frame().isVisible());
        QCOMPARE(imageOf(*tray_, shell_->icon), 1);

        // The same command again pauses the running row. A paused row still counts as started, so
        // both images stay at 1 until all rows are stopped.
        frame().dispatchCommand(CommandId::RowButton);  // pauses
        QCOMPARE(app_->row(0).state(), RowState::Paused);
        QCOMPARE(imageOf(*tray_, shell_->icon), 1);
        QCOMPARE(imageOf(*tray_, frame().windowIcon()), 1);

        frame().dispatchCommand(CommandId::AllStartStop);  // all stop
        QCOMPARE(imageOf(*tray_, shell_->icon), 0);
        QCOMPARE(imageOf(*tray_, frame().windowIcon()), 0);
    }

    // A hover on the hidden program's icon tells each started row's setting
    // and time, and the tooltip follows the tick.
    void tooltipListsTheStartedRows() {
        SettingsStore store(profile_);
        saveTimerSetting(store, {"Egg", Remaining, 0, 600, false, HMS, {}});
        // The list is written whole, so Tea is named again: Tea is at index 1 and Egg at index 2.
        writeSettingNames(store, {"Tea", "Egg"});
        start();
        frame().panel()->combo(0)->setCurrentIndex(1);
        frame().panel()->combo(2)->setCurrentIndex(2);
        frame().dispatchCommand(1021);  // Tea in row 1
        frame().tick();
        frame().dispatchCommand(215);  // into the tray
        // Egg is chosen in row 3 but not started, so it is not listed yet.
        QCOMPARE(shell_->tip, QString::fromUtf8("Tallyclock\nTea  00：03：00"));

        frame().dispatchCommand(1023);  // Egg in row 3
        clock_.advance(5);
        frame().tick();
        // Five seconds on, 180 becomes 175 (00：02：55) and 600 becomes 595 (00：09：55).
        QCOMPARE(shell_->tip, QString::fromUtf8("Tallyclock\nTea  00：02：55\nEgg  00：09：55"));

        frame().dispatchCommand(1021);  // pauses Tea: still listed, its time kept
        clock_.advance(10);
        frame().tick();
        // Ten more seconds take Egg from 595 to 585, while the paused Tea stays at 175.
        QCOMPARE(shell_->tip, QString::fromUtf8("Tallyclock\nTea  00：02：55\nEgg  00：09：45"));

        frame().dispatchCommand(301);  // all stop
        // No tick comes between the stop and this check: stopping updates the tooltip itself, and
        // drops the paused row too.
        QCOMPARE(shell_->tip, QStringLiteral("Tallyclock"));
        // The icon's image keeps its two states.
        QCOMPARE(imageOf(*tray_, shell_->icon), 0);
    }

    void compactWindowBorrowsThePanelsDisplays() {
        start();
        TimerPanel& panel = *frame().panel();
        // Taken before the display is borrowed, to check later that it returns to exactly this
        // place.
        const QRect home = panel.display(2)->geometry();
        // Only the third row gets a setting, so the compact window holds one display and is one
        // pixel wider and higher than it.
        panel.combo(2)->setCurrentIndex(1);
        frame().dispatchCommand(CommandId::CompactWindow);
        QWidget* compact = frame().compactWindow();
        QVERIFY(compact != nullptr);
        QCOMPARE(panel.display(2)->parentWidget(), compact);
        QCOMPARE(compact->size(), QSize(home.width() + 1, home.height() + 1));
        QVERIFY(!frame().isVisible());
        QVERIFY(shell_->shown);

        // A tray click brings the compact window, not the main window.
        shell_->click(TrayIcon::Click::Left);
        QVERIFY(!frame().isVisible());

        // The tick keeps writing to the borrowed display.
        frame().dispatchCommand(CommandId::RowButton, 2);
        clock_.advance(5);
        frame().tick();
        // Row index 2 is the third row; 180 less 5 seconds is 00：02：55, and the display pads it
        // with a space on each side.
        QCOMPARE(panel.display(2)->text(), QString::fromUtf8(" 00：02：55 "));

        // The same command closes the compact window: the display goes back to the panel, the main
        // window returns and the icon leaves the tray.
        frame().dispatchCommand(CommandId::CompactWindow);
        QVERIFY(frame().compactWindow() == nullptr);
        QCOMPARE(panel.display(2)->parentWidget(), &panel);
        QCOMPARE(panel.display(2)->geometry(), home);
        QVERIFY(frame().isVisible());
        QVERIFY(!shell_->shown);
    }

  private:
    // Called by each test after its profile is written and before frame(), tray_ or shell_ is
    // used.
    void start() {
        Application::Config config;
        config.profilePath = profile_;
        config.clock = &clock_;
        config.deferSpeech = false;
        // The program owns the tray and the tray owns the shell; the test keeps plain pointers to
        // both, valid until app_ is reset.
        config.makeTray = [this] {
            auto shell = std::make_unique<FakeTrayShell>();
            shell_ = shell.get();
            auto tray = std::make_unique<TrayIcon>(std::move(shell));
            tray_ = tray.get();
            return tray;
        };
        app_ = std::make_unique<Application>(std::move(config));
        QVERIFY(app_->initialise());
    }
    MainFrame& frame() { return *app_->mainFrame(); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::string profile_;
    // Declared before app_, so it is destroyed after the program that holds its address.
    FakeTimeSource clock_{1'700'000'000};
    std::unique_ptr<Application> app_;
    TrayIcon* tray_ = nullptr;
    FakeTrayShell* shell_ = nullptr;
};

QTEST_MAIN(WiringTest)
#include "WiringTest.moc"
