// SPDX-License-Identifier: GPL-3.0-or-later
// The timer settings dialog acted on as a user does: set-up, the controls
// that drive one another and the alarm list's editing model.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "EditorTestSupport.h"
#include "support/TestProfile.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::editorid;
using namespace tallyclock::test;

namespace {

// Entries under this prefix count as system sounds: a row with this text gets the kind letter S,
// whereas a file path under the same Sound radio gets W.
const QString kBeep = QStringLiteral("ビープ音/.Default");

}  // namespace

// Each slot builds its own EditorFixture and opens its own dialog, so no slot relies on alarms or
// texts left by another. The slots act through control ids and helpers such as type(), click() and
// addAlarm(), then read the result back from the controls, the alarm rows or the saved file text.
class EditorDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row. The prepared answer and the
    // recorded message are set through free functions and not through the fixture, so they have to
    // be reset here or one test could see the message of the one before.
    void init() {
        setNextMessageAnswer(MessageResult::None);
        clearLastMessageRequest();
    }

    void generalModeOpensWithTheDefaults() {
        EditorFixture f;
        auto dialog = f.open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("タイマー設定"));
        QVERIFY(dialog->control(kNameCombo)->isVisible());
        QVERIFY(!dialog->control(kRowName)->isVisible());
        QCOMPARE(widget<QComboBox>(*dialog, kNameCombo)->count(), 0);
        QCOMPARE(textOf(*dialog, kNameCombo), QString());
        // The failure message carries the numeric id, since otherwise a failure in the loop would
        // not tell which control was wrong.
        for (int id : {kKindClock, kClockBehind, kElapsedFromStart, kRemainingFromStart, kFormatHms,
                       kAlarmKindSound, kPlayOnce})
            QVERIFY2(isChecked(*dialog, id), qPrintable(QString::number(id)));
        // The counterpart of the list above: only both loops together show that a group starts
        // with one choice and not with two or none.
        for (int id : {kKindElapsed, kKindRemaining, kClockAhead, kElapsedAtTime, kRemainingAtTime,
                       kFormatHours, kFormatMinutes, kFormatSeconds, kAlarmKindVoice,
                       kAlarmKindCommand, kPlayLoop, kAmPm, kElapsedPast})
            QVERIFY2(!isChecked(*dialog, id), qPrintable(QString::number(id)));
        QCOMPARE(textOf(*dialog, kClockOffset), QStringLiteral("00：00"));
        QCOMPARE(textOf(*dialog, kElapsedStart), QStringLiteral("14：05：09"));
        QCOMPARE(textOf(*dialog, kRemainingEnd), QStringLiteral("14：05：09"));
        // The alarm picker and the seconds field agree from the start.
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("14：05：09"));
        // 14 × 3600 + 5 × 60 + 9 = 50709, the same moment the picker shows.
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("50709"));
        QCOMPARE(textOf(*dialog, kDuration), QString());
        QCOMPARE(textOf(*dialog, kLoopSeconds), QString());
        QCOMPARE(comboItems(*dialog, kAlarmText), systemEntries());
        // A QComboBox makes its first item current when items are added to an empty one, so the
        // blank edit text is checked apart from the filled list.
        QCOMPARE(textOf(*dialog, kAlarmText), QString());
        QCOMPARE(alarmCount(*dialog), 0);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        QVERIFY(dialog->control(kChooseFile)->isVisible());
        QVERIFY(!dialog->control(kPlaceholder)->isVisible());
        QVERIFY(widget<QPushButton>(*dialog, kClose)->isDefault());

        // An alarm added at once stores the time it shows.
        type(*dialog, kAlarmText, kBeep);
        click(*dialog, kAddAlarm);
        // A row reads time, kind letter, text, loop seconds and stored seconds, parted by bars.
        // The loop column is empty for an alarm that plays once.
        QCOMPARE(alarmRows(*dialog),
                 QStringList{QStringLiteral("14：05：09|S|ビープ音/.Default||50709")});
    }

    void controlsHaveTheirTextsAndPlaces() {
        EditorFixture f({"Tea", "Egg"});
        auto dialog = f.open();
        // The comparison is exact, so the width of the characters counts: "ﾘｽﾄ整列" is half-width,
        // "＋" and the colons of "hh：mm：ss" are full-width, and " am/pm表示" starts with a space.
        const std::vector<std::pair<int, const char*>> texts = {
            {kMoveUp, "↑"},
            {kMoveDown, "↓"},
            {kDelete, "削除"},
            {kSave, "更新"},
            {kKindClock, "時計表示"},
            {kKindElapsed, "経過時間"},
            {kKindRemaining, "残り時間"},
            {kClockBehind, "－"},
            {kClockAhead, "＋"},
            {kAmPm, " am/pm表示"},
            {kElapsedFromStart, "Start押下時"},
            {kElapsedPast, "過去"},
            {kRemainingFromStart, "Start押下時＋"},
            {kDurationUnit, "秒"},
            {kFormatHms, "hh：mm：ss"},
            {kFormatHours, "999 hour (時間)"},
            {kFormatMinutes, "999 min (分)"},
            {kFormatSeconds, "999 sec (秒)"},
            {kSortAlarms, "ﾘｽﾄ整列"},
            {kAlarmKindSound, "Sound"},
            {kAlarmKindVoice, "Voice"},
            {kAlarmKindCommand, "Command"},
            {kAlarmTextCaption, "ﾌｧｲﾙ"},
            {kChooseFile, "選択"},
            {kPlaceholder, "{%N}"},
            {kPlayOnce, "1回"},
            {kPlayLoop, "連続"},
            {kDeleteAlarm, "削除"},
            {kRevertAlarm, "取消"},
            {kAddAlarm, "追加"},
            {kUpdateAlarm, "更新"},
            {kSaveAndClose, "更新して閉じる"},
            {kClose, "閉じる"},
        };
        for (const auto& [id, text] : texts)
            QCOMPARE(textOf(*dialog, id), QString::fromUtf8(text));
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"Tea"_s, u"Egg"_s}));

        // Dialog units of the dialog font: a quarter of the average character
        // width across, an eighth of the character height down.
        const QFontMetrics metrics(dialog->font());
        // The 52 letters' width divided by 26 is twice the average width; adding 1 before halving
        // rounds to the nearest pixel. A width of 338 gives 13, then (13 + 1) / 2 = 7 for an
        // average of 6.5.
        const int baseX =
            (metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) /
                 26 +
             1) /
            2;
        const int baseY = metrics.height();
        // Adding half the divisor before the integer division rounds to the nearest pixel instead
        // of cutting down. With baseX 7 and baseY 16 the dialog's 290 by 350 units become 2032 / 4
        // = 508 by 5604 / 8 = 700 pixels.
        auto rect = [&](int x, int y, int w, int h) {
            return QRect((x * baseX + 2) / 4, (y * baseY + 4) / 8, (w * baseX + 2) / 4,
                         (h * baseY + 4) / 8);
        };
        // Only the size is compared, because the position of a top-level window is not the
        // dialog's own layout.
        QCOMPARE(dialog->size(), rect(0, 0, 290, 350).size());
        QCOMPARE(dialog->control(kSave)->geometry(), rect(242, 10, 40, 14));
        QCOMPARE(dialog->control(kAlarmList)->geometry(), rect(10, 146, 270, 96));
        QCOMPARE(dialog->control(kAlarmArea)->geometry(), rect(10, 242, 270, 73));
        QCOMPARE(dialog->control(kClose)->geometry(), rect(232, 327, 50, 16));
        QCOMPARE(dialog->control(kTest)->geometry(), rect(170, 297, 30, 13));
        // Each up-down sits at the right edge of its field.
        const struct {
            int field, spin;
            QRect place;
        } numberFields[] = {{kDuration, kDurationSpin, rect(138, 82, 34, 13)},
                            {kAlarmSeconds, kAlarmSecondsSpin, rect(94, 252, 36, 12)},
                            {kLoopSeconds, kLoopSpin, rect(114, 297, 28, 12)}};
        // The field and its spin share one place in the layout. The checks pin the outer edges and
        // the seam but leave open how the width is split between the two.
        for (const auto& number : numberFields) {
            const QRect field = dialog->control(number.field)->geometry();
            const QRect spin = dialog->control(number.spin)->geometry();
            QCOMPARE(field.left(), number.place.left());
            QCOMPARE(spin.right(), number.place.right());
            // QRect::right() is left + width - 1, so the 1 added here means that the two touch
            // with neither a gap nor an overlap.
            QCOMPARE(field.right() + 1, spin.left());
        }

        QTableView* list = alarmList(*dialog);
        const auto header = [list](int column) {
            return list->model()->headerData(column, Qt::Horizontal).toString();
        };
        QCOMPARE(list->model()->columnCount(), 4);
        QCOMPARE(header(0), QStringLiteral("時間"));
        QCOMPARE(header(1), QStringLiteral("種"));
        QCOMPARE(header(2), QStringLiteral("ファイル/音声/コマンド"));
        QCOMPARE(header(3), QStringLiteral("再生"));
        // 60 pixels at least, and room for the time.
        QVERIFY(list->columnWidth(0) >= 60);
        QVERIFY(list->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("00：00：00")));
        // These two widths are plain pixels and do not scale with the dialog font, unlike the
        // places checked above.
        QCOMPARE(list->columnWidth(1), 30);
        QCOMPARE(list->columnWidth(3), 40);
        // selectedAlarm() answers with a single row index, or -1 for none, which fits only a list
        // where one whole row can be selected at a time.
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(list->showGrid());
    }

    void typingIsLimited() {
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("12345678901234567890"));
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("1234567890123456"));
        // The refused letter does not use up any of the five places: 1, 2, 3, 4 and 5 get in, and
        // the digits after them are dropped.
        type(*dialog, kDuration, QStringLiteral("1a2345678"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("12345"));
        type(*dialog, kLoopSeconds, QStringLiteral("123456"));
        QCOMPARE(textOf(*dialog, kLoopSeconds), QStringLiteral("1234"));
        type(*dialog, kAlarmText, QString(250, u'x'));
        QCOMPARE(textOf(*dialog, kAlarmText).size(), 200);
        // A longer text set by the program (a dropped path, a loaded alarm)
        // can still be shortened, though not lengthened.
        widget<QComboBox>(*dialog, kAlarmText)->setEditText(QString(250, u'y'));
        // QLineEdit's own maximum length would also cut text set by the program. The limit of 200
        // therefore has to act on typing alone, which is what the 250 characters show.
        QLineEdit* text = editOf(*dialog, kAlarmText);
        text->setFocus();
        // Moves the cursor to the end without marking, so that Backspace removes one character;
        // with a selection it would remove all of the marked text.
        text->end(false);
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(textOf(*dialog, kAlarmText), QString(249, u'y'));
        // At 249 characters the text is still over 200, so the key is refused, yet the characters
        // already there stay.
        typeText(text, QStringLiteral("z"));
        QCOMPARE(textOf(*dialog, kAlarmText), QString(249, u'y'));
    }

    // Every radio and check box shows its text whole, within the dialog and
    // without covering its neighbours.
    void choiceTextsAreShownWhole() {
        EditorFixture f;
        auto dialog = f.open();
        QList<QAbstractButton*> choices;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
                choices << button;
        for (QAbstractButton* choice : choices) {
            if (choice->text().isEmpty())
                continue;
            // The style tells how much room is left for the text beside the indicator. Asking it,
            // rather than assuming an indicator size, keeps the check valid for whichever style
            // the test runs under.
            QStyleOptionButton option;
            option.initFrom(choice);
            option.text = choice->text();
            const bool radio = qobject_cast<QRadioButton*>(choice) != nullptr;
            const QRect contents = choice->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                choice);
            QVERIFY2(contents.width() >= choice->fontMetrics().horizontalAdvance(choice->text()),
                     qPrintable(choice->text()));
            // geometry() is relative to the parent, hence direct children only. Hidden controls
            // are passed over because they cover nothing on screen, and "alarmArea" because its
            // rectangle encloses the alarm controls on purpose.
            for (QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != choice && other->isVisible() &&
                    other->objectName() != QStringLiteral("alarmArea"))
                    QVERIFY2(
                        !choice->geometry().intersects(other->geometry()),
                        qPrintable(choice->text() + QStringLiteral(" / ") + other->objectName()));
        }
    }

    // A conversion committed near the name's limit keeps what fits.
    void inputMethodCommitIsCutToTheRoomLeft() {
        // The name holds 16 characters and 14 are typed, so two of the four committed ones fit. A
        // commit arrives as one string and not key by key; refusing it as a whole for being too
        // long would lose "東京" as well.
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("12345678901234"));
        QLineEdit* name = editOf(*dialog, kNameCombo);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("東京都庁"));
        // The event goes straight to the line edit, since simulated key presses do not pass
        // through the input method's commit.
        QApplication::sendEvent(name, &commit);
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("12345678901234東京"));
    }

    void unitButtonConvertsTheDuration() {
        EditorFixture f;
        auto dialog = f.open();
        // 90 seconds are 1.5 minutes and become 2, not 1. Going back gives 2 × 60 = 120, so
        // switching the unit there and back does not restore the first value. The button's caption
        // names the unit now in use.
        type(*dialog, kDuration, QStringLiteral("90"));
        click(*dialog, kDurationUnit);
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("分"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("2"));
        click(*dialog, kDurationUnit);
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("秒"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("120"));
        // In minutes the spin runs 1..1440; the up arrow key steps it.
        click(*dialog, kDurationUnit);
        type(*dialog, kDuration, QStringLiteral("1440"));
        // At the upper end the step does nothing; it neither passes 1440 nor wraps round to 1. The
        // Down key at 1 is held in the same way.
        QTest::keyClick(editOf(*dialog, kDuration), Qt::Key_Up);
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("1440"));
        type(*dialog, kDuration, QStringLiteral("1"));
        QTest::keyClick(editOf(*dialog, kDuration), Qt::Key_Down);
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("1"));
        // Back to seconds: 9999 minutes are shown in full, beyond the typing limit.
        type(*dialog, kDuration, QStringLiteral("9999"));
        click(*dialog, kDurationUnit);
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("599940"));
    }

    void alarmPickerAndSecondsFollowEachOther() {
        EditorFixture f;
        auto dialog = f.open();
        // 3725 = 1 × 3600 + 2 × 60 + 5. The next step goes the other way, from the picker's ten
        // minutes to 600 in the field.
        type(*dialog, kAlarmSeconds, QStringLiteral("3725"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("01：02：05"));
        widget<QTimeEdit>(*dialog, kAlarmTime)->setTime(QTime(0, 10, 0));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("600"));
        // A time the picker cannot show leaves it as it was.
        QTest::keyClick(editOf(*dialog, kAlarmSeconds), Qt::Key_End);
        // The digits are added to the 600 in the field, giving 6000 and then 60000. That is 16 ×
        // 3600 + 40 × 60, still within a day, so the picker follows.
        typeText(editOf(*dialog, kAlarmSeconds), QStringLiteral("00"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("60000"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("16：40：00"));
        type(*dialog, kAlarmSeconds, QStringLiteral("90000"));
        // The picker follows each key: 9, 90, 900 and 9000 are times of day, 9000 being 02：30：00.
        // The last key makes 90000, past 86399, the last second of a day, so the picker stays at
        // the time before.
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("90000"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("02：30：00"));  // from "9000"
        // Stored as typed, shown with the picker's last time.
        click(*dialog, kAlarmKindVoice);
        type(*dialog, kAlarmText, QStringLiteral("late"));
        click(*dialog, kAddAlarm);
        // The first column comes from the picker and the last from the field. Working the time out
        // from the seconds would give 25 hours here, which the picker cannot hold.
        QCOMPARE(alarmRows(*dialog), QStringList{QStringLiteral("02：30：00|V|late||90000")});
        // A leading zero typed stays in the field.
        type(*dialog, kAlarmSeconds, QStringLiteral("0600"));
        // Setting the picker from the field must not write back into the field; an echo would turn
        // "0600" into "600" while the user is still typing.
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("0600"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("00：10：00"));
    }

    void kindRadiosSwitchTheEditingArea() {
        EditorFixture f;
        auto dialog = f.open();
        struct Case {
            int radio;
            const char* caption;
            bool choose;
            bool placeholder;
            bool play;
            bool test;
        };
        // The dialog opens with Sound, so putting Sound last makes every click a real change of
        // kind. It also leaves the play controls enabled for the click on kPlayLoop below.
        for (const Case& c : {Case{kAlarmKindVoice, "音声", false, true, false, true},
                              Case{kAlarmKindCommand, "ｺﾏﾝﾄﾞ", true, false, false, false},
                              Case{kAlarmKindSound, "ﾌｧｲﾙ", true, false, true, true}}) {
            click(*dialog, c.radio);
            QCOMPARE(textOf(*dialog, kAlarmTextCaption), QString::fromUtf8(c.caption));
            // The file and placeholder buttons are hidden when they do not apply, whereas the play
            // controls and the test button stay in view and are only disabled.
            QCOMPARE(dialog->control(kChooseFile)->isVisible(), c.choose);
            QCOMPARE(dialog->control(kPlaceholder)->isVisible(), c.placeholder);
            for (int id : {kPlayOnce, kPlayLoop, kLoopSeconds, kLoopSpin})
                QCOMPARE(dialog->control(id)->isEnabled(), c.play);
            QCOMPARE(dialog->control(kTest)->isEnabled(), c.test);
        }
        // Voice and Command stop a test; Sound does not.
        click(*dialog, kPlayLoop);
        // Each pass returns to Sound and enters the text again, because the change of kind at the
        // end of the pass before has emptied the field. The loop choice made above still holds in
        // the second pass.
        for (int stopping : {kAlarmKindVoice, kAlarmKindCommand}) {
            click(*dialog, kAlarmKindSound);
            type(*dialog, kAlarmText, QStringLiteral("ビープ音/.Default"));
            click(*dialog, kTest);
            QVERIFY(f.outputs.soundLooping());
            // This clicks the radio that is already checked, so the handler must tell a new kind
            // from the same one: the sound has to go on.
            click(*dialog, kAlarmKindSound);
            QVERIFY(f.outputs.soundLooping());
            click(*dialog, stopping);
            QVERIFY(!f.outputs.soundPlaying());
        }
        // The loop ended on Command, for which the placeholder button is hidden, so Voice has to
        // be chosen before it can be used.
        click(*dialog, kAlarmKindVoice);
        // "{%N}" appends the placeholder.
        type(*dialog, kAlarmText, QStringLiteral("残り"));
        click(*dialog, kPlaceholder);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("残り{%N}"));
    }

    // A word in letters gets a space before the placeholder; Japanese text,
    // a space already there and an empty field do not.
    void placeholderSpacing_data() {
        // Qt Test runs placeholderSpacing() once for each row added here, and the row's name
        // appears in the failure report. The column names must match those given to QFETCH.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("word") << u"Time is up"_s << u"Time is up {%N}"_s;
        QTest::newRow("digit") << u"Tea 2"_s << u"Tea 2 {%N}"_s;
        QTest::newRow("space") << u"Left: "_s << u"Left: {%N}"_s;
        QTest::newRow("punctuation") << u"Left:"_s << u"Left:{%N}"_s;
        QTest::newRow("Japanese") << u"残り"_s << u"残り{%N}"_s;
        QTest::newRow("empty") << QString() << u"{%N}"_s;
    }

    void placeholderSpacing() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        EditorFixture f;
        auto dialog = f.open();
        // The kind is chosen before the text is typed; the other way round, the change of kind
        // would empty the field.
        click(*dialog, kAlarmKindVoice);
        type(*dialog, kAlarmText, before);
        click(*dialog, kPlaceholder);
        QCOMPARE(textOf(*dialog, kAlarmText), after);
    }

    // Another kind empties the field (a sound's name is no voice text);
    // "取消" brings the kind and the text back, for a new alarm as for a
    // listed one; choosing the same kind again keeps the text.
    void kindChangeClearsTheTextUndoBringsItBack() {
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kAlarmText, kBeep);
        click(*dialog, kAlarmKindSound);
        QCOMPARE(textOf(*dialog, kAlarmText), kBeep);
        click(*dialog, kAlarmKindVoice);
        QCOMPARE(textOf(*dialog, kAlarmText), QString());
        // No alarm is listed yet, so what comes back can only be the state before the change of
        // kind. Further down an alarm is selected, and the same button shows that alarm's stored
        // values.
        click(*dialog, kRevertAlarm);
        QVERIFY(isChecked(*dialog, kAlarmKindSound));
        QCOMPARE(textOf(*dialog, kAlarmText), kBeep);

        addAlarm(*dialog, 10, kAlarmKindVoice, QStringLiteral("残り{%N}です"));
        click(*dialog, kAlarmKindCommand);
        QCOMPARE(textOf(*dialog, kAlarmText), QString());
        click(*dialog, kRevertAlarm);
        QVERIFY(isChecked(*dialog, kAlarmKindVoice));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("残り{%N}です"));
        // Showing a listed alarm of another kind is no change by the user.
        addAlarm(*dialog, 20, kAlarmKindCommand, QStringLiteral("touch x"));
        // Loading the Voice alarm switches the radio from Command. If that ran the emptying meant
        // for a user's click, the text would be lost, and a later change of row could write the
        // blank back. Both rows are compared to show that neither was touched.
        clickAlarm(*dialog, 0);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("残り{%N}です"));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：10|V|残り{%N}です||10"_s, u"00：00：20|C|touch x||20"_s}));
    }

    void addGivesTheKindLetterAndPlayColumn() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 1, kAlarmKindSound, kBeep);
        // The last argument is the loop length, which ends up in the fourth column. The alarm
        // after it is added without one, and its column has to be empty again.
        addAlarm(*dialog, 2, kAlarmKindSound, QStringLiteral("/tmp/a.wav"), 10);
        addAlarm(*dialog, 3, kAlarmKindSound, QStringLiteral("/tmp/b.wav"));
        // 連続 with 0 seconds plays once.
        click(*dialog, kPlayLoop);
        type(*dialog, kLoopSeconds, QStringLiteral("0"));
        type(*dialog, kAlarmSeconds, QStringLiteral("4"));
        // No text is typed for this alarm: the field still holds "/tmp/b.wav" from the one before,
        // because adding leaves the controls as they are.
        click(*dialog, kAddAlarm);
        // Voice and Command never loop, whatever the play radios show.
        click(*dialog, kAlarmKindSound);
        click(*dialog, kPlayLoop);
        // A loop of 7 seconds is set up first so that a leak into the next two alarms would show
        // as 7 in their fourth column.
        type(*dialog, kLoopSeconds, QStringLiteral("7"));
        addAlarm(*dialog, 5, kAlarmKindVoice, QStringLiteral("{%N}です"));
        addAlarm(*dialog, 6, kAlarmKindCommand, QStringLiteral("touch /tmp/x"));
        QCOMPARE(alarmRows(*dialog), (QStringList{
                                         u"00：00：01|S|ビープ音/.Default||1"_s,
                                         u"00：00：02|W|/tmp/a.wav|10|2"_s,
                                         u"00：00：03|W|/tmp/b.wav||3"_s,
                                         u"00：00：04|W|/tmp/b.wav||4"_s,
                                         u"00：00：05|V|{%N}です||5"_s,
                                         u"00：00：06|C|touch /tmp/x||6"_s,
                                     }));
        // The new alarm is the selected one; used texts come first in the list,
        // newest on top, each once.
        QCOMPARE(dialog->selectedAlarm(), 5);
        // Six alarms leave four new entries: "/tmp/b.wav" was used twice but is listed once, and
        // the beep stays in its place among the system entries instead of being repeated at the
        // top.
        QCOMPARE(comboItems(*dialog, kAlarmText),
                 QStringList({u"touch /tmp/x"_s, u"{%N}です"_s, u"/tmp/b.wav"_s, u"/tmp/a.wav"_s}) +
                     systemEntries());
    }

    void leavingAnAlarmKeepsItsEdit() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 10, kAlarmKindVoice, QStringLiteral("A"));
        addAlarm(*dialog, 20, kAlarmKindCommand, QStringLiteral("B"));
        clickAlarm(*dialog, 0);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("A"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("10"));
        QVERIFY(isChecked(*dialog, kAlarmKindVoice));
        type(*dialog, kAlarmText, QStringLiteral("A2"));
        type(*dialog, kAlarmSeconds, QStringLiteral("15"));
        // Clicking another row first writes the controls into the row being left and then loads
        // the new one. Neither "更新" nor any other button is needed for A2 and 15 to be stored.
        clickAlarm(*dialog, 1);
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：15|V|A2||15"_s, u"00：00：20|C|B||20"_s}));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("B"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("20"));
        QVERIFY(isChecked(*dialog, kAlarmKindCommand));
        // The test button has to follow the kind when a row is loaded too, not only when the user
        // clicks a radio.
        QVERIFY(!dialog->control(kTest)->isEnabled());

        // "取消" shows the selected alarm again; "更新" writes the controls.
        type(*dialog, kAlarmText, QStringLiteral("B2"));
        click(*dialog, kRevertAlarm);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("B"));
        type(*dialog, kAlarmText, QStringLiteral("B3"));
        click(*dialog, kUpdateAlarm);
        QCOMPARE(alarmRows(*dialog).at(1), QStringLiteral("00：00：20|C|B3||20"));

        // With alarm A selected, changed controls and "追加": A keeps its values.
        clickAlarm(*dialog, 0);
        type(*dialog, kAlarmText, QStringLiteral("new"));
        // Unlike a click on another row, adding does not write the pending edit back. The changed
        // text goes to the new alarm only, together with the 15 seconds loaded from A.
        click(*dialog, kAddAlarm);
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：15|V|A2||15"_s, u"00：00：20|C|B3||20"_s,
                              u"00：00：15|V|new||15"_s}));
        QCOMPARE(dialog->selectedAlarm(), 2);

        // Delete: no selection afterwards, the controls keep their values.
        click(*dialog, kDeleteAlarm);
        QCOMPARE(alarmRows(*dialog).size(), 2);
        QCOMPARE(dialog->selectedAlarm(), -1);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("new"));
        click(*dialog, kDeleteAlarm);  // nothing selected: nothing happens
        QCOMPARE(alarmRows(*dialog).size(), 2);
    }

    // A pasted command longer than its field is kept whole, not cut into
    // another command: stored whole when it fits the stored room, refused
    // with the room in the message when it does not.
    void longCommandIsStoredWholeOrRefused() {
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("Long"));
        type(*dialog, kAlarmSeconds, QStringLiteral("10"));
        click(*dialog, kAlarmKindCommand);
        // Typing stops at 200 characters, so the long text has to come through the clipboard. The
        // "x" is marked and replaced by the paste, and the last check shows that the field took
        // the whole text.
        const auto paste = [&](const QString& text) {
            type(*dialog, kAlarmText, QStringLiteral("x"));
            QLineEdit* edit = editOf(*dialog, kAlarmText);
            edit->selectAll();
            QApplication::clipboard()->setText(text);
            edit->paste();
            QCOMPARE(edit->text(), text);
        };
        // "touch /tmp/" has 11 characters, so 268 more make exactly 279, the longest text that is
        // accepted.
        const QString fits = u"touch /tmp/"_s + QString(279 - 11, u'x');
        paste(fits);
        click(*dialog, kAddAlarm);
        QCOMPARE(alarmCount(*dialog), 1);

        // 11 + 400 = 411 characters, the count the message has to name beside the limit.
        const QString tooLong = u"touch /tmp/"_s + QString(400, u'y');
        paste(tooLong);
        clearLastMessageRequest();
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kAddAlarm);
        QCOMPARE(lastMessage(), u"ｱﾗｰﾑのﾃｷｽﾄは279文字までです（411文字あります）。"_s);
        QCOMPARE(alarmCount(*dialog), 1);
        // Saving with it in the field stores nothing.
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);
        // Even the alarm accepted earlier is absent from the file: a refused text holds back the
        // whole save, not just its own alarm.
        QCOMPARE(f.fileText().find("Alarm0"), std::string::npos);

        type(*dialog, kAlarmText, QString());
        click(*dialog, kSave);
        // The line break ends the searched text, so a command cut short or lengthened in the file
        // would not match.
        QVERIFY2(f.fileText().find("Alarm0=000010C0000" + fits.toStdString() + "\n") !=
                     std::string::npos,
                 f.fileText().c_str());
    }

    void emptyTextIsRefused() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 10, kAlarmKindVoice, QStringLiteral("A"));
        addAlarm(*dialog, 20, kAlarmKindVoice, QStringLiteral("B"));
        // The message ends in two full-width spaces, which belong to the compared text.
        const QString message = QStringLiteral("ファイル/音声/コマンドを入力してください。　　");

        // Leaving an alarm with an empty text: the message, the alarm unchanged.
        type(*dialog, kAlarmText, QString());
        // The seconds are changed as well, to show that the refusal drops the whole edit: B keeps
        // 20 and does not become 99 with its old text.
        type(*dialog, kAlarmSeconds, QStringLiteral("99"));
        setNextMessageAnswer(MessageResult::Ok);
        clickAlarm(*dialog, 0);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(lastMessageRequest()->kind, static_cast<int>(MessageKind::Stop));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：10|V|A||10"_s, u"00：00：20|V|B||20"_s}));
        // The refusal does not hold the user on the row: the clicked one is selected and the edit
        // of B is given up.
        QCOMPARE(dialog->selectedAlarm(), 0);

        // Add with an empty text: the selection is gone before the message.
        type(*dialog, kAlarmText, QString());
        clearLastMessageRequest();
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kAddAlarm);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(dialog->selectedAlarm(), -1);
        QCOMPARE(alarmRows(*dialog).size(), 2);
        QCOMPARE(alarmRows(*dialog).at(0), QStringLiteral("00：00：10|V|A||10"));

        // "更新" without a selection changes no alarm but keeps the text.
        type(*dialog, kAlarmText, QStringLiteral("kept"));
        click(*dialog, kUpdateAlarm);
        QCOMPARE(alarmRows(*dialog).size(), 2);
        // Updating counts as using the text, so it goes on top of the list, ahead of "B" and "A",
        // although no row has taken it.
        QCOMPARE(comboItems(*dialog, kAlarmText).first(), QStringLiteral("kept"));
    }

    void sortFollowsRemainingAndIsStable() {
        EditorFixture f;
        auto dialog = f.open();
        // Two alarms share 60 seconds and differ only in their text, which makes their order after
        // a sort visible. 0 and 300 mark the two ends.
        addAlarm(*dialog, 60, kAlarmKindVoice, QStringLiteral("first60"));
        addAlarm(*dialog, 0, kAlarmKindVoice, QStringLiteral("zero"));
        addAlarm(*dialog, 300, kAlarmKindVoice, QStringLiteral("five"));
        addAlarm(*dialog, 60, kAlarmKindVoice, QStringLiteral("second60"));
        click(*dialog, kKindRemaining);
        click(*dialog, kSortAlarms);
        // Remaining time counts down, so the largest value comes first. Equal times keep their
        // order here too; sorting upwards and then reversing the list would put "second60" ahead
        // of "first60".
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：05：00|V|five||300"_s, u"00：01：00|V|first60||60"_s,
                              u"00：01：00|V|second60||60"_s, u"00：00：00|V|zero||0"_s}));
        // The selected alarm moves with the sort and stays the edited one.
        QCOMPARE(dialog->selectedAlarm(), 2);
        click(*dialog, kKindElapsed);
        click(*dialog, kSortAlarms);
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：00|V|zero||0"_s, u"00：01：00|V|first60||60"_s,
                              u"00：01：00|V|second60||60"_s, u"00：05：00|V|five||300"_s}));
        // The last added alarm went from row 3 to row 2 in the first sort and is in row 2 again in
        // this one. As the index alone could be a leftover, the text in the field is checked as
        // well.
        QCOMPARE(dialog->selectedAlarm(), 2);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("second60"));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditorDialogTest)
#include "EditorDialogTest.moc"
