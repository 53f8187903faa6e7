// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogkit/MessageBox.h"

using tallyclock::MessageKind;
using tallyclock::MessageResult;

// Checks the message box and the centring of windows. showMessage() does not return while its box
// is open, so a test that expects a real box first calls whenBoxShows(), whose timer fires inside
// the box's event loop, records the box in a SeenBox and ends it; the test checks the record
// afterwards. A prepared answer and the last request are kept between calls, so init() resets
// both. The declaration here lets MessageResult be a column of test data.
Q_DECLARE_METATYPE(MessageResult)

namespace {

// What the box looked like while it was open.
struct SeenBox {
    // Stays false when no box came up, which tells that case from a box that looks like the
    // defaults below.
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QRect frame;
};

// Waits for the modal box, records it, then lets `act` end it.
void whenBoxShows(SeenBox& seen, std::function<void(QMessageBox*)> act) {
    // The timer has no parent and deletes itself once it has seen the box. It holds seen by
    // reference, so the caller's SeenBox must live until then.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, act] {
        // Null while no modal widget is open or when it is not a message box; the timer then
        // simply tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before act runs, so that events handled while the box closes cannot start a
        // second round. deleteLater() is used because the timer's own signal is still being
        // delivered.
        poll->stop();
        poll->deleteLater();
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->defaultButton() != nullptr
                                 ? box->standardButton(box->defaultButton())
                                 : QMessageBox::NoButton;
        // Recorded before act closes the box; it is the outer frame in screen coordinates.
        seen.frame = box->frameGeometry();
        act(box);
    });
    // Nothing fires until an event loop runs, so calling this before showMessage() is in time.
    poll->start(5);
}

void clickButton(QMessageBox* box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box->button(which);
    QVERIFY(button != nullptr);
    button->click();
}

