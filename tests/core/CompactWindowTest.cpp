// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "FakeTrayShell.h"
#include "core/CompactWindow.h"
#include "core/TrayIcon.h"
#include "desktop/LayeredWindowSupport.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"

using tallyclock::CompactWindow;
using tallyclock::TrayIcon;

namespace {

// The expected numbers in the tests follow from these three. In the panel, row i has its list at x
// 0 to 49 and its display at x 50 to 129, both starting at y = 20 * i. In the compact window the
// displays are stacked without the lists, plus one pixel each way: one row gives 81 by 21, two
// rows 81 by 41.
constexpr int kListWidth = 50;
constexpr int kRowHeight = 20;
constexpr int kDisplayWidth = 80;

}  // namespace

// A main window with a panel of three rows, a tray icon over a fake tray and
// the compact window wired to them as the program wires it.
class CompactWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row, on one shared test object.
    // All state a test may change is therefore built again or cleared here, in order of
    // dependence: store, options, widgets, tray, compact window.
    void init() {
        QVERIFY(dir_.isValid());
        // A fresh profile for each test.
        const QString profile = dir_.path() + QStringLiteral("/tallyclock.ini");
        // The directory lives as long as the test object, so the path is the same each time and
        // values such as MPosX would carry over into the next test. Before the first test there is
        // no file, and the failed removal is ignored.
        QFile::remove(profile);
        store_ = std::make_unique<tallyclock::SettingsStore>(profile.toStdString());
        options_ = std::make_unique<tallyclock::AppOptions>(*store_);
        layered_.load();

        // The main window has no parent and is owned by the pointer. The panel, the lists and the
        // labels are its descendants and die with it, so nothing else deletes them.
        main_ = std::make_unique<QWidget>();
        main_->setGeometry(100, 100, 400, 200);
        panel_ = new QWidget(main_.get());
        panel_->setGeometry(0, 0, 300, 3 * kRowHeight + 2);
        tallyclock::CompactWindowParts parts;
        // Entry 0, "---", stands for no setting. Entry 1, "Tea", is the one select() chooses. The
        // last entry and the display text carry the row number: row 1 shows " 00：01：00 ".
        for (int i = 0; i < 3; ++i) {
            auto* list = new QComboBox(panel_);
            list->addItems(
                {QStringLiteral("---"), QStringLiteral("Tea"), QStringLiteral("パスタ %1").arg(i)});
            list->setGeometry(0, i * kRowHeight, kListWidth, kRowHeight);
            auto* display = new QLabel(QStringLiteral(" 00：0%1：00 ").arg(i), panel_);
            display->setObjectName(QStringLiteral("display%1").arg(i));
            // Mouse events pass through a display to the widget under it. Once the display sits in
            // the compact window, that window gets the presses and hovering itself.
            display->setAttribute(Qt::WA_TransparentForMouseEvents);
            display->setGeometry(kListWidth, i * kRowHeight, kDisplayWidth, kRowHeight);
            parts.settingLists[static_cast<std::size_t>(i)] = list;
            parts.displays[static_cast<std::size_t>(i)] = display;
        }
        parts.panel = panel_;
        parts.mainWindow = main_.get();
        parts_ = parts;

        auto shell = std::make_unique<FakeTrayShell>();
        // The raw pointer is taken before the move, since the tray icon owns the fake from then
        // on. It is valid until cleanup() resets tray_.
        shell_ = shell.get();
        tray_ = std::make_unique<TrayIcon>(std::move(shell));
        tray_->setUp(main_.get(), {});

        menus_.clear();
        windows_.clear();
        // The lambdas look up tray_ and main_ when they run, not now, so both must exist for as
        // long as the compact window can call them. The last two only record: rows whose menu was
        // asked for, and windows reported, with null for a closed one.
        tallyclock::CompactWindowActions actions;
        actions.hideMainWindow = [this] { return tray_->hideMainWindow(); };
        actions.restoreMainWindow = [this] { tray_->restore(main_.get()); };
        actions.showMainWindow = [this] { TrayIcon::showWindow(main_.get()); };
        actions.popUpRowMenu = [this](int row, const QPoint&) { menus_.append(row); };
        actions.windowChanged = [this](QWidget* window) { windows_.append(window); };
        compact_ = std::make_unique<CompactWindow>(parts_, actions, *options_, *store_, layered_);
    }
    // The compact window goes first, because its actions reach into tray_ and main_. The main
    // window goes before the next init() replaces the raw pointers in parts_ and panel_.
    void cleanup() {
        compact_.reset();
        tray_.reset();
        main_.reset();
        store_.reset();
    }

    void onlyTheThirdRow() {
        select({2});
        main_->show();
        compact_->toggle();
        QVERIFY(compact_->isOpen());
        QWidget* window = compact_->window();
        QCOMPARE(compact_->rows(), std::vector<int>{2});
        QCOMPARE(display(2)->parentWidget(), window);
        QCOMPARE(display(0)->parentWidget(), panel_);
        QCOMPARE(display(1)->parentWidget(), panel_);
        // In the panel this display sits at (50, 40). It moves to the origin because unselected
        // rows leave no gap.
        QCOMPARE(display(2)->pos(), QPoint(0, 0));
        QCOMPARE(window->size(), QSize(kDisplayWidth + 1, kRowHeight + 1));
        QVERIFY(window->isVisible());
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window->windowType(), Qt::Tool);
        QCOMPARE(compact_->toolTipFor(2), QStringLiteral("Tea"));
        QCOMPARE(windows_, QList<QWidget*>{window});

        // Sending the help event directly shows the tip at once, without waiting for the hover
        // delay. The point (10, 10) lies in the only display there.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(window, &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("Tea"));
    }

    // The window stays on top while the user works elsewhere: its names
    // show on hovering also while it is inactive.
    void toolTipsWhileInactive() {
        select({0});
        compact_->open();
        QWidget* window = compact_->window();
        QWidget other;
        other.setGeometry(600, 600, 50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window->isActiveWindow());
        // An earlier test may have left a tip with the same text, so it is told to hide before the
        // pointer moves.
        QToolTip::hideText();
        QTest::mouseMove(window, QPoint(10, 10));
        QTest::mouseMove(window, QPoint(12, 11));
        // The tip comes after Qt's hover delay, so the comparison is retried while events are
        // processed.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Tea"));
        QToolTip::hideText();
    }

    // The right and lower corners follow from the sizes: 500 - 81 = 419 and 300 - 41 = 259.
    // Position 0 has an empty point here, because its corner depends on the window frame and is
    // worked out in the test.
    void placement_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("corner");
        // Two rows, r = 20, w = 80, h = 1: 81 by 41; the main window spans
        // (100, 100)-(500, 300).
        QTest::newRow("stored position, partly off screen") << -1 << QPoint(-50, 30);
        QTest::newRow("where the first display sits") << 0 << QPoint();
        QTest::newRow("top left") << 1 << QPoint(100, 100);
        QTest::newRow("top right") << 2 << QPoint(419, 100);
        QTest::newRow("bottom right") << 3 << QPoint(419, 259);
        QTest::newRow("bottom left") << 4 << QPoint(100, 259);
    }
    void placement() {
        QFETCH(int, position);
        QFETCH(QPoint, corner);
        options_->compactPosition = position;
        // The stored position is written for every data row, so the rows other than -1 also show
        // that it is ignored there.
        store_->writeInt("MPosX", -50);
        store_->writeInt("MPosY", 30);
        select({0, 2});
        showMainAt(QRect(100, 100, 400, 200));
        // The right edge of the first list is the left edge of the first display. The point is
        // mapped while the main window is shown in its place, before open() hides it.
        if (position == 0)
            corner = parts_.settingLists[0]->mapToGlobal(QPoint(kListWidth, 0));
        compact_->open();
        QCOMPARE(compact_->window()->geometry(), QRect(corner, QSize(81, 41)));
        QCOMPARE(display(0)->pos(), QPoint(0, 0));
        // Row 2 comes second although it is third in the panel: the position counts selected rows,
        // not row numbers.
        QCOMPARE(display(2)->pos(), QPoint(0, kRowHeight));
    }

    // The profile starts without MPosX and MPosY, which gives (0, 0). The later values must take
    // effect through layout() alone, without opening again: 99999 is cut to 9999, while -20 is
    // within bounds and kept.
    void storedPositionIsReadAtEveryLayout() {
        options_->compactPosition = -1;
        select({1});
        compact_->open();
        QCOMPARE(compact_->window()->pos(), QPoint(0, 0));
        store_->writeInt("MPosX", 99999);  // bounded to 9999
        store_->writeInt("MPosY", -20);
        compact_->layout();
        QCOMPARE(compact_->window()->pos(), QPoint(9999, -20));
    }

    // The panel's appearance pass resizes the displays, then lays the window out.
    void layoutFollowsNewDisplaySizes() {
        // The size comes from the displays as they are now, not from the constants: 120 + 1 wide
        // and 2 * 30 + 1 = 61 high, with the second display at y = 30.
        select({0, 1});
        compact_->open();
        display(0)->resize(120, 30);
        display(1)->resize(120, 30);
        compact_->layout();
        QCOMPARE(compact_->window()->size(), QSize(121, 61));
        QCOMPARE(display(1)->pos(), QPoint(0, 30));
    }

    // Opening first notes the tray state, then hides the main window behind a tray icon. Closing
    // uses the noted state: NoIcon means that the icon was put there just for the compact window
    // and goes away again.
    void openingFromTheNormalStateBorrowsTheTray() {
        select({0});
        main_->show();
        compact_->open();
        QCOMPARE(compact_->savedTrayState(), TrayIcon::State::NoIcon);
        QVERIFY(!main_->isVisible());
        QVERIFY(shell_->shown);

        compact_->toggle();
        QVERIFY(!compact_->isOpen());
        QVERIFY(main_->isVisible());
        QVERIFY(!shell_->shown);
        QCOMPARE(tray_->state(), TrayIcon::State::NoIcon);
        // Closing reports null, so that the receiver of windowChanged drops its pointer.
        QCOMPARE(windows_.last(), nullptr);
    }

    // Here the icon exists before opening. The noted state is IconShown, so closing brings the
    // main window back but leaves the icon, and the count of 1 shows that it was not added a
    // second time.
    void openingWhileTheIconShowsKeepsIt() {
        tray_->hideIntoTray(main_.get());  // start-up with TSR
        select({1});
        compact_->open();
        QCOMPARE(compact_->savedTrayState(), TrayIcon::State::IconShown);
        QVERIFY(!main_->isVisible());
        compact_->close();
        QVERIFY(main_->isVisible());
        QVERIFY(shell_->shown);
        QCOMPARE(tray_->state(), TrayIcon::State::IconShown);
        QCOMPARE(shell_->adds, 1);
    }

    void closingGivesTheDisplaysBack() {
        select({0, 2});
        compact_->open();
        // The pointer must be taken before closing, since window() returns null afterwards. It can
        // still be read below because the window is hidden at once but deleted later.
        QWidget* window = compact_->window();
        compact_->close();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(display(i)->parentWidget(), panel_);
            QCOMPARE(display(i)->geometry(),
                     QRect(kListWidth, i * kRowHeight, kDisplayWidth, kRowHeight));
            // Qt hides a widget when its parent changes, so each returned display has to be shown
            // again explicitly. isHidden() tests just that flag, whatever the state of the
            // parents.
            QVERIFY(!display(i)->isHidden());
        }
        QVERIFY(compact_->window() == nullptr);
        QVERIFY(window->isHidden());
        QTest::qWait(0);
        // This carries out the pending deletion of the window. A display that was still its child
        // would be destroyed with it, and the text is read next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The displays survive the window.
        QCOMPARE(display(0)->text(), QStringLiteral(" 00：00：00 "));
    }

    // With no row selected the window closes as it opens, and the closing
    // steps run with the state the last opening left.
    void noSelectedRowClosesAtOnce() {
        // The lists still stand at "---". The count of 0 shows that no icon was added on the way
        // through opening and closing.
        main_->show();
        compact_->open();
        QVERIFY(!compact_->isOpen());
        QVERIFY(main_->isVisible());
        QCOMPARE(shell_->adds, 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(display(i)->parentWidget(), panel_);
    }

    void mouse() {
        select({0, 1});
        main_->show();
        compact_->open();
        QWidget* window = compact_->window();

        // The menu comes on the next turn of the event loop, after the press.
        QTest::mousePress(window, Qt::RightButton, {}, QPoint(10, kRowHeight + 5));
        QVERIFY(menus_.isEmpty());
        QTRY_COMPARE(menus_, QList<int>{1});
        // The last pixel row is the border: no display there.
        QTest::mousePress(window, Qt::RightButton, {}, QPoint(10, 2 * kRowHeight));
        // Gives a menu request posted by mistake the chance to arrive before the list is compared.
        QCoreApplication::processEvents();
        QCOMPARE(menus_, QList<int>{1});

        // Pressing anywhere drags the window.
        const QPoint start = window->pos();
        const QPoint grab = window->mapToGlobal(QPoint(5, 5));
        // The events are built by hand to set both the local and the global position and the
        // buttons held. A move has no button of its own, so it passes NoButton with the left
        // button as held. The drag from (5, 5) to (35, 25) must shift the window by (30, 20).
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grab), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(window, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(35, 25), QPointF(grab + QPoint(30, 20)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(35, 25),
                            QPointF(grab + QPoint(30, 20)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(window, &release);
        QCOMPARE(window->pos(), start + QPoint(30, 20));

        // A double click closes it and shows the main window.
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!compact_->isOpen());
        QVERIFY(main_->isVisible());
        QCOMPARE(display(1)->parentWidget(), panel_);
    }

    void opacityFollowsActivation() {
        options_->activeAlpha = 255;
        options_->inactiveAlpha = 128;
        select({0});
        compact_->open();
        QWidget* window = compact_->window();
        // The event is sent directly and doesn't change which window is active. The check below it
        // therefore runs just when the window is inactive in fact, as the opacity may otherwise
        // follow the real state.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(window, &deactivate);
        if (!window->isActiveWindow())
            QCOMPARE(qRound(window->windowOpacity() * 255.0), 128);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // An alpha of 255 is exactly 1.0, so no rounding is needed, unlike 128 / 255 above.
        QCOMPARE(window->windowOpacity(), 1.0);
    }

  private:
    // Shows the main window with its whole frame on the rectangle.
    void showMainAt(const QRect& frame) {
        // The frame's margins are known once the window is shown, so it is shown first and then
        // moved. With margins of 4 at the left and 24 at the top, for example, the inner rectangle
        // starts at (104, 124) for a frame at (100, 100).
        main_->show();
        const QRect inner = main_->geometry();
        const QRect outer = main_->frameGeometry();
        main_->setGeometry(frame.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                          inner.right() - outer.right(),
                                          inner.bottom() - outer.bottom()));
        QCOMPARE(main_->frameGeometry(), frame);
    }
    // Finds the label through the stored pointer, so it works whether the label is in the panel or
    // in the compact window.
    QLabel* display(int row) const { return parts_.displays[static_cast<std::size_t>(row)]; }
    // Chooses "Tea" in the given rows. The others keep their choice, so this adds to a selection
    // and doesn't replace one.
    void select(std::initializer_list<int> rows) {
        for (int row : rows)
            parts_.settingLists[static_cast<std::size_t>(row)]->setCurrentIndex(1);
    }

    QTemporaryDir dir_;
    std::unique_ptr<tallyclock::SettingsStore> store_;
    std::unique_ptr<tallyclock::AppOptions> options_;
    tallyclock::LayeredWindowSupport layered_;
    std::unique_ptr<QWidget> main_;
    QWidget* panel_ = nullptr;
    tallyclock::CompactWindowParts parts_;
    // Borrowed from tray_, which owns the fake.
    FakeTrayShell* shell_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<CompactWindow> compact_;
    QList<int> menus_;
    // The windows reported by windowChanged, in order, with null for each closing.
    QList<QWidget*> windows_;
};

QTEST_MAIN(CompactWindowTest)
#include "CompactWindowTest.moc"
