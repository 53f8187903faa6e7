// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTest>
#include <memory>

#include "FakeTrayShell.h"
#include "core/TrayIcon.h"

using tallyclock::TrayIcon;
using Click = tallyclock::TrayIcon::Click;
using State = tallyclock::TrayIcon::State;

namespace {

// What the program tells the icon, and the tray menus it was asked for.
struct FakeHost {
    bool started = false;
    QWidget* compact = nullptr;
    int menus = 0;

    // The lambdas read the fields at the moment of each call, so a test can change started or
    // compact after setUp and the icon sees the new value. They capture this, so the FakeHost must
    // stay where it is for as long as the icon may call them.
    TrayIcon::Links links() {
        return {[this] { return started; }, [this] { return compact; },
                [this](const QPoint&) { ++menus; }, nullptr};
    }
};

}  // namespace

class TrayIconTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // The icon takes ownership of the shell; shell_ keeps a plain pointer to it, so that a
        // test can send clicks and read the counters. It is good only until tray_ is reset.
        auto shell = std::make_unique<FakeTrayShell>();
        shell_ = shell.get();
        tray_ = std::make_unique<TrayIcon>(std::move(shell));
        main_ = std::make_unique<QWidget>();
        // Replaced before links() is taken, so no flag, menu count or compact pointer carries over
        // from the previous test.
        host_ = FakeHost();
        QCOMPARE(tray_->state(), State::NotSetUp);
        tray_->setUp(main_.get(), host_.links());
    }
    void cleanup() {
        // The icon goes first, because it was given a plain pointer to the window.
        tray_.reset();
        main_.reset();
    }

    void setUpShowsNoIconYet() {
        QCOMPARE(tray_->state(), State::NoIcon);
        QCOMPARE(shell_->adds, 0);
        QVERIFY(!tray_->images()[0].isNull());
        QVERIFY(!tray_->images()[1].isNull());
        // Copies of one QIcon share a cache key, so different keys show that the idle image (0)
        // and the started image (1) are two separate icons.
        QVERIFY(tray_->images()[0].cacheKey() != tray_->images()[1].cacheKey());
    }

    // Start-up with TSR: hidden with the idle icon; a left click brings the
    // window back and keeps the icon; 閉じる hides it again.
    void residentStartUp() {
        host_.started = true;  // the start-up icon is the idle one whatever the rows
        QCOMPARE(tray_->hideIntoTray(main_.get()), State::IconShown);
        QVERIFY(!main_->isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(imageOf(*tray_, shell_->icon), 0);
        QCOMPARE(shell_->tip, QStringLiteral("Tallyclock"));

        // The host has no compact window here, so the left click goes to the main window.
        shell_->click(Click::Left);
        QVERIFY(main_->isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(tray_->state(), State::IconShown);

        // The icon from start-up is still there, so this hide reuses it: adds stays at 1.
        QCOMPARE(tray_->hideMainWindow(), State::IconShown);
        QVERIFY(!main_->isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(shell_->adds, 1);
        QCOMPARE(shell_->removes, 0);
    }

    // Without TSR the first hide adds the icon with the image of the rows.
    void firstHideAddsMatchingImage_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("image");
        QTest::newRow("idle rows") << false << 0;
        QTest::newRow("a row started") << true << 1;
    }
    void firstHideAddsMatchingImage() {
        QFETCH(bool, started);
        QFETCH(int, image);
        // Shown first, so that the isVisible check below proves that the hide did something.
        main_->show();
        host_.started = started;
        // hideMainWindow returns the state from before the call: NoIcon on the first hide,
        // IconShown on a later one. hideIntoTray returns the state it leaves behind.
        QCOMPARE(tray_->hideMainWindow(), State::NoIcon);
        QCOMPARE(tray_->state(), State::IconShown);
        QVERIFY(!main_->isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(imageOf(*tray_, shell_->icon), image);
        QCOMPARE(imageOf(*tray_, main_->windowIcon()), image);
    }

    void runningStateSwitchesBothImages() {
        tray_->hideIntoTray(main_.get());
        host_.started = true;
        // Setting the host's flag changes no image by itself; this call asks for it again and
        // updates the tray icon and the window icon together.
        tray_->showRunningState();
        QCOMPARE(imageOf(*tray_, shell_->icon), 1);
        QCOMPARE(imageOf(*tray_, main_->windowIcon()), 1);
        host_.started = false;
        QCOMPARE(tray_->showRunningState(), State::IconShown);
        QCOMPARE(imageOf(*tray_, shell_->icon), 0);
        QCOMPARE(imageOf(*tray_, main_->windowIcon()), 0);
    }

    void runningStateWithoutIconChangesTheWindowOnly() {
        host_.started = true;
        QCOMPARE(tray_->showRunningState(), State::NoIcon);
        QCOMPARE(imageOf(*tray_, main_->windowIcon()), 1);
        // With no icon in the tray there is nothing to change: the call reports false and does not
        // add one.
        QVERIFY(!tray_->changeIcon(1));
        QCOMPARE(shell_->adds, 0);
        QVERIFY(!shell_->shown);
    }

    void restoreAndRemove() {
        // With no icon, restore only brings the window forward.
        QCOMPARE(tray_->restore(main_.get()), State::NoIcon);
        QCOMPARE(shell_->removes, 0);

        tray_->hideIntoTray(main_.get());
        // The result is the state after the call, so it is NoIcon here too, although an icon was
        // there before.
        QCOMPARE(tray_->restore(main_.get()), State::NoIcon);
        QVERIFY(main_->isVisible());
        QVERIFY(!shell_->shown);
        QCOMPARE(shell_->removes, 1);

        // The real close takes the icon away; afterwards nothing hides.
        tray_->hideIntoTray(main_.get());
        tray_->remove();
        QCOMPARE(tray_->state(), State::NotSetUp);
        QVERIFY(!shell_->shown);
        QCOMPARE(shell_->removes, 2);
        // A second remove does nothing, so the shell still counts two removes: one from restore,
        // one from the first remove.
        tray_->remove();
        QCOMPARE(shell_->removes, 2);
        // Once removed, the icon refuses to hide: adds stays at 2, one for each hideIntoTray
        // above.
        QCOMPARE(tray_->hideIntoTray(main_.get()), State::NotSetUp);
        QCOMPARE(shell_->adds, 2);
    }

    void clicks() {
        QWidget compact;
        tray_->hideIntoTray(main_.get());
        // Set after the window was hidden; the click still finds it, and the compact window then
        // takes precedence over the main one.
        host_.compact = &compact;
        shell_->click(Click::Left);
        QVERIFY(compact.isVisible());
        QVERIFY(!main_->isVisible());

        shell_->click(Click::Right);
        QCOMPARE(host_.menus, 1);
        shell_->click(Click::Other);
        QCOMPARE(host_.menus, 1);
        QVERIFY(!main_->isVisible());
    }

    // Where the desktop has no tray, hiding minimises the window instead, so
    // the taskbar still brings it back.
    void withoutTrayHidingMinimises() {
        shell_->hasTray = false;
        main_->show();
        QCOMPARE(tray_->hideMainWindow(), State::NoIcon);
        // The state moves to IconShown even without a tray, so the next hide and restore take the
        // same path as with one.
        QCOMPARE(tray_->state(), State::IconShown);
        QVERIFY(main_->isMinimized());
        // Qt does not count a minimised window as hidden, so both checks are needed to tell
        // minimising from hiding.
        QVERIFY(!main_->isHidden());

        // 閉じる again after the taskbar restored it.
        main_->showNormal();
        QCOMPARE(tray_->hideMainWindow(), State::IconShown);
        QVERIFY(main_->isMinimized());

        // Static, so it brings the window back without touching the icon's state; that is still
        // IconShown until restore below.
        TrayIcon::showWindow(main_.get());
        QVERIFY(!main_->isMinimized());
        QVERIFY(main_->isVisible());

        tray_->hideMainWindow();
        QCOMPARE(tray_->restore(main_.get()), State::NoIcon);
        QVERIFY(!main_->isMinimized());
        QVERIFY(main_->isVisible());
    }

    void residentStartUpWithoutTrayKeepsTheWindowReachable() {
        shell_->hasTray = false;
        tray_->hideIntoTray(main_.get());
        QVERIFY(main_->isMinimized());
        QVERIFY(!main_->isHidden());
    }

    // The desktop's own notification area, which this platform lacks.
    void systemShellTracksItsIcon() {
        TrayIcon tray;
        tray.setUp(main_.get(), host_.links());
        QVERIFY(!tray.changeIcon(1));
        // A null window is accepted: the icon's state still advances, which is why changeIcon
        // succeeds afterwards.
        tray.hideIntoTray(nullptr);
        QVERIFY(tray.changeIcon(1));
        tray.remove();
        QVERIFY(!tray.changeIcon(0));
    }

  private:
    FakeTrayShell* shell_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<QWidget> main_;
    // The links given to tray_ point into this object; cleanup resets tray_ before it can go away.
    FakeHost host_;
};

QTEST_MAIN(TrayIconTest)
#include "TrayIconTest.moc"
