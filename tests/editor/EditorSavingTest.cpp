// SPDX-License-Identifier: GPL-3.0-or-later
// The timer settings dialog acted on as a user does: saving, deleting and
// ordering the names, and how the dialog closes.
#include <QApplication>
#include <functional>

#include "EditorTestSupport.h"
#include "support/TestProfile.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::editorid;
using namespace tallyclock::test;

namespace {

// Passes on to test::storeTimerSetting with the alarms moved ahead of the times, so that a test
// which cares only about alarms can leave atTimeOfDay and time at 0. The list is taken by value
// and moved along.
void storeAlarms(SettingsStore& store, const std::string& name, std::int32_t kind,
                 std::vector<AlarmEntry> alarms, std::int32_t atTimeOfDay = 0,
                 std::int32_t time = 0) {
    test::storeTimerSetting(store, name, kind, atTimeOfDay, time, std::move(alarms));
}

}  // namespace

// Each test drives a dialog through its controls and then compares three places: the settings
// file, the dialog's own lists and the panel's lists. Two kinds of writing are kept apart
// throughout. A save writes the section of one setting at once, while the list of names in the
// Default section is written when the dialog is closed with its button. Expected message boxes
// need their answer set before the click that raises them.
class EditorSavingTest : public QObject {
    Q_OBJECT

  private slots:
    // The prepared answer and the last request outlive a fixture. Clearing them before each test
    // keeps a check for "no message" from seeing one raised earlier.
    void init() {
        setNextMessageAnswer(MessageResult::None);
        clearLastMessageRequest();
    }

    void savingWritesTheStoredForm() {
        EditorFixture f;
        auto dialog = f.open();
        // The leading space is there on purpose: the section and the list entry must come out
        // trimmed.
        type(*dialog, kNameCombo, QStringLiteral(" Tea"));
        click(*dialog, kKindElapsed);
        click(*dialog, kElapsedAtTime);
        widget<QTimeEdit>(*dialog, kElapsedStart)->setTime(QTime(1, 2, 3));
        click(*dialog, kElapsedPast);
        click(*dialog, kFormatMinutes);
        // Added in the order 300, 60, 120, while the file and the list are expected in ascending
        // time, the order in which an elapsed time reaches them.
        addAlarm(*dialog, 300, kAlarmKindVoice, QStringLiteral("残り{%N}です"));
        addAlarm(*dialog, 60, kAlarmKindCommand, QStringLiteral("touch x"));
        addAlarm(*dialog, 120, kAlarmKindSound, QStringLiteral("/tmp/a.wav"), 10);
        click(*dialog, kSave);
        // Type2 is 1 for the "at a time" line, Type3 for "past", and Time is 1:02:03 as 3600 + 120
        // + 3 = 3723. An alarm packs six digits of seconds, the kind letter, four digits of loop
        // seconds and the text: "000120W0010/tmp/a.wav" is a sound file at 120 seconds looped for
        // 10.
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
        // Two alarms are left and take the numbers 0 and 1. The save must also remove the old
        // Alarm2, or loading would bring the deleted alarm's slot back as a third one.
        click(*dialog, kSave);
        QCOMPARE(loadTimerSetting(*f.store, "Tea").alarms.size(), 2u);
        QVERIFY(f.fileText().find("Alarm2=") == std::string::npos);
    }