// Allows two pixels each way, since the centre of a rectangle is rounded to whole pixels.
bool nearlyCentred(const QRect& inner, const QRect& outer) {
    const QPoint delta = inner.center() - outer.center();
    return qAbs(delta.x()) <= 2 && qAbs(delta.y()) <= 2;
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // With None no answer is prepared, so the next box really opens.
        tallyclock::setNextMessageAnswer(MessageResult::None);
        tallyclock::clearLastMessageRequest();
    }

    void eachKindCentredOverOwner_data() {
        // The kind is a plain number, so that the last rows can pass values that are no valid
        // kind: 42 and -1.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<MessageResult>("result");

        const int ok = QMessageBox::Ok;
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        const int yesNoCancel = yesNo | QMessageBox::Cancel;
        QTest::newRow("0 stop") << 0 << int(QMessageBox::Critical) << ok << ok << MessageResult::Ok;
        QTest::newRow("1 exclamation")
            << 1 << int(QMessageBox::Warning) << ok << ok << MessageResult::Ok;
        QTest::newRow("2 yes") << 2 << int(QMessageBox::Question) << yesNo << int(QMessageBox::Yes)
                               << MessageResult::Yes;
        QTest::newRow("2 no") << 2 << int(QMessageBox::Question) << yesNo << int(QMessageBox::No)
                              << MessageResult::No;
        QTest::newRow("3 yes") << 3 << int(QMessageBox::Question) << yesNoCancel
                               << int(QMessageBox::Yes) << MessageResult::Yes;
        QTest::newRow("3 no") << 3 << int(QMessageBox::Question) << yesNoCancel
                              << int(QMessageBox::No) << MessageResult::No;
        QTest::newRow("3 cancel") << 3 << int(QMessageBox::Question) << yesNoCancel
                                  << int(QMessageBox::Cancel) << MessageResult::Cancel;
        QTest::newRow("4 information")
            << 4 << int(QMessageBox::Information) << ok << ok << MessageResult::Ok;
        QTest::newRow("5 plain") << 5 << int(QMessageBox::NoIcon) << ok << ok << MessageResult::Ok;
        QTest::newRow("unknown kind is stop")
            << 42 << int(QMessageBox::Critical) << ok << ok << MessageResult::Ok;
        QTest::newRow("negative kind is stop")
            << -1 << int(QMessageBox::Critical) << ok << ok << MessageResult::Ok;
    }

    void eachKindCentredOverOwner() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(MessageResult, result);

        QWidget owner;
        // The window's centre is at about 489,319, and the box must come within two pixels of it.
        owner.setGeometry(140, 90, 700, 460);
        owner.show();
        // The owner has to be visible, because a box with a hidden owner is centred on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        // A child as owner: the box belongs to its window.
        auto* child = new QWidget(&owner);
        // The child's own centre is near 174,109, far from the window's, so a box centred over the
        // child would fail the check below.
        child->setGeometry(10, 10, 50, 20);

        SeenBox seen;
        whenBoxShows(seen, [press](QMessageBox* box) {
            clickButton(box, static_cast<QMessageBox::StandardButton>(press));
        });
        const QString text = QStringLiteral("設定を保存しますか？");
        const MessageResult answer = tallyclock::showMessage(child, kind, text);

        QVERIFY(seen.found);
        QCOMPARE(answer, result);
        QCOMPARE(seen.title, QStringLiteral("Tallyclock"));
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(int(seen.buttons), buttons);
        // The first button is the default: Yes where the box has one, otherwise Ok.
        const auto firstButton = (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        QCOMPARE(seen.defaultButton, firstButton);
        // Over the owner's client area, not its frame with the title bar.
        QVERIFY2(nearlyCentred(seen.frame, owner.geometry()),
                 qPrintable(QStringLiteral("box centre %1,%2 owner centre %3,%4")
                                .arg(seen.frame.center().x())
                                .arg(seen.frame.center().y())
                                .arg(owner.geometry().center().x())
                                .arg(owner.geometry().center().y())));
    }

    void escapeAnswersTheKindsWayOut_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<MessageResult>("result");
        // Escape gives the answer that changes least: Ok where it is the only button, No for
        // yes/no, and Cancel where there is one.
        QTest::newRow("ok box") << 1 << MessageResult::Ok;
        QTest::newRow("yes/no") << 2 << MessageResult::No;
        QTest::newRow("yes/no/cancel") << 3 << MessageResult::Cancel;
    }

    void escapeAnswersTheKindsWayOut() {
        QFETCH(int, kind);
        QFETCH(MessageResult, result);
        SeenBox seen;
        whenBoxShows(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(tallyclock::showMessage(nullptr, kind, QStringLiteral("x")), result);
        QVERIFY(seen.found);
    }

    void withoutVisibleOwnerCentresOnScreen() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);

        QWidget hiddenOwner;
        // The hidden owner's centre is near 49,49, so a box placed over it would not pass for one
        // centred on the screen.
        hiddenOwner.setGeometry(0, 0, 100, 100);
        // The cast gives both list elements the same type, which the loop's initializer list
        // needs.
        for (QWidget* owner : {static_cast<QWidget*>(nullptr), &hiddenOwner}) {
            SeenBox seen;
            whenBoxShows(seen, [](QMessageBox* box) { clickButton(box, QMessageBox::Ok); });
            QCOMPARE(
                tallyclock::showMessage(owner, MessageKind::Information,
                                        QStringLiteral("eSpeak NG を設定できませんでした。　　")),
                MessageResult::Ok);
            QVERIFY(seen.found);
            QVERIFY(nearlyCentred(seen.frame, screen->availableGeometry()));
        }
    }

    void preparedAnswerShowsNothingAndServesOneBox() {
        tallyclock::setNextMessageAnswer(MessageResult::No);
        QWidget owner;
        bool anyBoxShown = false;
        // A box would run an event loop in which this timer fires and sets the flag. Without a box
        // showMessage() returns at once and the flag stays false.
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch,
                [&] { anyBoxShown |= QApplication::activeModalWidget() != nullptr; });
        watch.start(1);
        QCOMPARE(tallyclock::showMessage(&owner, MessageKind::YesNo,
                                         QStringLiteral("この設定を削除しますか？　　")),
                 MessageResult::No);
        QVERIFY(!anyBoxShown);

        // The request is recorded even though no box was shown, with the kind as its number and
        // the text with its trailing spaces.
        const auto request = tallyclock::lastMessageRequest();
        QVERIFY(request.has_value());
        QCOMPARE(request->kind, 2);
        QCOMPARE(request->text, QStringLiteral("この設定を削除しますか？　　"));
        QVERIFY(request->hadOwner);

        // The answer was used up: the next box really shows.
        SeenBox seen;
        whenBoxShows(seen, [](QMessageBox* box) { clickButton(box, QMessageBox::Yes); });
        QCOMPARE(tallyclock::showMessage(nullptr, MessageKind::YesNo, QStringLiteral("y")),
                 MessageResult::Yes);
        QVERIFY(seen.found);
        QVERIFY(!tallyclock::lastMessageRequest()->hadOwner);
    }

    void centerWindowOverParentClientArea_data() {
        QTest::addColumn<QSize>("parentSize");
        QTest::addColumn<QSize>("dialogSize");
        // The expected top left corner of the dialog, in the parent's client coordinates.
        QTest::addColumn<QPoint>("clientPoint");
        // Half of what is left over on each axis: (600 - 200) / 2 = 200 and (400 - 100) / 2 = 150.
        QTest::newRow("200x100 over 600x400")
            << QSize(600, 400) << QSize(200, 100) << QPoint(200, 150);
        // 401 / 2 and 301 / 2 lose their half pixel, giving 200 and 150 as in the row above.
        QTest::newRow("odd remainder truncates")
            << QSize(601, 401) << QSize(200, 100) << QPoint(200, 150);
        // Integer division cuts toward zero for negative values too: -201 / 2 is -100 and -101 / 2
        // is -50, not -101 and -51.
        QTest::newRow("larger than parent goes negative")
            << QSize(300, 200) << QSize(501, 301) << QPoint(-100, -50);
    }

    void centerWindowOverParentClientArea() {
        QFETCH(QSize, parentSize);
        QFETCH(QSize, dialogSize);
        QFETCH(QPoint, clientPoint);

        QWidget parent;
        parent.setGeometry(QRect(QPoint(50, 60), parentSize));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        QDialog dialog(&parent);
        dialog.resize(dialogSize);
        tallyclock::centerWindow(&dialog, true);
        // A dialog is placed in screen coordinates, so the client point is mapped first. In the
        // first row it is 50 + 200 and 60 + 150, that is 250,210.
        QCOMPARE(dialog.frameGeometry().topLeft(), parent.mapToGlobal(clientPoint));
        // Centring moves the window and must not resize it.
        QCOMPARE(dialog.size(), dialogSize);

        // A child control is centred within its parent, in the parent's coordinates.
        QWidget control(&parent);
        control.resize(dialogSize);
        tallyclock::centerWindow(&control, true);
        QCOMPARE(control.pos(), clientPoint);
    }

    void centerWindowOverScreen() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QWidget parent;
        parent.setGeometry(0, 0, 100, 100);
        QDialog dialog(&parent);
        dialog.resize(200, 100);
        // Not over the parent: the screen is the reference, parent or not.
        tallyclock::centerWindow(&dialog, false);
        // The area left free by panels and docks, which need not start at 0,0, so its origin is
        // part of the sum below.
        const QRect area = screen->availableGeometry();
        QCOMPARE(dialog.frameGeometry().topLeft(),
                 QPoint(area.x() + (area.width() - 200) / 2, area.y() + (area.height() - 100) / 2));

        QDialog orphan;
        orphan.resize(120, 80);
        // Asks for centring over a parent that does not exist; the screen takes its place.
        tallyclock::centerWindow(&orphan, true);
        QVERIFY(nearlyCentred(orphan.frameGeometry(), area));

        tallyclock::centerWindow(nullptr, true);  // no window: nothing happens
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
