// SPDX-License-Identifier: GPL-3.0-or-later
// The timer settings dialog acted on as a user does: set-up, the controls
// that drive one another, the alarm list's editing model, saving, deleting
// and ordering the names, and how the dialog closes.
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
#include <functional>

#include "EditorTestSupport.h"
#include "support/TestProfile.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::editorid;
using namespace tallyclock::test;

namespace {

const QString kBeep = QStringLiteral("ビープ音/.Default");

QStringList systemEntries() {
    QStringList entries;
    for (std::string_view entry : kSystemSoundEntries)
        entries << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    return entries;
}

QStringList comboItems(const TimerSettingsDialog& dialog, int id) {
    auto* combo = widget<QComboBox>(dialog, id);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void storeAlarms(SettingsStore& store, const std::string& name, std::int32_t kind,
                 std::vector<AlarmEntry> alarms, std::int32_t atTimeOfDay = 0,
                 std::int32_t time = 0) {
    test::storeTimerSetting(store, name, kind, atTimeOfDay, time, std::move(alarms));
}

}  // namespace

class EditorDialogTest : public QObject {
    Q_OBJECT

  private slots:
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
        for (int id : {kKindClock, kClockBehind, kElapsedFromStart, kRemainingFromStart, kFormatHms,
                       kAlarmKindSound, kPlayOnce})
            QVERIFY2(isChecked(*dialog, id), qPrintable(QString::number(id)));
        for (int id : {kKindElapsed, kKindRemaining, kClockAhead, kElapsedAtTime, kRemainingAtTime,
                       kFormatHours, kFormatMinutes, kFormatSeconds, kAlarmKindVoice,
                       kAlarmKindCommand, kPlayLoop, kAmPm, kElapsedPast})
            QVERIFY2(!isChecked(*dialog, id), qPrintable(QString::number(id)));
        QCOMPARE(textOf(*dialog, kClockOffset), QStringLiteral("00：00"));
        QCOMPARE(textOf(*dialog, kElapsedStart), QStringLiteral("14：05：09"));
        QCOMPARE(textOf(*dialog, kRemainingEnd), QStringLiteral("14：05：09"));
        // The alarm picker and the seconds field agree from the start.
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("14：05：09"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("50709"));
        QCOMPARE(textOf(*dialog, kDuration), QString());
        QCOMPARE(textOf(*dialog, kLoopSeconds), QString());
        QCOMPARE(comboItems(*dialog, kAlarmText), systemEntries());
        QCOMPARE(textOf(*dialog, kAlarmText), QString());
        QCOMPARE(alarmCount(*dialog), 0);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        QVERIFY(dialog->control(kChooseFile)->isVisible());
        QVERIFY(!dialog->control(kPlaceholder)->isVisible());
        QVERIFY(widget<QPushButton>(*dialog, kClose)->isDefault());

        // An alarm added at once stores the time it shows.
        type(*dialog, kAlarmText, kBeep);
        click(*dialog, kAddAlarm);
        QCOMPARE(alarmRows(*dialog),
                 QStringList{QStringLiteral("14：05：09|S|ビープ音/.Default||50709")});
    }

    void controlsHaveTheirTextsAndPlaces() {
        EditorFixture f({"Tea", "Egg"});
        auto dialog = f.open();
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
        const int baseX =
            (metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) /
                 26 +
             1) /
            2;
        const int baseY = metrics.height();
        auto rect = [&](int x, int y, int w, int h) {
            return QRect((x * baseX + 2) / 4, (y * baseY + 4) / 8, (w * baseX + 2) / 4,
                         (h * baseY + 4) / 8);
        };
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
        for (const auto& number : numberFields) {
            const QRect field = dialog->control(number.field)->geometry();
            const QRect spin = dialog->control(number.spin)->geometry();
            QCOMPARE(field.left(), number.place.left());
            QCOMPARE(spin.right(), number.place.right());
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
        QCOMPARE(list->columnWidth(1), 30);
        QCOMPARE(list->columnWidth(3), 40);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(list->showGrid());
    }

