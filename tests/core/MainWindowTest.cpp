// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus and windows: the shortcuts, the switches, the row
// popup, the stored selection, the close button, the hint, the colours and
// sizes, the message boxes and the dialogs opened on their commands.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "CoreTestSupport.h"
#include "core/CommandIds.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"
#include "desktop/OpenTarget.h"
#include "dialogkit/MessageBox.h"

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

// Maps a child's centre to coordinates of the frame, because the mouse events in these tests are
// sent to the frame's window handle and not to the child. The widget must be a descendant of the
// frame, as mapTo requires.
QPoint centreInWindow(MainFrame& frame, QWidget* widget) {
    return widget->mapTo(&frame, widget->rect().center());
}

// What a right click at a point of the window brought up: the popup's title,
// or empty when no menu showed. The popup is dismissed, or the item with the
// command id is chosen.
QString rightClickAndChoose(MainFrame& frame, const QPoint& pos, int chooseId) {
    QString seen;
    // Armed before the click, so that it fires from whichever event loop is running while the
    // popup is up. It writes to the local string by reference, which holds because the 200 ms wait
    // at the end outlasts these 100 ms.
    QTimer::singleShot(100, [&seen, chooseId] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup the string stays null, which the callers compare with QString().
        if (menu == nullptr)
            return;
        seen = menu->title();
        QAction* chosen = nullptr;
        // An action without data also yields 0 from toInt(), so the explicit test for 0 keeps
        // "dismiss only" from choosing such an item.
        for (QAction* action : menu->actions())
            if (chooseId != 0 && action->data().toInt() == chooseId)
                chosen = action;
        if (chosen != nullptr) {
            // Choosing goes through the menu's own key handling, as for a user: Return triggers
            // the active item and closes the popup.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    // Sent to the window, so Qt itself finds the widget under the position. Whether the press or
    // the release asks for the context menu depends on the platform, so both are sent.
    QTest::mousePress(frame.windowHandle(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(frame.windowHandle(), Qt::RightButton, {}, pos);
    QTest::qWait(200);
    return seen;
}

}  // namespace

// Qt Test runs each private slot as one test, and a slot named with _data supplies the rows that
// the slot of the same name reads with QFETCH. The test slots each build their own Profile and
// then a Program on it. Stored values are set before the Program is constructed, and the Program,
// declared later, is destroyed first.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Ctrl+T opens the settings editor's hook; inside a modal dialog the
    // program's shortcuts do not apply.
    void shortcutsNotInsideModalDialogs() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        int editorOpened = 0;
        // Stands in for the settings editor and counts its openings. It stays inside exec() until
        // the timer below accepts the dialog, so the key press that opened it returns only
        // afterwards.
        frame.commands().add(305, [&](int) {
            ++editorOpened;
            QDialog dialog(&frame);
            dialog.setModal(true);
            // Has to be armed before exec(), which blocks. Ctrl+T leaking through to the main
            // window would raise the count to 2, and a leaked Ctrl+S would take a row out of Idle;
            // the checks after the press look for both.
            QTimer::singleShot(100, &dialog, [&dialog] {
                QTest::keyClick(dialog.windowHandle(), Qt::Key_S, Qt::ControlModifier);
                QTest::keyClick(dialog.windowHandle(), Qt::Key_T, Qt::ControlModifier);
                dialog.accept();
            });
            dialog.exec();
        });
        press(frame, 'T');
        QCOMPARE(editorOpened, 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(program.row(i).state(), RowState::Idle);
    }

    // The window is opaque while active and takes the inactive alpha while
    // another window is active.
    void opacityFollowsActivation() {
        Profile profile;
        // One string holds both alphas: the test expects 255 of 255, an opacity of 1.0, while
        // active and 128 of 255, about 0.502, while inactive.
        profile.set("Alpha", "255128");
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        QCOMPARE(frame.windowOpacity(), 1.0);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Polled, since the frame learns of the activation change through events that may still be
        // on their way. The margin of 0.01 allows for rounding of the stored opacity.
        QTRY_VERIFY(qAbs(frame.windowOpacity() - 128.0 / 255.0) < 0.01);
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTRY_COMPARE(frame.windowOpacity(), 1.0);
    }

    // The last items are those after the menu's final separator: one for a resident program, which
    // starts hidden, and two for the other, which starts visible.
    void startupItems_data() {
        QTest::addColumn<QString>("tsr");
        QTest::addColumn<QStringList>("lastItems");
        QTest::addColumn<bool>("visible");
        QTest::newRow("resident") << "1" << QStringList{u8("閉じる(&C)")} << false;
        QTest::newRow("not resident")
            << "0" << QStringList{u8("ﾀｽｸﾄﾚｲへ(&C)"), u8("終了(&X)")} << true;
    }

    void startupItems() {
        QFETCH(QString, tsr);
        QFETCH(QStringList, lastItems);
        QFETCH(bool, visible);
        Profile profile;
        profile.set("TSR", tsr.toStdString());
        Program program(profile);
        MainFrame& frame = program.frame();
        const QList<QAction*> items = frame.mainMenu().popup(0)->actions();
        QStringList tail;
        // Walks the tail of the menu. With two expected items it reads positions size-2 and
        // size-1, and the separator is then checked at size-3, so the menu needs at least one
        // entry more than the list.
        for (qsizetype i = items.size() - lastItems.size(); i < items.size(); ++i)
            tail << items[i]->text();
        QCOMPARE(tail, lastItems);
        QVERIFY(items[items.size() - lastItems.size() - 1]->isSeparator());
        QCOMPARE(frame.isVisible(), visible);
        // Resident or not, closing goes to the tray; only 203 ends the program.
        QVERIFY(program.app->options().closeToTray == (tsr == u"1"_s));
    }

    // 211 and 212 switch for the run: both menus' check marks follow, the
    // window's stacking follows 211, and the stored values stay.
    void topmostAndSoundToggles() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        QVERIFY(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(frame.mainMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(frame.trayMenu().action(CommandId::SoundSwitch)->isChecked());

        // The switches are worked by three routes in turn, the main menu's action, the tray menu's
        // action and a direct dispatch. After each switch both menus are compared, so a check mark
        // kept by one menu alone would fail.
        frame.mainMenu().action(CommandId::Topmost)->trigger();
        QVERIFY(!frame.mainMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(!frame.trayMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(!frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Changing the window flags of a shown widget makes Qt hide it, so the frame has to be
        // shown again as part of the switch.
        QVERIFY(frame.isVisible());
        QVERIFY(!program.app->options().topmost);

        frame.trayMenu().action(CommandId::SoundSwitch)->trigger();
        QVERIFY(!frame.mainMenu().action(CommandId::SoundSwitch)->isChecked());
        QVERIFY(!frame.trayMenu().action(CommandId::SoundSwitch)->isChecked());
        QVERIFY(!program.app->options().soundOn);

        frame.dispatchCommand(CommandId::Topmost);
        QVERIFY(frame.mainMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(frame.trayMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // "<absent>" is how the profile reports a value that was not written. Topmost is back
        // where it began by now, but sound is still off, so the second check would notice a switch
        // that stored its state.
        QCOMPARE(profile.get("Top"), std::string("<absent>"));
        QCOMPARE(profile.get("Wav"), std::string("<absent>"));

        // The opposite direction: stored zeros must reach the check marks and the window flags at
        // construction, without any command being run.
        Profile off;
        off.set("Top", "0");
        off.set("Wav", "0");
        Program quiet(off);
        QVERIFY(!quiet.frame().mainMenu().action(CommandId::Topmost)->isChecked());
        QVERIFY(!quiet.frame().trayMenu().action(CommandId::SoundSwitch)->isChecked());
        QVERIFY(!quiet.frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // Only a display brings up its row's popup; the choice is carried out
    // once. A double click on a display asks for the compact window (213).
    void rowPopupOnlyOverDisplay() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        TimerPanel& panel = *frame.panel();

        QCOMPARE(rightClickAndChoose(frame, centreInWindow(frame, panel.combo(1)), 0), QString());
        QCOMPARE(rightClickAndChoose(frame, centreInWindow(frame, panel.button(1)), 0), QString());
        // Rows count from 0 in the code but from 1 in the popup titles, so row 1 answers with
        // "(&2)".
        QCOMPARE(rightClickAndChoose(frame, centreInWindow(frame, panel.display(1)), 313),
                 QStringLiteral("(&2)"));
        // Item 313 starts the row and then reads STOP, so a choice carried out twice would start
        // the row and stop it again. Running therefore shows a single execution.
        QCOMPARE(program.row(1).state(), RowState::Running);
        QCOMPARE(program.row(0).state(), RowState::Idle);
        QCOMPARE(text(frame.mainMenu(), 313), u8("STOP(&S)\tCtrl+S"));

        // Opening and dismissing the popup must leave the row as it was.
        QCOMPARE(rightClickAndChoose(frame, centreInWindow(frame, panel.display(2)), 0),
                 QStringLiteral("(&3)"));
        QCOMPARE(program.row(2).state(), RowState::Idle);

        int compactRequests = 0;
        // A counting handler for 213 makes the request visible without depending on a compact
        // window being opened.
        frame.commands().add(213, [&compactRequests](int) { ++compactRequests; });
        QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {},
                           centreInWindow(frame, panel.display(0)));
        QCOMPARE(compactRequests, 1);
        // The same gesture on a button must not add to the count, which therefore stays at 1.
        QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {},
                           centreInWindow(frame, panel.button(0)));
        QCOMPARE(compactRequests, 1);
    }

    // The third row shows that automatic start depends on Save: with no selection restored there
    // is nothing to start, even with Auto on.
    void selectionRestore_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("autoStart");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<bool>>("started");
        QTest::newRow("save and auto") << "1" << u"1"_s << QStringList{u"---"_s, u"Tea"_s, u"---"_s}
                                       << QList<bool>{false, true, false};
        QTest::newRow("save only") << "1" << u"0"_s << QStringList{u"---"_s, u"Tea"_s, u"---"_s}
                                   << QList<bool>{false, false, false};
        QTest::newRow("auto without save")
            << "0" << u"1"_s << QStringList{u"---"_s, u"---"_s, u"---"_s}
            << QList<bool>{false, false, false};
    }

    void selectionRestore() {
        QFETCH(QString, save);
        QFETCH(QString, autoStart);
        QFETCH(QStringList, shown);
        QFETCH(QList<bool>, started);
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        profile.set("Save", save.toStdString());
        profile.set("Auto", autoStart.toStdString());
        // "Gone" names no existing setting, so row 0 falls back to "---". "tea" matches "Tea"
        // without regard to case, and the combo then shows the spelling of the list. Row 2 has no
        // stored name at all.
        profile.set("Select0", "Gone");
        profile.set("Select1", "tea");
        Program program(profile);
        MainFrame& frame = program.frame();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(frame.panel()->combo(i)->currentText(), shown[i]);
            QCOMPARE(program.row(i).isRunning(), started[i]);
        }
        // Taken from the expected row data and not from the program, so the menu checks below stay
        // independent of what the combos really show.
        const bool restored = shown[1] == u"Tea"_s;
        QCOMPARE(text(frame.mainMenu(), 337),
                 restored ? u8("Tea/設定確認(&T)") : u8("設定確認(&T)"));
        // The second argument is the row offset: command 336 plus 1 is 337, the item whose text
        // was just compared.
        QCOMPARE(frame.mainMenu().action(CommandId::SettingCheck, 1)->isEnabled(), restored);
    }

    // With Save on the shown names are written at shutdown, "---" included;
    // without it nothing is written. Choosing "---" grays 336+i again.
    void selectionSave() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        profile.set("Save", "1");
        {
            // The inner block ends the program's life before the profile is read back, so the
            // checks see what remains after a complete shutdown.
            Program program(profile);
            MainFrame& frame = program.frame();
            showActive(frame);
            choose(frame, 2, QStringLiteral("Tea"));
            QCOMPARE(text(frame.mainMenu(), 338), u8("Tea/設定確認(&T)"));
            // Row 0 starts on "---". Going to "Tea" and back forces a real change, so the item has
            // to lose its name and its enabled state again instead of merely keeping the initial
            // ones.
            choose(frame, 0, QStringLiteral("Tea"));
            choose(frame, 0, QStringLiteral("---"));
            QCOMPARE(text(frame.mainMenu(), 336), u8("設定確認(&T)"));
            QVERIFY(!frame.mainMenu().action(CommandId::SettingCheck)->isEnabled());
            frame.dispatchCommand(CommandId::Exit);
            QVERIFY(frame.isShutDown());
        }
        QCOMPARE(profile.get("Select0"), std::string("---"));
        // Row 1 was not touched, yet its "---" is written like the others.
        QCOMPARE(profile.get("Select1"), std::string("---"));
        QCOMPARE(profile.get("Select2"), std::string("Tea"));

        Profile unsaved;
        unsaved.addSetting("Tea", Remaining, 0, 300);
        {
            Program program(unsaved);
            // Index 0 is "---" and index 1 the first setting, here "Tea". The selection must
            // differ from the start, or a missing write would prove little.
            program.frame().panel()->combo(0)->setCurrentIndex(1);
            program.frame().dispatchCommand(CommandId::Exit);
        }
        QCOMPARE(unsaved.get("Select0"), std::string("<absent>"));
    }

    // The close button hides to the tray while closing goes there; 203 ends
    // the program in any case.
    void closeButtonAndExit() {
        Profile profile;
        profile.set("Close", "1");
        Program program(profile);
        MainFrame& frame = program.frame();
        // QWidget::close() returns false when the close event is ignored, which is how hiding to
        // the tray shows here. The program must still be alive afterwards.
        QVERIFY(!frame.close());
        QVERIFY(!frame.isShutDown());
        // Exit must not be caught by the same rule as the close button, although Close is still
        // on. It also has to stop the ticking.
        frame.dispatchCommand(CommandId::Exit);
        QVERIFY(frame.isShutDown());
        QVERIFY(!frame.isTicking());
    }

    // Names are trimmed, a duplicate ignoring case is listed once, and the
    // list ends at the first empty name.
    void settingNames() {
        Profile profile;
        profile.set("Name0", "A");
        // The leading character is an ideographic space, so trimming must cover more than ASCII
        // blanks.
        profile.set("Name1", "\u3000B ");
        profile.set("Name2", "Tea");
        profile.set("Name3", "tea");
        profile.set("Name4", "");
        // The empty name ends the reading, so "C" behind it stays out even though it is valid.
        // "tea" was already dropped as a repeat of "Tea", which leaves "---", A, B and Tea.
        profile.set("Name5", "C");
        Program program(profile);
        for (int i = 0; i < 3; ++i) {
            QComboBox* combo = program.frame().panel()->combo(i);
            QStringList items;
            for (int n = 0; n < combo->count(); ++n)
                items << combo->itemText(n);
            QCOMPARE(items, (QStringList{u"---"_s, u"A"_s, u"B"_s, u"Tea"_s}));
            QCOMPARE(combo->currentIndex(), 0);
            // One list of names for the three rows, not three copies.
            QCOMPARE(combo->model(), program.frame().panel()->combo(0)->model());
        }
    }

    // A new user's first row says where timers are made, until a setting
    // exists; the hint is painted, not the display's text.
    void firstStartHint() {
        Profile empty;
        Program program(empty);
        TimerPanel* panel = program.frame().panel();
        QCOMPARE(panel->display(0)->hint(), TimerPanel::firstSettingHint());
        QVERIFY(panel->display(0)->text().isEmpty());
        QVERIFY(panel->display(1)->hint().isEmpty());
        // The hint is not part of the label's text, so only the pixels can show that it is
        // painted. Row 1 has neither hint nor text and serves as the blank to compare with.
        const QImage hinted = panel->display(0)->grab().toImage();
        QVERIFY(hinted != panel->display(1)->grab().toImage());
        // The editor's first save puts a name into the shared list.
        panel->names()->setStringList({QStringLiteral("---"), QStringLiteral("Tea")});
        QVERIFY(panel->display(0)->hint().isEmpty());

        Profile withSetting;
        withSetting.addSetting("Tea", Remaining, 0, 300);
        Program returning(withSetting);
        QVERIFY(returning.frame().panel()->display(0)->hint().isEmpty());
    }

    // The display takes the row's overtime colours from the tick that sees
    // the target passed; a stopped row keeps them.
    void overtimeColours() {
        Profile profile;
        // The last argument is the target in seconds: the first tick shows 00：00：02.
        profile.addSetting("Egg", Remaining, 0, 2);
        // The last digit of the key picks the state, 0 for normal and 1 for overtime. The low byte
        // of the value is red, so 0x0000FF becomes QColor(255, 0, 0) and 0xFFFF00 becomes
        // QColor(0, 255, 255).
        profile.set("TColor00", "0x00FF00");  // green text
        profile.set("BColor00", "0x000000");  // on black
        profile.set("TColor01", "0x0000FF");  // red text
        profile.set("BColor01", "0xFFFF00");  // on cyan
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Egg"));
        clickButton(frame, 0);
        QLabel* display = frame.panel()->display(0);
        // Reads the palette anew at every call, so each comparison sees what the latest tick left.
        auto colours = [display] {
            return std::make_pair(display->palette().color(QPalette::WindowText),
                                  display->palette().color(QPalette::Window));
        };
        frame.tick();
        QCOMPARE(display->text(), u8(" 00：00：02 "));
        QCOMPARE(colours(), std::make_pair(QColor(0, 255, 0), QColor(0, 0, 0)));
        // Exactly on the target, with 0 seconds remaining, the normal colours still hold; the
        // change needs the target to be passed.
        program.clock.advance(2);
        frame.tick();
        QCOMPARE(colours(), std::make_pair(QColor(0, 255, 0), QColor(0, 0, 0)));
        // Three seconds have now gone by on a two second timer, so the display reads -1 and this
        // tick brings the overtime colours.
        program.clock.advance(1);
        frame.tick();
        QCOMPARE(display->text(), u8("-00：00：01 "));
        QCOMPARE(colours(), std::make_pair(QColor(255, 0, 0), QColor(0, 255, 255)));
        // Stopping must not reset the colours; no further tick runs before they are read.
        frame.dispatchCommand(CommandId::StartStopToggle);
        QCOMPARE(program.row(0).state(), RowState::Stopped);
        QCOMPARE(colours(), std::make_pair(QColor(255, 0, 0), QColor(0, 255, 255)));
    }

    void rowSizes_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("pixels");
        QTest::newRow("FSize 40") << "40" << 40;
        QTest::newRow("FSize 5 reads as 9") << "5" << 9;
    }

    void rowSizes() {
        QFETCH(QString, stored);
        QFETCH(int, pixels);
        Profile profile;
        profile.set("FSize", stored.toStdString());
        Program program(profile);
        MainFrame& frame = program.frame();
        TimerPanel& panel = *frame.panel();

        // Works out the expected sizes apart from the panel, with the same bold font and the
        // widest text it allows for. A row is as high as the text plus 6 or the template's button,
        // whichever is larger.
        QFont font = dialogFont();
        font.setPixelSize(pixels);
        font.setBold(true);
        const QSize text = QFontMetrics(font).size(Qt::TextSingleLine, u8("pm 00：00：00"));
        const int rowHeight = std::max(panel.templateButtonHeight(), text.height() + 6);
        // Makes sure that the two data rows cover both sides of the maximum: at 40 pixels the text
        // decides, at 9 the button does. Without this, a font change could leave one side
        // untested.
        if (pixels == 40)
            QCOMPARE(rowHeight, text.height() + 6);
        else
            QCOMPARE(rowHeight, panel.templateButtonHeight());

        const int comboWidth = panel.templateComboWidth();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(panel.combo(i)->geometry(), QRect(0, i * rowHeight, comboWidth, rowHeight));
            QCOMPARE(panel.display(i)->geometry(),
                     QRect(comboWidth, i * rowHeight, text.width() + 2, rowHeight));
            // The display is text width plus 2 wide, so a button starting at text width plus 1
            // overlaps its last pixel column.
            QCOMPARE(panel.button(i)->x(), comboWidth + text.width() + 1);
            QCOMPARE(panel.display(i)->font().pixelSize(), pixels);
        }
        const QSize panelSize(comboWidth + text.width() + 2 + panel.templateButtonWidth(),
                              3 * rowHeight + 2);
        QCOMPARE(panel.size(), panelSize);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(frame.minimumSize(), frame.maximumSize());
        QCOMPARE(frame.width(), panelSize.width());
        // The menu bar may wrap at a narrow width, so its height is asked for at the panel's
        // width.
        QCOMPARE(frame.height(),
                 frame.menuBar()->heightForWidth(panelSize.width()) + panelSize.height());

        // A second pass keeps the template's button height as the lower bound.
        profile.set("FSize", "9");
        // Applies the new FSize to the living window. In the 40 pixel case the rows have to shrink
        // again, so the height must not build on buttons already stretched by the first pass.
        frame.reapplyAppearance();
        // The top of row 1 equals the height of one row, so a single coordinate is enough to check
        // the new height.
        QCOMPARE(panel.combo(1)->y(), std::max(panel.templateButtonHeight(), QFontMetrics([&] {
                                                                                 QFont f =
                                                                                     dialogFont();
                                                                                 f.setPixelSize(9);
                                                                                 f.setBold(true);
                                                                                 return f;
                                                                             }())
                                                                                     .height() +
                                                                                 6));
    }

    void messageBoxCentredOverMainWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("0 stop") << 0 << int(QMessageBox::Critical) << int(QMessageBox::Ok);
        QTest::newRow("1 exclamation") << 1 << int(QMessageBox::Warning) << int(QMessageBox::Ok);
        QTest::newRow("2 yes no") << 2 << int(QMessageBox::Question) << yesNo;
        QTest::newRow("3 yes no cancel")
            << 3 << int(QMessageBox::Question) << (yesNo | QMessageBox::Cancel);
        QTest::newRow("4 information")
            << 4 << int(QMessageBox::Information) << int(QMessageBox::Ok);
        QTest::newRow("5 plain") << 5 << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
    }

    void messageBoxCentredOverMainWindow() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        Profile profile;
        // A known position well away from the screen's corner, so the box has room around the
        // window's centre.
        profile.set("X", "300");
        profile.set("Y", "200");
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        QCOMPARE(frame.pos(), QPoint(300, 200));
        QRect seenFrame;
        QString caption;
        // -1 is none of the expected values, so the comparisons fail if no message box was found.
        int seenIcon = -1;
        int seenButtons = -1;
        // showMessage does not return until the box is closed, so the box is inspected and ended
        // from a timer armed beforehand. Its geometry is copied here, while it is still open.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seenFrame = box->frameGeometry();
            caption = box->windowTitle();
            seenIcon = box->icon();
            seenButtons = int(box->standardButtons());
            box->done(QMessageBox::Ok);
        });
        showMessage(&frame, kind, u8("設定を保存しますか？"));
        QCOMPARE(caption, QStringLiteral("Tallyclock"));
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenButtons, buttons);
        // Two pixels either way are allowed, as the centre of a rectangle with an even side is
        // rounded to a whole pixel.
        const QPoint delta = seenFrame.center() - frame.geometry().center();
        QVERIFY2(qAbs(delta.x()) <= 2 && qAbs(delta.y()) <= 2,
                 qPrintable(QStringLiteral("off by %1,%2").arg(delta.x()).arg(delta.y())));
    }

    // Help opens the manual's URL; 216 ends a looping alarm sound at once;
    // 206-210, 302, 304 and unknown ids do nothing.
    void helpStopSoundAndInertCommands() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        QStringList opened;
        // Takes the place of the real opening, so the test records the URL and starts no browser.
        setOpenTargetHandler([&opened](const OpenRequest& request) {
            opened << request.url.toString();
            return true;
        });
        frame.setHelpUrl(QStringLiteral("https://example.org/help"));
        frame.mainMenu().action(CommandId::Help)->trigger();
        // The handler holds a reference to the local list and must be removed before that list
        // goes out of scope.
        setOpenTargetHandler({});
        QCOMPARE(opened, QStringList{QStringLiteral("https://example.org/help")});

        // Ten loop seconds give the 10000 ms stop timer checked below. The sound would otherwise
        // run on for that time, so finding the timer inactive directly after the command shows
        // that the command ended it.
        AlarmEntry loop;
        loop.kind = 'S';
        loop.loopSeconds = 10;
        loop.text = ".Default";
        fireAlarm(program.app->options(), program.app->outputs(), loop, "");
        QVERIFY(program.app->outputs().soundStopTimerActive());
        QCOMPARE(program.app->outputs().soundStopTimerIntervalMs(), 10000);
        frame.mainMenu().action(CommandId::StopSound)->trigger();
        QVERIFY(!program.app->outputs().soundStopTimerActive());
        QVERIFY(!program.app->outputs().soundPlaying());
        // The tray menu's ♪Stop is the same command.
        fireAlarm(program.app->options(), program.app->outputs(), loop, "");
        QVERIFY(program.app->outputs().soundStopTimerActive());
        QVERIFY(frame.trayMenu().action(CommandId::StopSound) != nullptr);
        frame.trayMenu().action(CommandId::StopSound)->trigger();
        QVERIFY(!program.app->outputs().soundStopTimerActive());

        // Without a tray service the compact window (213) stays closed too.
        for (int id : {0, 206, 207, 208, 209, 210, 302, 304, 999, 213})
            frame.dispatchCommand(id);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(program.row(i).state(), RowState::Idle);
        QVERIFY(!frame.isShutDown());
    }

    // The dialogs open modally on their commands, over the main window.
    void dialogsOpenOnTheirCommands_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("202 about") << 202 << QStringLiteral("About");
        QTest::newRow("205 options") << 205 << QStringLiteral("Tallyclock設定");
        QTest::newRow("214 speech") << 214 << QStringLiteral("音声合成の設定");
        QTest::newRow("305 editor") << 305 << QStringLiteral("タイマー設定");
        QTest::newRow("336 editor for row 0") << 336 << QStringLiteral("タイマー設定");
        QTest::newRow("338 editor for row 2") << 338 << QStringLiteral("タイマー設定");
    }

    void dialogsOpenOnTheirCommands() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        QString seen;
        // Stays null unless a dialog was seen, so a dialog that fails to open fails on the caption
        // and on the parent.
        QWidget* parent = nullptr;
        // The command blocks in the dialog's own event loop, and a timer of 0 ms fires as soon as
        // that loop runs. Ending the dialog there with result 0, which is Rejected, lets
        // dispatchCommand return.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = dialog->windowTitle();
                parent = dialog->parentWidget();
                dialog->done(0);
            }
        });
        frame.dispatchCommand(command);
        QCOMPARE(seen, caption);
        // QCOMPARE wants both sides of the same type, hence the cast from the frame to QWidget*.
        QCOMPARE(parent, static_cast<QWidget*>(&frame));
    }
};

// Supplies main() with an application object, which the widgets need before they are created. The
// moc file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
