// SPDX-License-Identifier: GPL-3.0-or-later
// The typing limit and the up-down arrows every dialog's fields use, driven
// as a user drives them: keys, pastes and input-method commits.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "dialogkit/TypingLimit.h"
#include "dialogkit/UpDown.h"

using namespace Qt::StringLiterals;

using tallyclock::TypingLimit;
using tallyclock::UpDown;

namespace {

// Types each character as a key press carrying its text.
void typeText(QLineEdit* field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the BMP takes two UTF-16 units and must go out as one key press, or
        // the field would get half a character. For "𠮷" the length is 2, and i moves on by 1 here
        // and 1 in the loop. A high surrogate at the very end is sent alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // The key code says nothing about the character; the field inserts the text that the event
        // carries.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

// Plays an input method's two steps: the text is first shown as a preedit, which is not yet part
// of text(), and then committed. sendEvent() delivers directly, so the field has its final content
// on return.
void commitFromInputMethod(QLineEdit* field, const QString& text) {
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(field, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

}  // namespace

class DialogFieldsTest : public QObject {
    Q_OBJECT
  private slots:
    // How a change the user makes meets the limit. The field holds `before`
    // (set by the program) with the cursor at `cursor`.
    void typingLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        const QString kanji = QStringLiteral("𠮷");
        // The limit counts characters and not UTF-16 units: twelve are typed, and the ten that
        // stay take up 20 units.
        QTest::newRow("ten characters outside the BMP fit ten")
            << 10 << false << QString() << 0 << "type" << kanji.repeated(12) << kanji.repeated(10);
        // Three of five places are taken, so two of the pasted letters fit: "de".
        QTest::newRow("a paste is cut to the room left") << 5 << false << "abc" << 3 << "paste"
                                                         << "defgh"
                                                         << "abcde";
        // The room is 5 - 4 = 1, so only "X" goes in at the cursor, and "cd" moves on instead of
        // being pushed out.
        QTest::newRow("a paste in the middle keeps the tail")
            << 5 << false << "abcd" << 2 << "paste"
            << "XYZ"
            << "abXcd";
        // One place is left, and the first kanji fills it although it takes two units. The text
        // then has 5 characters in 6 units.
        QTest::newRow("a cut never splits a character")
            << 5 << false << u"abcd"_s << 4 << u"paste"_s << kanji + kanji << u"abcd"_s + kanji;
        // 16 - 14 leaves room for the first two of the four committed characters.
        QTest::newRow("a commit near the limit keeps what fits")
            << 16 << false << "12345678901234" << 14 << "commit"
            << "東京都庁"
            << "12345678901234東京";
        QTest::newRow("a field already full takes nothing") << 4 << false << "abcd" << 4 << "paste"
                                                            << "e"
                                                            << "abcd";
        // The paste is refused as a whole; the "3" is not picked out of it.
        QTest::newRow("digits only refuses a paste with a letter")
            << 5 << true << "12" << 2 << "paste"
            << "3a"
            << "12";
        QTest::newRow("digits only cuts a long number") << 4 << true << "" << 0 << "paste"
                                                        << "123456"
                                                        << "1234";
        // The text is already over the limit, so there is no room, but it is not shortened either.
        QTest::newRow("a longer text set by the program takes no more")
            << 3 << false << "abcdef" << 6 << "paste"
            << "g"
            << "abcdef";
    }
    void typingLimit() {
        QFETCH(int, limit);
        QFETCH(bool, digitsOnly);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QLineEdit field;
        new TypingLimit(&field, limit, digitsOnly);
        field.setText(before);
        // The limit holds for the user's changes only: a text set by the program stays whole, even
        // one longer than the limit.
        QCOMPARE(field.text(), before);
        field.show();
        field.setFocus();
        // Must come after setText(), which moves the cursor to the end.
        field.setCursorPosition(cursor);
        if (how == u"type") {
            typeText(&field, input);
        } else if (how == u"paste") {
            // Goes through the clipboard and the platform's paste shortcut, as a user's paste
            // does.
            QApplication::clipboard()->setText(input);
            QTest::keySequence(&field, QKeySequence::Paste);
        } else {
            commitFromInputMethod(&field, input);
        }
        QCOMPARE(field.text(), after);
    }

    void upDownStepsWithinItsRange() {
        QWidget parent;
        // The field and the arrows are children of parent, which deletes them at the end of the
        // test.
        auto* field = new QLineEdit(&parent);
        field->setGeometry(0, 0, 60, 20);
        auto* arrows = new UpDown(field, -5, 5, true, &parent);
        // The arrows take the field's right end.
        QCOMPARE(field->geometry().right() + 1, arrows->geometry().left());
        // QRect::right() is x + width - 1, so the field that was 60 wide ended at 59. The arrows
        // end there too: they take room from the field and add none.
        QCOMPARE(arrows->geometry().right(), 59);

        field->setText(QStringLiteral("-5"));
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("-4"));
        // A number outside the range steps to the nearer end.
        field->setText(QStringLiteral("-40"));
        // From -40 one step up gives -5, neither -39 nor -4: the jump to the range's end is the
        // whole step.
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("-5"));
        field->setText(QStringLiteral("40"));
        // The key is sent to the field and not to the arrows, and it steps just as the buttons do:
        // 40 goes to 5.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(field->text(), QStringLiteral("5"));

        // Disabled arrows disable their field, and its arrow keys step nothing.
        arrows->setEnabled(false);
        QVERIFY(!field->isEnabled());
        arrows->setEnabled(true);
        QVERIFY(field->isEnabled());
    }
};

QTEST_MAIN(DialogFieldsTest)
#include "DialogFieldsTest.moc"