    void savedScalarsFollowTheChosenLine() {
        struct Case {
            const char* name;
            // Works the controls on a fresh dialog, whose other settings are still at their
            // opening values.
            std::function<void(TimerSettingsDialog&)> act;
            const char* expected;  // Type, Type2, Type3, Time, Fmt
        };
        // The expected strings hold the five stored values in a fixed order. Minutes are
        // multiplied, 90 * 60 = 5400; 23:00:01 is 82801; a clock offset of 1:30:45 loses its 45
        // seconds and gives 5400. The last case stores 50709, which is 14:05:09: a picker never
        // loaded or touched still holds the opening time with its seconds.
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
                 // Sets a box that belongs to the elapsed line; Type3 must stay 0 for a remaining
                 // time.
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
            // A fresh fixture per case, so that no value saved by an earlier case can stand in for
            // one that was not written.
            EditorFixture f;
            auto dialog = f.open();
            type(*dialog, kNameCombo, QStringLiteral("T"));
            c.act(*dialog);
            click(*dialog, kSave);
            // A missing key reads as "-", which matches none of the expected strings.
            const auto read = [&](const char* key) { return f.store->rawRead("T", key, "-", 64); };
            const std::string got = read("Type") + " " + read("Type2") + " " + read("Type3") + " " +
                                    read("Time") + " " + read("Fmt");
            // The case's name goes into the message, since the failing line is the same for all
            // cases of the loop.
            QVERIFY2(got == c.expected, (std::string(c.name) + ": " + got).c_str());
        }
    }

    void refusedNames() {
        struct Case {
            QString typed;
            const char* message;
        };
        // The first two cases show that the reserved name is matched without regard to case. The
        // third mixes ASCII spaces with an ideographic one and must count as an empty name. The
        // wide spaces at the end of the messages are part of the compared text.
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
            // The message is of the Stop kind, which sets a refusal apart from the questions asked
            // elsewhere.
            QCOMPARE(lastMessageRequest()->kind, static_cast<int>(MessageKind::Stop));
            QVERIFY(dialog->isVisible());  // a failed save does not close
            // The settings file stays empty: a refused name must not leave a partial section
            // behind.
            QCOMPARE(f.fileText(), std::string());
        }
    }

    // A Shift-JIS profile cannot hold an emoji: the save is refused with the
    // character and the encoding named, and nothing of it is written.
    void textTheProfileCannotHoldIsRefused() {
        // The name is written as raw bytes, since a source file in UTF-8 could not hold them as
        // text. They are not valid UTF-8, so the profile cannot be mistaken for it.
        const std::string sjis = "[Default]\nName0=\x82\xa8\x92\x83\n";
        for (bool inAlarm : {false, true}) {
            EditorFixture f;
            {
                // The block closes the file, and so flushes it, before the dialog is opened.
                QFile file(QString::fromStdString(f.path()));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(sjis.data(), static_cast<qint64>(sjis.size()));
            }
            auto dialog = f.open();
            // The emoji is put once into the name and once into an alarm text. In either run the
            // other text could be stored, which tests that the save is given up as a whole.
            type(*dialog, kNameCombo, inAlarm ? QStringLiteral("Tea") : QStringLiteral("お茶🍵"));
            addAlarm(*dialog, 60, kAlarmKindVoice,
                     inAlarm ? QStringLiteral("残り{%N}🍵") : QStringLiteral("残り{%N}"));
            clearLastMessageRequest();
            setNextMessageAnswer(MessageResult::Ok);
            click(*dialog, kSaveAndClose);
            QCOMPARE(lastMessage(), QString::fromUtf8("「🍵」(U+1F375) は設定ファイルの文字コード "
                                                      "Shift_JIS (CP932) で保存できません。"));
            QVERIFY(dialog->isVisible());
            // Compared byte for byte, so this also catches a file that was converted to another
            // encoding.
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
        // Opens a new store on the same file, this time with the Section key already present. It
        // has to happen before f.open(), so that the dialog works with the replacement.
        f.store = std::make_unique<SettingsStore>(f.path());
        auto dialog = f.open();
        // Typed in lower case, while the message below shows "Opts" as it is stored: the
        // comparison ignores case and the text comes from the file.
        type(*dialog, kNameCombo, QStringLiteral("opts"));
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);
        // The refusal names the section that holds the options.
        QCOMPARE(lastMessage(), QStringLiteral("Optsは設定名に使用できません。　　"));
        // Type is one of the keys a saved setting writes, so its absence shows that nothing was
        // added to the options.
        QCOMPARE(f.store->rawRead("Opts", "Type", "<absent>", 64), std::string("<absent>"));
        // "Default" stays refused even though the options now live elsewhere.
        type(*dialog, kNameCombo, QStringLiteral("DEFAULT"));
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);
        QCOMPARE(lastMessage(), QStringLiteral("Defaultは設定名に使用できません。　　"));
        // Neither refused name was added to the list; "Tea" is still the only entry.
        QCOMPARE(widget<QComboBox>(*dialog, kNameCombo)->count(), 1);

        for (const char* name : {"Default", "OPTS"}) {
            type(*dialog, kNameCombo, QString::fromLatin1(name));
            // Yes is prepared so that a deletion, if it were carried out, would not be held up by
            // the question.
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
        // The names count from N0, so index 5 is "N5".
        chooseName(*dialog, 5);
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("N5"));
        // Taken after the name was loaded and before the save, so that any difference found later
        // comes from the save.
        const std::string before = f.fileText();
        setNextMessageAnswer(MessageResult::Ok);
        click(*dialog, kSave);  // an existing name is refused too
        QCOMPARE(lastMessage(), QStringLiteral("これ以上は登録できません。　　"));
        QCOMPARE(f.fileText(), before);

        // 99 names leave room for one more.
        names.pop_back();
        // A second fixture with N0 to N98; the save of "Last" fills the hundredth place without a
        // message.
        EditorFixture g(names);
        auto second = g.open();
        type(*second, kNameCombo, QStringLiteral("Last"));
        click(*second, kSave);
        QCOMPARE(widget<QComboBox>(*second, kNameCombo)->count(), 100);
    }

    void choosingANameLoadsIt() {
        EditorFixture f({"Tea", "Egg"});
        // Two alarms share the time 0, and the loaded list must keep them as stored, command
        // first. The kinds cover all four letters.
        storeAlarms(*f.store, "Tea", Remaining,
                    {{300, 'W', 10, "/tmp/a.wav"},
                     {60, 'V', 0, "{%N}"},
                     {0, 'C', 0, "run"},
                     {0, 'S', 0, "ビープ音/.Default"}},
                    0, 600);
        storeAlarms(*f.store, "Egg", Elapsed, {}, 1, 3723);
        auto dialog = f.open();
        // Keyboard focus moves only in an active window, and the Tab press below depends on that.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Typing a name and leaving the field loads nothing.
        type(*dialog, kNameCombo, QStringLiteral("Tea"));
        // Leaves the field as a user would, which finishes the editing. The clock radio and the
        // empty alarm list afterwards show that the matching name was not loaded.
        QTest::keyClick(dialog->control(kNameCombo), Qt::Key_Tab);
        QVERIFY(!dialog->control(kNameCombo)->hasFocus());
        QVERIFY(isChecked(*dialog, kKindClock));
        QCOMPARE(alarmCount(*dialog), 0);

        click(*dialog, kDurationUnit);  // "分" before the load
        chooseName(*dialog, 0);
        QVERIFY(isChecked(*dialog, kKindRemaining));
        QVERIFY(isChecked(*dialog, kRemainingFromStart));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("600"));
        // The unit returns to seconds on loading, so the stored 600 is shown as it is and not as
        // 600 minutes.
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("秒"));
        // Not part of this setting's line: the elapsed start is set to the current minute, 14:05
        // without its 9 seconds.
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
        // The drop-down offers the texts of the setting's own alarms first and the system entries
        // after them. The beep alarm is not repeated among the former, as it is already a system
        // entry.
        QCOMPARE(comboItems(*dialog, kAlarmText),
                 QStringList({u"/tmp/a.wav"_s, u"{%N}"_s, u"run"_s}) + systemEntries());

        // Without alarms the editing controls keep what they showed.
        chooseName(*dialog, 1);
        QVERIFY(isChecked(*dialog, kKindElapsed));
        QVERIFY(isChecked(*dialog, kElapsedAtTime));
        QCOMPARE(textOf(*dialog, kElapsedStart), QStringLiteral("01：02：03"));
        // The clock offset follows the stored time too, although the kind is Elapsed: 3723 seconds
        // are 1:02:03, shown without seconds.
        QCOMPARE(textOf(*dialog, kClockOffset), QStringLiteral("01：02"));
        QCOMPARE(textOf(*dialog, kDuration), QStringLiteral("0"));
        QCOMPARE(alarmCount(*dialog), 0);
        QCOMPARE(dialog->selectedAlarm(), -1);
        // The field keeps its text while its drop-down is rebuilt; "/tmp/a.wav" is no longer
        // offered there.
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/tmp/a.wav"));
        QCOMPARE(comboItems(*dialog, kAlarmText), systemEntries());
    }

    void deletingNames() {
        EditorFixture f({"A", "B", "C"});
        // "A" is given no section of its own, so the list also holds a name without a stored
        // setting.
        storeAlarms(*f.store, "B", Elapsed, {{5, 'V', 0, "b"}});
        storeAlarms(*f.store, "C", Remaining, {{5, 'V', 0, "c"}});
        auto dialog = f.open();

        // "No" deletes nothing.
        chooseName(*dialog, 2);
        // The same click is repeated further down with Yes, so the two answers are tested on an
        // unchanged dialog.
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
        // "C" was at index 2, the end of the list, so the selection steps back to index 1. The
        // kind and the alarm checked next prove that "B" was loaded and not just named.
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("B"));
        QVERIFY(isChecked(*dialog, kKindElapsed));
        QCOMPARE(alarmRows(*dialog), QStringList{u"00：00：05|V|b||5"_s});

        // The first name: the next moves into its place.
        chooseName(*dialog, 0);
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        // Here the index stays 0 and the name at that place changes from "A" to "B".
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
        // No answer is prepared, because no question may come up.
        click(*dialog, kDelete);
        QVERIFY(!lastMessageRequest());

        // The stored list still holds the deleted names until "閉じる".
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"A", "B", "C"}));
        // The button writes the shortened list: all three names leave the Default section and the
        // panel lists shrink to "---". Until then only the sections were gone.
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
        // "A" is at the top already, so moving it up must change nothing and must not wrap round
        // to the end.
        click(*dialog, kMoveUp);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        click(*dialog, kMoveDown);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        // The moved name stays the current one, so pressing again would carry on with the same
        // entry.
        QCOMPARE(textOf(*dialog, kNameCombo), QStringLiteral("A"));
        chooseName(*dialog, 2);
        // The same rule at the other end: "C" is last and stays there.
        click(*dialog, kMoveDown);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        click(*dialog, kMoveUp);
        QCOMPARE(comboItems(*dialog, kNameCombo), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    }

    // Makes three changes to the dialog's list, a move, a new name and a save, and then closes
    // without the button. The list in the file must look as if none of them had happened, although
    // the saved section remains.
    void closeBoxKeepsTheStoredNames() {
        EditorFixture f({"A", "B"});
        auto dialog = f.open();
        chooseName(*dialog, 0);
        click(*dialog, kMoveDown);
        type(*dialog, kNameCombo, QStringLiteral("New"));
        click(*dialog, kSave);
        // Joins the stored names into one string before closing, to be compared with the same
        // reading afterwards.
        const std::string names = f.store->rawRead("Default", "Name0", "", 64) + "," +
                                  f.store->rawRead("Default", "Name1", "", 64) + "," +
                                  f.store->rawRead("Default", "Name2", "<absent>", 64);
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.store->rawRead("Default", "Name0", "", 64) + "," +
                     f.store->rawRead("Default", "Name1", "", 64) + "," +
                     f.store->rawRead("Default", "Name2", "<absent>", 64),
                 names);
        // Spells the list out as well, since an equal before and after would not notice that the
        // move or the save had already written it.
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
            // Saving "B" before Escape leaves the form without unsaved changes, while the list of
            // names in the dialog already differs from the stored one.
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
        // The button needs the focus before the key is sent, for the press to go to it and not to
        // the button that closes the dialog.
        dialog->control(kDurationUnit)->setFocus();
        QTest::keyClick(dialog->control(kDurationUnit), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(textOf(*dialog, kDurationUnit), QStringLiteral("分"));
        // Elsewhere Enter presses "閉じる", which writes the list of names.
        type(*dialog, kNameCombo, QStringLiteral("B"));
        click(*dialog, kSave);
        // A line edit does not use up the Return key, so the key reaches the dialog and triggers
        // its closing button.
        editOf(*dialog, kDuration)->setFocus();
        QTest::keyClick(editOf(*dialog, kDuration), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"A", "B"}));

        // In the editable lists too, Enter presses "閉じる" and loads nothing.
        for (int id : {kNameCombo, kAlarmText}) {
            EditorFixture g({"A"});
            // The stored kind is Remaining while a new dialog shows Clock. If Enter loaded "A",
            // the last check of the loop would find the clock radio unchecked.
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
        // The columns hold what is done and what must follow: the way of closing, the answer, the
        // stored time afterwards and whether the dialog is still open.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::string>("storedTime");
        QTest::addColumn<bool>("open");
        // Three routes with three answers each make nine rows. The stored time starts at 240 and
        // the form is changed to 250, so 250 can only appear after Yes.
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
        // Waits until the window is really shown, since the test sends a key to it and asks about
        // its visibility.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        chooseName(*dialog, 0);
        // Loading a name must not count as a change. Without this check, a question raised by the
        // load itself would look like a pass.
        QVERIFY(!dialog->formChanged());
        type(*dialog, kDuration, QStringLiteral("250"));
        QVERIFY(dialog->formChanged());
        // The answer has to be in place before the dialog is closed, because the question is asked
        // during that call.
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
        // Cancel is the one answer that leaves the dialog open; the stored time is then still 240,
        // and the edit has not been saved.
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
            // Selects the alarm and brings it into the editing controls, so that the update below
            // replaces this entry.
            clickAlarm(*dialog, 0);
            type(*dialog, kAlarmText, QStringLiteral("egg is done"));
            // This changes the list in the dialog only. The file gets the new text when the
            // closing question is answered with Yes.
            click(*dialog, kUpdateAlarm);
            QVERIFY(dialog->formChanged());
            setNextMessageAnswer(MessageResult::Yes);
            click(*dialog, kClose);
            QVERIFY(!dialog->isVisible());
            QVERIFY(f.fileText().find("egg is done") != std::string::npos);
        }
        // Drops the request of the first dialog; the check for no message at the end must speak
        // for the second one alone.
        clearLastMessageRequest();
        {
            auto dialog = f.open();
            chooseName(*dialog, 0);
            // Typing a name picks nothing and changes nothing stored.
            type(*dialog, kNameCombo, QStringLiteral("Ham"));
            // Neither the load nor the typed "Ham" counts as a change to the setting, so no answer
            // is prepared.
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
        // Index 1 is "Egg", after the "---" entry. The first dialog shows that a row which is not
        // running can be edited.
        f.lists[0]->setCurrentIndex(1);
        {
            auto dialog = f.open(0);
            QVERIFY(!dialog->viewOnly());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("タイマー設定"));
        }
        // A disabled panel list is the sign of a running row; the dialog is opened again because
        // it was opened for editing before.
        f.lists[0]->setEnabled(false);
        auto dialog = f.open(0);
        QVERIFY(dialog->viewOnly());
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("タイマー設定 － 実行中の設定は見るだけで変更できません"));
        // The controls still accept input in this mode. The change must neither raise a question
        // nor reach the file, where the time stays 240.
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
        // Disabled only after its entry was chosen. The list must be refilled on closing even so,
        // and stay disabled.
        f.lists[2]->setEnabled(false);
        auto dialog = f.open();
        // The dialog's own list has no "---", so index 1 is "Egg" here, while it is index 2 in the
        // panel.
        chooseName(*dialog, 1);
        setNextMessageAnswer(MessageResult::Yes);
        click(*dialog, kDelete);
        // Trimmed to "tea2", which joins as a new name after "Ham" and does not replace "Tea".
        type(*dialog, kNameCombo, QStringLiteral(" tea2 "));
        click(*dialog, kSave);
        click(*dialog, kClose);
        QVERIFY(!dialog->isVisible());
        for (int row = 0; row < 3; ++row)
            QCOMPARE(f.listItems(row), (QStringList{u"---"_s, u"Tea"_s, u"Ham"_s, u"tea2"_s}));
        // Selections are kept by name and not by position. "Tea" stays, the deleted "Egg" falls
        // back to "---", and "Ham" stays chosen although its index drops from 3 to 2.
        QCOMPARE(f.lists[0]->currentText(), QStringLiteral("Tea"));
        QCOMPARE(f.lists[1]->currentText(), QStringLiteral("---"));
        QCOMPARE(f.lists[2]->currentText(), QStringLiteral("Ham"));
        QVERIFY(!f.lists[2]->isEnabled());
        QCOMPARE(readSettingNames(*f.store), (std::vector<std::string>{"Tea", "Ham", "tea2"}));
        // Three names use Name0 to Name2, so nothing may follow them.
        QCOMPARE(f.store->rawRead("Default", "Name3", "<absent>", 64), std::string("<absent>"));
    }

    // Opens the dialog for a panel row in three states: one with a setting, one that is running
    // and one that shows "---". The name is fixed in this mode, so names can be neither picked nor
    // deleted, and the file and the panel must keep their lists.
    void rowModeShowsOnlyTheRowsSetting() {
        EditorFixture f({"Tea", "Egg"});
        storeAlarms(*f.store, "Egg", Remaining, {{30, 'V', 0, "egg"}}, 0, 240);
        // Index 2 is "Egg"; the row's choice decides which setting the dialog loads.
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
            // The move button pressed before this has no visible effect to check at once; the
            // unchanged name lists further down cover it.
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
            // These are the buttons that could alter the alarms or the file, delete included.
            for (int id : {kSave, kSaveAndClose, kAddAlarm, kRevertAlarm, kDeleteAlarm,
                           kUpdateAlarm, kDelete})
                QVERIFY2(!dialog->control(id)->isEnabled(), qPrintable(QString::number(id)));
            // Looking, sorting and trying out a sound stay possible on a running row.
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
            // Nothing was loaded into the alarm controls, so their radios have no choice yet,
            // unlike the kind of the setting, which defaults to the clock.
            QVERIFY(!isChecked(*dialog, kAlarmKindSound));
            QVERIFY(!isChecked(*dialog, kPlayOnce));
            // "---" is no setting: saving it is refused and nothing is written.
            const std::string before = f.fileText();
            // Both buttons must refuse, and the one that also closes must leave the dialog open.
            // The answer is set again for each of them.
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

// Supplies main with a QApplication, which the dialog's widgets need. The .moc include that
// follows is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(EditorSavingTest)
#include "EditorSavingTest.moc"
