// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's conversions between its controls and a setting, and its alarm
// list model, without a dialog.
#include <QItemSelectionModel>
#include <QTest>

#include "editor/AlarmListModel.h"
#include "editor/SettingForm.h"

using namespace tallyclock;

// The data tables below carry whole TimerSetting values in a column, so the type is registered
// with Qt's meta-type system. The macro has to stand outside every namespace, which is why it
// comes before the anonymous one.
Q_DECLARE_METATYPE(TimerSetting)

namespace {

// Fills the five scalars and leaves the rest of a default-constructed TimerSetting alone, so no
// setting compared here is given alarms. The time is in seconds: 5400 is 1:30:00.
TimerSetting setting(std::int32_t kind, std::int32_t atTimeOfDay, std::int32_t time,
                     bool amPmOrPast, std::int32_t format) {
    TimerSetting result;
    result.displayKind = kind;
    result.atTimeOfDay = atTimeOfDay;
    result.time = time;
    result.amPmOrPast = amPmOrPast;
    result.displayFormat = format;
    return result;
}

}  // namespace

// Checks formOfSetting and settingOfForm first as a pair that cancel out, then each direction by
// itself, then the letters that alarmOfForm and shownKindOfLetter translate, and last the ordering
// done by AlarmListModel. The slots share no state; each builds its own form or model, so they can
// run singly or in another order.
class EditorFormTest : public QObject {
    Q_OBJECT
  private slots:
    // A stored setting shown in the form and read back is the same setting,
    // whatever the form showed before.
    void storedSettingsRoundTrip_data() {
        QTest::addColumn<TimerSetting>("stored");
        // One flag serves two kinds: am/pm for a clock, past for an elapsed time. The clock rows
        // use whole minutes (5400 is 1:30, 37800 is 10:30) because reading a clock offset back
        // drops its seconds, and an odd second would not survive the trip.
        QTest::newRow("clock behind, am/pm") << setting(Clock, 0, 5400, true, HMS);
        QTest::newRow("clock ahead") << setting(Clock, 1, 37800, false, Hours);
        // From Start the picker keeps the current minute, which is saved.
        QTest::newRow("elapsed from Start, past") << setting(Elapsed, 0, 50700, true, Minutes);
        // 3725 is 1:02:05 and keeps its 5 seconds, unlike a clock offset.
        QTest::newRow("elapsed from a time") << setting(Elapsed, 1, 3725, false, Seconds);
        // 86399 is 23:59:59, the last second of a day, here as a duration; 45296 in the next row
        // is 12:34:56 as a time of day.
        QTest::newRow("remaining for a duration") << setting(Remaining, 0, 86399, false, HMS);
        QTest::newRow("remaining to a time") << setting(Remaining, 1, 45296, false, Minutes);
    }
    void storedSettingsRoundTrip() {
        QFETCH(TimerSetting, stored);
        SettingForm shown;
        // The earlier form is filled with values that no row expects to see by accident: another
        // kind, minutes as the unit, both flags set and an offset with seconds. Anything that
        // leaks from it into the chosen line makes the comparison fail.
        shown.kind = Remaining;
        shown.durationInMinutes = true;
        shown.amPm = true;
        shown.elapsedPast = true;
        shown.clockOffset = QTime(3, 4, 5);
        const SettingForm form = formOfSetting(stored, shown, QTime(14, 5, 9));
        QCOMPARE(settingOfForm(form), stored);
    }

    void loadingLeavesOtherLinesAsTheyWere() {
        SettingForm shown;
        shown.amPm = true;
        shown.durationInMinutes = true;
        const SettingForm form =
            formOfSetting(setting(Elapsed, 0, 0, false, HMS), shown, QTime(14, 5, 9));
        // The clock's check box and the duration's unit belong to other kinds.
        QVERIFY(form.amPm);
        QVERIFY(form.durationInMinutes);
        // Start and end show the current minute; the clock offset is cleared.
        QCOMPARE(form.elapsedStart, QTime(14, 5));
        // The setting is of kind Elapsed, yet the end picker of the other line is set as well,
        // from the 14:05:09 passed in with its seconds cut off.
        QCOMPARE(form.remainingEnd, QTime(14, 5));
        QCOMPARE(form.clockOffset, QTime(0, 0));
        QCOMPARE(form.duration, 0);
        // A duration is loaded in seconds.
        QVERIFY(!formOfSetting(setting(Remaining, 0, 90, false, HMS), shown, {}).durationInMinutes);
        // loadsDuration tells the two Remaining lines apart by atTimeOfDay: 90 is a duration with
        // 0 and a time of day with 1.
        QVERIFY(loadsDuration(setting(Remaining, 0, 90, false, HMS)));
        QVERIFY(!loadsDuration(setting(Remaining, 1, 90, false, HMS)));
    }