    void typingIsLimited() {
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("12345678901234567890"));
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("1234567890123456"));
        type(*dialog, kDuration, QStringLiteral("1a2345678"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("12345"));
        type(*dialog, kLoopSeconds, QStringLiteral("123456"));
        QCOMPARE(textOf(*dialog, kLoopSeconds), QStringLiteral("1234"));
        type(*dialog, kAlarmText, QString(250, u'x'));
        QCOMPARE(textOf(*dialog, kAlarmText).size(), 200);
        // A longer text set by the program (a dropped path, a loaded alarm)
        // can still be shortened, though not lengthened.
        widget<QComboBox>(*dialog, kAlarmText)->setEditText(QString(250, u'y'));
        QLineEdit* text = editOf(*dialog, kAlarmText);
        text->setFocus();
        text->end(false);
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(textOf(*dialog, kAlarmText), QString(249, u'y'));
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
            QStyleOptionButton option;
            option.initFrom(choice);
            option.text = choice->text();
            const bool radio = qobject_cast<QRadioButton*>(choice) != nullptr;
            const QRect contents = choice->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                choice);
            QVERIFY2(contents.width() >= choice->fontMetrics().horizontalAdvance(choice->text()),
                     qPrintable(choice->text()));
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
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("12345678901234"));
        QLineEdit* name = editOf(*dialog, kNameCombo);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("東京都庁"));
        QApplication::sendEvent(name, &commit);
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("12345678901234東京"));
    }

    void unitButtonConvertsTheDuration() {
        EditorFixture f;
        auto dialog = f.open();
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
        type(*dialog, kAlarmSeconds, QStringLiteral("3725"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("01：02：05"));
        widget<QTimeEdit>(*dialog, kAlarmTime)->setTime(QTime(0, 10, 0));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("600"));
        // A time the picker cannot show leaves it as it was.
        QTest::keyClick(editOf(*dialog, kAlarmSeconds), Qt::Key_End);
        typeText(editOf(*dialog, kAlarmSeconds), QStringLiteral("00"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("60000"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("16：40：00"));
        type(*dialog, kAlarmSeconds, QStringLiteral("90000"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("90000"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("02：30：00"));  // from "9000"
        // Stored as typed, shown with the picker's last time.
        click(*dialog, kAlarmKindVoice);
        type(*dialog, kAlarmText, QStringLiteral("late"));
        click(*dialog, kAddAlarm);
        QCOMPARE(alarmRows(*dialog), QStringList{QStringLiteral("02：30：00|V|late||90000")});
        // A leading zero typed stays in the field.
        type(*dialog, kAlarmSeconds, QStringLiteral("0600"));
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
        for (const Case& c : {Case{kAlarmKindVoice, "音声", false, true, false, true},
                              Case{kAlarmKindCommand, "ｺﾏﾝﾄﾞ", true, false, false, false},
                              Case{kAlarmKindSound, "ﾌｧｲﾙ", true, false, true, true}}) {
            click(*dialog, c.radio);
            QCOMPARE(textOf(*dialog, kAlarmTextCaption), QString::fromUtf8(c.caption));
            QCOMPARE(dialog->control(kChooseFile)->isVisible(), c.choose);
            QCOMPARE(dialog->control(kPlaceholder)->isVisible(), c.placeholder);
            for (int id : {kPlayOnce, kPlayLoop, kLoopSeconds, kLoopSpin})
                QCOMPARE(dialog->control(id)->isEnabled(), c.play);
            QCOMPARE(dialog->control(kTest)->isEnabled(), c.test);
        }
        // Voice and Command stop a test; Sound does not.
        click(*dialog, kPlayLoop);
        for (int stopping : {kAlarmKindVoice, kAlarmKindCommand}) {
            click(*dialog, kAlarmKindSound);
            type(*dialog, kAlarmText, QStringLiteral("ビープ音/.Default"));
            click(*dialog, kTest);
            QVERIFY(f.outputs.soundLooping());
            click(*dialog, kAlarmKindSound);
            QVERIFY(f.outputs.soundLooping());
            click(*dialog, stopping);
            QVERIFY(!f.outputs.soundPlaying());
        }
        click(*dialog, kAlarmKindVoice);
        // "{%N}" appends the placeholder.
        type(*dialog, kAlarmText, QStringLiteral("残り"));
        click(*dialog, kPlaceholder);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("残り{%N}"));
    }

    // A word in letters gets a space before the placeholder; Japanese text,
    // a space already there and an empty field do not.
    void placeholderSpacing_data() {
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
        clickAlarm(*dialog, 0);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("残り{%N}です"));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：10|V|残り{%N}です||10"_s, u"00：00：20|C|touch x||20"_s}));
    }

    void addGivesTheKindLetterAndPlayColumn() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 1, kAlarmKindSound, kBeep);
        addAlarm(*dialog, 2, kAlarmKindSound, QStringLiteral("/tmp/a.wav"), 10);
        addAlarm(*dialog, 3, kAlarmKindSound, QStringLiteral("/tmp/b.wav"));
        // 連続 with 0 seconds plays once.
        click(*dialog, kPlayLoop);
        type(*dialog, kLoopSeconds, QStringLiteral("0"));
        type(*dialog, kAlarmSeconds, QStringLiteral("4"));
        click(*dialog, kAddAlarm);
        // Voice and Command never loop, whatever the play radios show.
        click(*dialog, kAlarmKindSound);
        click(*dialog, kPlayLoop);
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
        clickAlarm(*dialog, 1);
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：15|V|A2||15"_s, u"00：00：20|C|B||20"_s}));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("B"));
        QCOMPARE(textOf(*dialog, kAlarmSeconds), QStringLiteral("20"));
        QVERIFY(isChecked(*dialog, kAlarmKindCommand));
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
        const auto paste = [&](const QString& text) {
            type(*dialog, kAlarmText, QStringLiteral("x"));
            QLineEdit* edit = editOf(*dialog, kAlarmText);
            edit->selectAll();
            QApplication::clipboard()->setText(text);
            edit->paste();
            QCOMPARE(edit->text(), text);
        };
        const QString fits = u"touch /tmp/"_s + QString(279 - 11, u'x');
        paste(fits);
        click(*dialog, kAddAlarm);
        QCOMPARE(alarmCount(*dialog), 1);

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
        QCOMPARE(f.fileText().find("Alarm0"), std::string::npos);

        type(*dialog, kAlarmText, QString());
        click(*dialog, kSave);
        QVERIFY2(f.fileText().find("Alarm0=000010C0000" + fits.toStdString() + "\n") !=
                     std::string::npos,
                 f.fileText().c_str());
    }

    void emptyTextIsRefused() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 10, kAlarmKindVoice, QStringLiteral("A"));
        addAlarm(*dialog, 20, kAlarmKindVoice, QStringLiteral("B"));
        const QString message = QStringLiteral("ファイル/音声/コマンドを入力してください。　　");

        // Leaving an alarm with an empty text: the message, the alarm unchanged.
        type(*dialog, kAlarmText, QString());
        type(*dialog, kAlarmSeconds, QStringLiteral("99"));
        setNextMessageAnswer(MessageResult::Ok);
        clickAlarm(*dialog, 0);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(lastMessageRequest()->kind, static_cast<int>(MessageKind::Stop));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：00：10|V|A||10"_s, u"00：00：20|V|B||20"_s}));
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
        QCOMPARE(comboItems(*dialog, kAlarmText).first(), QStringLiteral("kept"));
    }

    void sortFollowsRemainingAndIsStable() {
        EditorFixture f;
        auto dialog = f.open();
        addAlarm(*dialog, 60, kAlarmKindVoice, QStringLiteral("first60"));
        addAlarm(*dialog, 0, kAlarmKindVoice, QStringLiteral("zero"));
        addAlarm(*dialog, 300, kAlarmKindVoice, QStringLiteral("five"));
        addAlarm(*dialog, 60, kAlarmKindVoice, QStringLiteral("second60"));
        click(*dialog, kKindRemaining);
        click(*dialog, kSortAlarms);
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
        QCOMPARE(dialog->selectedAlarm(), 2);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("second60"));
    }

    void savingWritesTheStoredForm() {
        EditorFixture f;
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral(" Tea"));
        click(*dialog, kKindElapsed);
        click(*dialog, kElapsedAtTime);
        widget<QTimeEdit>(*dialog, kElapsedStart)->setTime(QTime(1, 2, 3));
        click(*dialog, kElapsedPast);
        click(*dialog, kFormatMinutes);
        addAlarm(*dialog, 300, kAlarmKindVoice, QStringLiteral("残り{%N}です"));
        addAlarm(*dialog, 60, kAlarmKindCommand, QStringLiteral("touch x"));
        addAlarm(*dialog, 120, kAlarmKindSound, QStringLiteral("/tmp/a.wav"), 10);
        click(*dialog, kSave);
        QCOMPARE(f.fileText(),
                 std::string("[Tea]\nType=1\nType2=1\nType3=1\nTime=3723\nFmt=2\n"
                             "Alarm0=000060C0000touch x\nAlarm1=000120W0010/tmp/a.wav\n"
                             "Alarm2=000300V0000残り{%N}です\n"));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：01：00|C|touch x||60"_s, u"00：02：00|W|/tmp/a.wav|10|120"_s,
                              u"00：05：00|V|残り{%N}です||300"_s}));
        // The name joins the list trimmed; the field keeps what was typed.
        QCOMPARE(comboItems(*dialog, kNameCombo), QStringList{u"Tea"_s});
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral(" Tea"));
        // The list of names is not written by a save.
        QCOMPARE(f.store->rawRead("Default", "Name0", "<absent>", 64), std::string("<absent>"));

        // Two alarms over three: Alarm2 goes.
        click(*dialog, kDeleteAlarm);  // the selected one, the last added
        click(*dialog, kSave);
        QCOMPARE(loadTimerSetting(*f.store, "Tea").alarms.size(), 2u);
        QVERIFY(f.fileText().find("Alarm2=") == std::string::npos);
    }

    void savedScalarsFollowTheChosenLine() {
        struct Case {
            const char* name;
            std::function<void(TimerSettingsDialog&)> act;
            const char* expected;  // Type, Type2, Type3, Time, Fmt
        };
        const std::vector<Case> cases = {
            {"remaining minutes",
             [](TimerSettingsDialog& d) {
                 click(d, kKindRemaining);
                 click(d, kDurationUnit);
                 type(d, kDuration, u"90"_s);
             },
             "2 0 0 5400 0"},
            {"remaining seconds",
             [](TimerSettingsDialog& d) {
                 click(d, kKindRemaining);
                 type(d, kDuration, u"90"_s);
                 click(d, kElapsedPast);  // another line: not looked at
             },
             "2 0 0 90 0"},
            {"remaining at a time",
             [](TimerSettingsDialog& d) {
                 click(d, kKindRemaining);
                 click(d, kRemainingAtTime);
                 widget<QTimeEdit>(d, kRemainingEnd)->setTime(QTime(23, 0, 1));
                 click(d, kFormatSeconds);
             },
             "2 1 0 82801 3"},
            {"clock without seconds",
             [](TimerSettingsDialog& d) {
                 click(d, kClockAhead);
                 click(d, kAmPm);
                 widget<QTimeEdit>(d, kClockOffset)->setTime(QTime(1, 30, 45));
                 click(d, kFormatHours);
             },
             "0 1 1 5400 1"},
            {"elapsed from start keeps the picker",
             [](TimerSettingsDialog& d) { click(d, kKindElapsed); }, "1 0 0 50709 0"},
        };
        for (const Case& c : cases) {
            EditorFixture f;
            auto dialog = f.open();
            type(*dialog, kNameCombo, QStringLiteral("T"));
            c.act(*dialog);
            click(*dialog, kSave);
            const auto read = [&](const char* key) { return f.store->rawRead("T", key, "-", 64); };
            const std::string got = read("Type") + " " + read("Type2") + " " + read("Type3") + " " +
                                    read("Time") + " " + read("Fmt");
            QVERIFY2(got == c.expected, (std::string(c.name) + ": " + got).c_str());
        }
    }

    void refusedNames() {
        struct Case {
            QString typed;
            const char* message;
        };
        for (const Case& c :
             {Case{u"default"_s, "Defaultは設定名に使用できません。　　"},
              Case{u"DEFAULT"_s, "Defaultは設定名に使用できません。　　"},
              Case{QStringLiteral(" 　 "), "設定名を入力または選択してください。　　"}}) {
            EditorFixture f;
            auto dialog = f.open();
            type(*dialog, kNameCombo, c.typed);
            clearLastMessageRequest();
            setNextMessageAnswer(MessageResult::Ok);
            click(*dialog, kSaveAndClose);
            QCOMPARE(lastMessage(), QString::fromUtf8(c.message));
            QCOMPARE(lastMessageRequest()->kind, static_cast<int>(MessageKind::Stop));
            QVERIFY(dialog->isVisible());  // a failed save does not close
            QCOMPARE(f.fileText(), std::string());
        }
    }

    // A Shift-JIS profile cannot hold an emoji: the save is refused with the
    // character and the encoding named, and nothing of it is written.
    void textTheProfileCannotHoldIsRefused() {
        const std::string sjis = "[Default]\nName0=\x82\xa8\x92\x83\n";
        for (bool inAlarm : {false, true}) {
            EditorFixture f;
            {
                QFile file(QString::fromStdString(f.path()));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(sjis.data(), static_cast<qint64>(sjis.size()));
            }
            auto dialog = f.open();
            type(*dialog, kNameCombo, inAlarm ? QStringLiteral("Tea") : QStringLiteral("お茶🍵"));
            addAlarm(*dialog, 60, kAlarmKindVoice,
                     inAlarm ? QStringLiteral("残り{%N}🍵") : QStringLiteral("残り{%N}"));
            clearLastMessageRequest();
            setNextMessageAnswer(MessageResult::Ok);
            click(*dialog, kSaveAndClose);
            QCOMPARE(lastMessage(), QString::fromUtf8("「🍵」(U+1F375) は設定ファイルの文字コード "
                                                      "Shift_JIS (CP932) で保存できません。"));
            QVERIFY(dialog->isVisible());
            QCOMPARE(f.fileText(), sjis);
        }
    }

    void optionsSectionIsNeverASetting() {
        // The options live in the section that Default's key Section names: a
        // setting of that name would overwrite them, so it is refused like
        // "Default", and deleting "Default" leaves the options in place.
        EditorFixture f({"Tea"});
        f.store->rawWrite("Default", "Section", "Opts");
        f.store->rawWrite("Opts", "Name0", "Tea");
        f.store = std::make_unique<SettingsStore>(f.path());
        auto dialog = f.open();
        type(*dialog, kNameCombo, QStringLiteral("opts"));
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);
        // The refusal names the section that holds the options.
        QCOMPARE(lastMessage(), QStringLiteral("Optsは設定名に使用できません。　　"));
        QCOMPARE(f.store->rawRead("Opts", "Type", "<absent>", 64), std::string("<absent>"));
        type(*dialog, kNameCombo, QStringLiteral("DEFAULT"));
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);
        QCOMPARE(lastMessage(), QStringLiteral("Defaultは設定名に使用できません。　　"));
        QCOMPARE(widget<QComboBox>(*dialog, kNameCombo)->count(), 1);

        for (const char* name : {"Default", "OPTS"}) {
            type(*dialog, kNameCombo, QString::fromLatin1(name));
            setNextMessageAnswer(MessageResult::Yes);
            click(*dialog, kDelete);
            QCOMPARE(f.store->rawRead("Default", "Section", "", 64), std::string("Opts"));
            QCOMPARE(f.store->rawRead("Opts", "Name0", "", 64), std::string("Tea"));
        }
    }

    void hundredNamesAreTheLimit() {
        std::vector<std::string> names;
        for (int i = 0; i < 100; ++i)
            names.push_back("N" + std::to_string(i));
        EditorFixture f(names);
        auto dialog = f.open();
        chooseName(*dialog, 5);
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("N5"));
        const std::string before = f.fileText();
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);  // an existing name is refused too
        QCOMPARE(lastMessage(), QStringLiteral("これ以上は登録できません。　　"));
        QCOMPARE(f.fileText(), before);

        // 99 names leave room for one more.
        names.pop_back();
        EditorFixture g(names);
        auto second = g.open();
        type(*second, kNameCombo, QStringLiteral("Last"));
        click(*second, kSave);
        QCOMPARE(widget<QComboBox>(*second, kNameCombo)->count(), 100);
    }

    void choosingANameLoadsIt() {
        EditorFixture f({"Tea", "Egg"});
        storeAlarms(*f.store, "Tea", Remaining,
                    {{300, 'W', 10, "/tmp/a.wav"},
                     {60, 'V', 0, "{%N}"},
                     {0, 'C', 0, "run"},
                     {0, 'S', 0, "ビープ音/.Default"}},
                    0, 600);
        storeAlarms(*f.store, "Egg", Elapsed, {}, 1, 3723);
        auto dialog = f.open();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Typing a name and leaving the field loads nothing.
        type(*dialog, kNameCombo, QStringLiteral("Tea"));
        QTest::keyClick(dialog->control(kNameCombo), Qt::Key_Tab);
        QVERIFY(!dialog->control(kNameCombo)->hasFocus());
        QVERIFY(isChecked(*dialog, kKindClock));
        QCOMPARE(alarmCount(*dialog), 0);

        click(*dialog, kDurationUnit);  // "分" before the load
        chooseName(*dialog, 0);
        QVERIFY(isChecked(*dialog, kKindRemaining));
        QVERIFY(isChecked(*dialog, kRemainingFromStart));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("600"));
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("秒"));
        QCOMPARE(textOf(*dialog, kElapsedStart), QStringLiteral("14：05：00"));
        QCOMPARE(alarmRows(*dialog),
                 (QStringList{u"00：05：00|W|/tmp/a.wav|10|300"_s, u"00：01：00|V|{%N}||60"_s,
                              u"00：00：00|C|run||0"_s, u"00：00：00|S|ビープ音/.Default||0"_s}));
        // The first alarm is selected and shown.
        QCOMPARE(dialog->selectedAlarm(), 0);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/tmp/a.wav"));
        QCOMPARE(textOf(*dialog, kAlarmTime), QStringLiteral("00：05：00"));
        QVERIFY(isChecked(*dialog, kPlayLoop));
        QCOMPARE(textOf(*dialog, kLoopSeconds), QStringLiteral("10"));
        QCOMPARE(comboItems(*dialog, kAlarmText),
                 QStringList({u"/tmp/a.wav"_s, u"{%N}"_s, u"run"_s}) + systemEntries());

        // Without alarms the editing controls keep what they showed.
        chooseName(*dialog, 1);
        QVERIFY(isChecked(*dialog, kKindElapsed));
        QVERIFY(isChecked(*dialog, kElapsedAtTime));
        QCOMPARE(textOf(*dialog, kElapsedStart), QStringLiteral("01：02：03"));
        QCOMPARE(textOf(*dialog, kClockOffset), QStringLiteral("01：02"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("0"));
        QCOMPARE(alarmCount(*dialog), 0);
        QCOMPARE(dialog->selectedAlarm(), -1);
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/tmp/a.wav"));
        QCOMPARE(comboItems(*dialog, kAlarmText), systemEntries());
    }

    void deletingNames() {
        EditorFixture f({"A", "B", "C"});
        storeAlarms(*f.store, "B", Elapsed, {{5, 'V', 0, "b"}});
        storeAlarms(*f.store, "C", Remaining, {{5, 'V', 0, "c"}});
        auto dialog = f.open();

        // "No" deletes nothing.
        chooseName(*dialog, 2);
        setNextMessageAnswer(MessageResult::No);
        click(*dialog, kDelete);
        QCOMPARE(lastMessage(), QStringLiteral("この設定を削除しますか？　　"));
        QCOMPARE(lastMessageRequest()->kind, static_cast<int>(MessageKind::YesNo));
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QVERIFY(f.fileText().find("[C]") != std::string::npos);

        // The last name: the one before it is selected and loaded.
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        QVERIFY(f.fileText().find("[C]") == std::string::npos);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("B"));
        QVERIFY(isChecked(*dialog, kKindElapsed));
        QCOMPARE(alarmRows(*dialog), QStringList{u"00：00：05|V|b||5"_s});

        // The first name: the next moves into its place.
        chooseName(*dialog, 0);
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        QCOMPARE(comboItems(*dialog, kNameCombo), QStringList{u"B"_s});
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("B"));

        // The only name: an empty field and the defaults.
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        QCOMPARE(widget<QComboBox>(*dialog, kNameCombo)->count(), 0);
        QCOMPARE(textOf(*dialog, kNameCombo), QString());
        QVERIFY(isChecked(*dialog, kKindClock));
        QCOMPARE(alarmCount(*dialog), 0);

        // An empty name asks nothing.
        clearLastMessageRequest();
        click(*dialog, kDelete);
        QVERIFY(!lastMessageRequest());

        // The stored list still holds the deleted names until "閉じる".
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"A", "B", "C"}));
        click(*dialog, kClose);
        QCOMPARE(readSettingNames(*f.store), std::vector<std::string>{});
        QCOMPARE(f.listItems(0), QStringList{u"---"_s});
    }

    void movingNames() {
        EditorFixture f({"A", "B", "C"});
        auto dialog = f.open();
        click(*dialog, kMoveUp);  // nothing chosen: nothing moves
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        chooseName(*dialog, 0);
        click(*dialog, kMoveUp);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        click(*dialog, kMoveDown);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("A"));
        chooseName(*dialog, 2);
        click(*dialog, kMoveDown);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        click(*dialog, kMoveUp);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    }

    void closeBoxKeepsTheStoredNames() {
        EditorFixture f({"A", "B"});
        auto dialog = f.open();
        chooseName(*dialog, 0);
        click(*dialog, kMoveDown);
        type(*dialog, kNameCombo, QStringLiteral("New"));
        click(*dialog, kSave);
        const std::string names = f.store->rawRead("Default", "Name0", "", 64) + "," +
                                  f.store->rawRead("Default", "Name1", "", 64) + "," +
                                  f.store->rawRead("Default", "Name2", "<absent>", 64);
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.store->rawRead("Default", "Name0", "", 64) + "," +
                     f.store->rawRead("Default", "Name1", "", 64) + "," +
                     f.store->rawRead("Default", "Name2", "<absent>", 64),
                 names);
        QCOMPARE(names, std::string("A,B,<absent>"));
        QCOMPARE(f.listItems(0), (QStringList{u"---"_s, u"A"_s, u"B"_s}));
        // The save itself stays.
        QVERIFY(f.fileText().find("[New]") != std::string::npos);
    }

    void escapeCancelsAndEnterCloses() {
        // Escape ends it as the close box does: the list of names stays as stored.
        {
            EditorFixture g({"A"});
            auto first = g.open();
            first->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(first.get()));
            type(*first, kNameCombo, QStringLiteral("B"));
            click(*first, kSave);
            editOf(*first, kDuration)->setFocus();
            QTest::keyClick(editOf(*first, kDuration), Qt::Key_Escape);
            QVERIFY(!first->isVisible());
            QCOMPARE(readSettingNames(*g.store), (std::vector<std::string>{"A"}));
        }
        EditorFixture f({"A"});
        auto dialog = f.open();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Enter on a focused push button presses that button.
        chooseName(*dialog, 0);
        dialog->control(kDurationUnit)->setFocus();
        QTest::keyClick(dialog->control(kDurationUnit), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("分"));
        // Elsewhere Enter presses "閉じる", which writes the list of names.
        type(*dialog, kNameCombo, QStringLiteral("B"));
        click(*dialog, kSave);
        editOf(*dialog, kDuration)->setFocus();
        QTest::keyClick(editOf(*dialog, kDuration), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"A", "B"}));

        // In the editable lists too, Enter presses "閉じる" and loads nothing.
        for (int id : {kNameCombo, kAlarmText}) {
            EditorFixture g({"A"});
            storeAlarms(*g.store, "A", Remaining, {});
            auto second = g.open();
            second->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(second.get()));
            type(*second, id, QStringLiteral("A"));
            QTest::keyClick(second->control(id), Qt::Key_Return);
            QVERIFY(!second->isVisible());
            QVERIFY(isChecked(*second, kKindClock));
        }
    }

    // A form that differs from what is stored is not dropped without a word:
    // the close button, the close box and Escape ask, Yes saves as 更新 does,
    // No drops the change, Cancel keeps the dialog open.
    void closingAChangedFormAsks_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::string>("storedTime");
        QTest::addColumn<bool>("open");
        for (const QString& route : {u"button"_s, u"close box"_s, u"escape"_s}) {
            QTest::addRow("%s, yes", qPrintable(route))
                << route << int(MessageResult::Yes) << std::string("250") << false;
            QTest::addRow("%s, no", qPrintable(route))
                << route << int(MessageResult::No) << std::string("240") << false;
            QTest::addRow("%s, cancel", qPrintable(route))
                << route << int(MessageResult::Cancel) << std::string("240") << true;
        }
    }

    void closingAChangedFormAsks() {
        QFETCH(QString, route);
        QFETCH(int, answer);
        QFETCH(std::string, storedTime);
        QFETCH(bool, open);
        EditorFixture f({"Egg"});
        storeAlarms(*f.store, "Egg", Remaining, {{30, 'V', 0, "egg"}}, 0, 240);
        auto dialog = f.open();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        chooseName(*dialog, 0);
        QVERIFY(!dialog->formChanged());
        type(*dialog, kDuration, QStringLiteral("250"));
        QVERIFY(dialog->formChanged());
        setNextMessageAnswer(static_cast<MessageResult>(answer));
        if (route == u"button"_s)
            click(*dialog, kClose);
        else if (route == u"close box"_s)
            dialog->close();
        else
            QTest::keyClick(editOf(*dialog, kDuration), Qt::Key_Escape);
        const auto asked = lastMessageRequest();
        QVERIFY(asked);
        QCOMPARE(asked->text, QStringLiteral("変更を保存しますか？"));
        QCOMPARE(asked->kind, int(MessageKind::YesNoCancel));
        QCOMPARE(dialog->isVisible(), open);
        QCOMPARE(f.store->rawRead("Egg", "Time", "", 64), storedTime);
    }

    // The case users met: an alarm put into the list with its own 更新 is
    // part of the form; an unchanged form closes without a question.
    void alarmListChangesCountAndUnchangedFormsCloseQuietly() {
        EditorFixture f({"Egg"});
        storeAlarms(*f.store, "Egg", Remaining, {{30, 'V', 0, "egg"}}, 0, 240);
        {
            auto dialog = f.open();
            chooseName(*dialog, 0);
            clickAlarm(*dialog, 0);
            type(*dialog, kAlarmText, QStringLiteral("egg is done"));
            click(*dialog, kUpdateAlarm);
            QVERIFY(dialog->formChanged());
            setNextMessageAnswer(MessageResult::Yes);
            click(*dialog, kClose);
            QVERIFY(!dialog->isVisible());
            QVERIFY(f.fileText().find("egg is done") != std::string::npos);
        }
        clearLastMessageRequest();
        {
            auto dialog = f.open();
            chooseName(*dialog, 0);
            // Typing a name picks nothing and changes nothing stored.
            type(*dialog, kNameCombo, QStringLiteral("Ham"));
            click(*dialog, kClose);
            QVERIFY(!dialog->isVisible());
            QVERIFY(!lastMessageRequest());
        }
    }

    // Opened on a running row, the editor says it can only be looked at, and
    // closing asks nothing, whatever was touched.
    void runningRowsSettingIsShownToLookAt() {
        EditorFixture f({"Egg"});
        storeAlarms(*f.store, "Egg", Remaining, {}, 0, 240);
        f.lists[0]->setCurrentIndex(1);
        {
            auto dialog = f.open(0);
            QVERIFY(!dialog->viewOnly());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("タイマー設定"));
        }
        f.lists[0]->setEnabled(false);
        auto dialog = f.open(0);
        QVERIFY(dialog->viewOnly());
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("タイマー設定 － 実行中の設定は見るだけで変更できません"));
        type(*dialog, kDuration, QStringLiteral("250"));
        click(*dialog, kClose);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!lastMessageRequest());
        QCOMPARE(f.store->rawRead("Egg", "Time", "", 64), std::string("240"));
    }

    void closeRefillsThePanelLists() {
        EditorFixture f({"Tea", "Egg", "Ham"});
        f.lists[0]->setCurrentIndex(1);  // Tea
        f.lists[1]->setCurrentIndex(2);  // Egg, to be deleted
        f.lists[2]->setCurrentIndex(3);  // Ham, on a running row
        f.lists[2]->setEnabled(false);
        auto dialog = f.open();
        chooseName(*dialog, 1);
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        type(*dialog, kNameCombo, QStringLiteral(" tea2 "));
        click(*dialog, kSave);
        click(*dialog, kClose);
        QVERIFY(!dialog->isVisible());
        for (int row = 0; row < 3; ++row)
            QCOMPARE(f.listItems(row), (QStringList{u"---"_s, u"Tea"_s, u"Ham"_s, u"tea2"_s}));
        QCOMPARE(f.lists[0]->currentText(), QStringLiteral("Tea"));
        QCOMPARE(f.lists[1]->currentText(), QStringLiteral("---"));
        QCOMPARE(f.lists[2]->currentText(), QStringLiteral("Ham"));
        QVERIFY(!f.lists[2]->isEnabled());
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"Tea", "Ham", "tea2"}));
        QCOMPARE(f.store->rawRead("Default", "Name3", "<absent>", 64), std::string("<absent>"));
    }

    void rowModeShowsOnlyTheRowsSetting() {
        EditorFixture f({"Tea", "Egg"});
        storeAlarms(*f.store, "Egg", Remaining, {{30, 'V', 0, "egg"}}, 0, 240);
        f.lists[1]->setCurrentIndex(2);
        {
            auto dialog = f.open(1);
            QVERIFY(!dialog->control(kNameCombo)->isVisible());
            QVERIFY(dialog->control(kRowName)->isVisible());
            QCOMPARE(comboItems(*dialog, kRowName), QStringList{u"Egg"_s});
            QCOMPARE(textOf(*dialog, kRowName), QStringLiteral("Egg"));
            QVERIFY(!dialog->control(kDelete)->isEnabled());
            for (int id :
                 {kSave, kSaveAndClose, kAddAlarm, kRevertAlarm, kDeleteAlarm, kUpdateAlarm})
                QVERIFY(dialog->control(id)->isEnabled());
            QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("240"));
            QCOMPARE(alarmRows(*dialog), QStringList{u"00：00：30|V|egg||30"_s});
            // Moving does nothing; saving closes without the names or the panel.
            click(*dialog, kMoveUp);
            type(*dialog, kDuration, QStringLiteral("250"));
            click(*dialog, kSaveAndClose);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(f.store->rawRead("Egg", "Time", "", 64), std::string("250"));
            QCOMPARE(f.listItems(0), (QStringList{u"---"_s, u"Tea"_s, u"Egg"_s}));
            QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"Tea", "Egg"}));
        }
        {
            // A running row: nothing can be stored, the rest stays usable.
            f.lists[1]->setEnabled(false);
            auto dialog = f.open(1);
            for (int id : {kSave, kSaveAndClose, kAddAlarm, kRevertAlarm, kDeleteAlarm,
                           kUpdateAlarm, kDelete})
                QVERIFY2(!dialog->control(id)->isEnabled(), qPrintable(QString::number(id)));
            for (int id : {kClose, kSortAlarms, kDurationUnit, kTest, kKindClock})
                QVERIFY(dialog->control(id)->isEnabled());
            click(*dialog, kClose);
            QVERIFY(!dialog->isVisible());
        }
        {
            // A row showing "---": the defaults and no alarms; the kind radios
            // stay unchecked.
            auto dialog = f.open(0);
            QCOMPARE(textOf(*dialog, kRowName), QStringLiteral("---"));
            QVERIFY(isChecked(*dialog, kKindClock));
            QCOMPARE(alarmCount(*dialog), 0);
            QVERIFY(!isChecked(*dialog, kAlarmKindSound));
            QVERIFY(!isChecked(*dialog, kPlayOnce));
            // "---" is no setting: saving it is refused and nothing is written.
            const std::string before = f.fileText();
            for (int saving : {kSave, kSaveAndClose}) {
                setNextMessageAnswer(MessageResult::Ok);
                click(*dialog, saving);
                QCOMPARE(lastMessage(), QStringLiteral("設定名を入力または選択してください。　　"));
                QVERIFY(dialog->isVisible());
            }
            QCOMPARE(f.fileText(), before);
        }
    }
};

QTEST_MAIN(EditorDialogTest)
#include "EditorDialogTest.moc"