    void formReadsOnlyTheChosenLine() {
        SettingForm form;
        // All lines are filled at once and with different values, then only the kind is switched.
        // A result that took its time or flag from a line not chosen would show a foreign number.
        form.clockAhead = true;
        form.amPm = true;
        form.clockOffset = QTime(1, 30, 20);
        form.elapsedAtTime = true;
        form.elapsedStart = QTime(2, 0, 1);
        form.remainingEnd = QTime(3, 0, 2);
        form.duration = 90;
        form.durationInMinutes = true;
        form.kind = Clock;
        // 1:30:20 is 5420 seconds, but 5400 is expected.
        QCOMPARE(settingOfForm(form), setting(Clock, 1, 5400, true, HMS));  // no seconds
        form.kind = Elapsed;
        // 2:00:01 gives 7201, seconds included. The flag is false although amPm is still set,
        // since this kind reads elapsedPast.
        QCOMPARE(settingOfForm(form), setting(Elapsed, 1, 7201, false, HMS));
        form.kind = Remaining;
        // 90 minutes are 90 * 60 = 5400 seconds; with the unit switched below, the same 90 is
        // taken as seconds.
        QCOMPARE(settingOfForm(form), setting(Remaining, 0, 5400, false, HMS));
        form.durationInMinutes = false;
        QCOMPARE(settingOfForm(form).time, 90);
        form.remainingAtTime = true;
        // The end time now replaces the duration: 3 * 3600 + 2 = 10802.
        QCOMPARE(settingOfForm(form), setting(Remaining, 1, 10802, false, HMS));
    }

    void alarmLetterAndLoop_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("loopSeconds");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("storedLoop");
        // One kind in the form covers two stored letters. The text decides between them: the beep
        // entry gives S, a file path gives W.
        const int sound = int(AlarmKind::SystemSound);
        QTest::newRow("system sound") << sound << "ビープ音/.Default" << true << 5 << "S" << 5;
        QTest::newRow("sound file once") << sound << "/tmp/a.wav" << false << 5 << "W" << 0;
        QTest::newRow("loop of 0 plays once") << sound << "/tmp/a.wav" << true << 0 << "W" << 0;
        QTest::newRow("voice never loops") << int(AlarmKind::Voice) << "x" << true << 5 << "V" << 0;
        QTest::newRow("command") << int(AlarmKind::Command) << "ls" << true << 5 << "C" << 0;
    }
    void alarmLetterAndLoop() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, loop);
        QFETCH(int, loopSeconds);
        QFETCH(QString, letter);
        QFETCH(int, storedLoop);
        const AlarmEntry alarm =
            alarmOfForm({600, static_cast<AlarmKind>(kind), text, loop, loopSeconds});
        QCOMPARE(QString(QChar::fromLatin1(alarm.kind)), letter);
        QCOMPARE(alarm.loopSeconds, storedLoop);
        QCOMPARE(alarm.time, 600);
        QCOMPARE(QString::fromStdString(alarm.text), text);
        // The way back is not one to one: S and W both show as SystemSound, while V and C return
        // to the kind they came from.
        QCOMPARE(shownKindOfLetter(alarm.kind), letter == u"S" || letter == u"W"
                                                    ? AlarmKind::SystemSound
                                                    : static_cast<AlarmKind>(kind));
    }

    // Sorting is stable, follows the direction asked for, and the selected
    // alarm stays selected where it moves to.
    void sortKeepsOrderOfEqualsAndTheSelection() {
        AlarmListModel model;
        // The texts name the alarms so that an order can be read as a word. "a" and "c" share the
        // time 300 to test stability, and "d" has a loop of -4 to test how the model cleans it up.
        model.setAlarms(
            {{300, 'V', 0, "a"}, {60, 'V', 0, "b"}, {300, 'V', 0, "c"}, {0, 'W', -4, "d"}});
        QItemSelectionModel selection(&model);
        // Row 1 is "b", the alarm at 60 seconds.
        selection.select(model.index(1, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const auto texts = [&model] {
            QString result;
            for (int row = 0; row < model.rowCount(); ++row)
                result += model.index(row, AlarmListModel::TextColumn).data().toString();
            return result;
        };
        // Ascending: 0, 60, 300, 300 gives "dbac". The selected "b" lands on row 1 again; the
        // descending sort below is the one that moves it.
        model.sortByTime(false);
        QCOMPARE(texts(), QStringLiteral("dbac"));
        QCOMPARE(selection.selectedRows().value(0).row(), 1);
        // Descending must still put "a" before "c". Merely reversing "dbac" would give "cabd", so
        // the sort has to compare the other way round and not flip a finished list.
        model.sortByTime(true);
        QCOMPARE(texts(), QStringLiteral("acbd"));
        QCOMPARE(selection.selectedRows().value(0).row(), 2);
        // A loop below 1 plays once and shows nothing; times show in full.
        QCOMPARE(model.alarm(3).loopSeconds, 0);
        QCOMPARE(model.index(3, AlarmListModel::LoopColumn).data().toString(), QString());
        // Row 0 is now "a" with 300 seconds; the colons are full-width characters.
        QCOMPARE(model.index(0, AlarmListModel::TimeColumn).data().toString(),
                 QStringLiteral("00：05：00"));
    }
};

QTEST_MAIN(EditorFormTest)
#include "EditorFormTest.moc"
