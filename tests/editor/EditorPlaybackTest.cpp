// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm test button through a real sound player into a recording sink,
// the voice test, the file chooser and dropped files, and a setting built in
// the dialog that a timer row then runs.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>
#include <cmath>

#include "EditorTestSupport.h"
#include "editor/FileChooser.h"
#include "engine/RowView.h"
#include "engine/TimerRow.h"
#include "platform/SoundRecorder.h"
#include "platform/SoundTheme.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::editorid;
using namespace tallyclock::test;

namespace {

// An entry for a system sound, not a path. The tests rely on the dialog telling the two apart by
// the text.
const QString kBeep = QStringLiteral("ビープ音/.Default");

// Runs the event loop until the condition holds or the deadline has passed, so that the dialog's
// timers and the sound player can make progress meanwhile. The condition is tested before the
// clock, so one that already holds succeeds at once. With a condition that is never true it works
// as a plain wait that keeps handling events.
bool waitFor(const std::function<bool()>& condition, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        // The 20 ms limit how long one round may handle events; the call returns earlier when
        // nothing is pending, so the loop polls and does not sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A row's view that records what the row shows.
class RecordingView final : public RowView {
  public:
    // The row asks for its setting's name through comboText, so a test has to set this before it
    // starts the row.
    std::string name;
    // Holds just the latest text; each call overwrites the one before.
    std::string display;
    std::string comboText(int) override { return name; }
    void setDisplayText(int, std::string_view text) override { display = text; }
    void showRowState(int, RowState, RowState) override {}
    void stopAlarmSound() override {}
};

// Owns copies of what an alarm carried, so entries can be compared long after the call that fired
// them.
struct Fired {
    std::int32_t time;
    char kind;
    std::string text;
    std::string display;
};

// Appends in the order of the calls, which lets a test check the order of firing as well as the
// alarms themselves.
class RecordingAlarms final : public AlarmHandler {
  public:
    std::vector<Fired> fired;
    void fireAlarm(const AlarmEntry& alarm, std::string_view display) override {
        // The display arrives as a view and is copied, because the text behind it need not outlive
        // the call.
        fired.push_back({alarm.time, alarm.kind, alarm.text, std::string(display)});
    }
};

// What a dialog shows of a setting: the kind and format controls and the list.
QStringList shownSetting(const TimerSettingsDialog& dialog) {
    // Flattens the controls into one list, so two dialogs can be compared with a single QCOMPARE
    // and a difference is reported by its position. The radios and boxes come first as "id=0" or
    // "id=1".
    QStringList shown;
    for (int id : {kKindClock, kKindElapsed, kKindRemaining, kClockBehind, kClockAhead,
                   kElapsedFromStart, kElapsedAtTime, kRemainingFromStart, kRemainingAtTime, kAmPm,
                   kElapsedPast, kFormatHms, kFormatHours, kFormatMinutes, kFormatSeconds})
        shown << QStringLiteral("%1=%2").arg(id).arg(isChecked(dialog, id));
    shown << textOf(dialog, kClockOffset) << textOf(dialog, kDuration)
          << textOf(dialog, kDurationUnit);
    // The alarm rows have to stay last: settingRoundTripsAndRuns picks them out by counting from
    // the end.
    shown << alarmRows(dialog);
    return shown;
}

}  // namespace

// Each test opens the dialog on an EditorFixture, works its controls and then looks at the far
// end: the recorded sound, the spoken texts, the recorded file request, or a TimerRow that runs
// what was saved. The answers for message boxes and the file chooser are set before the click that
// needs them and live outside the fixture, so init has to reset them between tests.
class EditorPlaybackTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function. Without it, an answer or file name left over
    // from one test could be used up by the next.
    void init() {
        setNextMessageAnswer(MessageResult::None);
        clearLastMessageRequest();
        clearNextFileName();
    }

    void soundTestPlaysAndItsTimerEndsTheLoop() {
        const QString tone = dir_.filePath(QStringLiteral("tone.wav"));
        // A quarter of a second of a 440 Hz tone at amplitude 10000, well inside the 16-bit range.
        // It is kept short so that recording more than 0.25 seconds shows that the sound was
        // repeated.
        std::vector<std::int16_t> samples(SoundRecorder::kRate / 4);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(
                10000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / SoundRecorder::kRate));
        QVERIFY(writeWavFile(tone.toStdString(), samples, SoundRecorder::kRate));

        EditorFixture f;
        DesktopAlarmOutputs& out = f.outputs;
        auto dialog = f.open();

        // A system sound once: the caption stays, and no stop timer runs.
        type(*dialog, kAlarmText, kBeep);
        click(*dialog, kTest);
        QVERIFY(out.soundPlaying() && !out.soundLooping());
        // The tone file exists already but has not been typed yet; this makes the later comparison
        // with it meaningful.
        QVERIFY(out.soundFile() != tone);
        QVERIFY(!out.soundStopTimerActive());
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        QVERIFY(!dialog->testTimerActive());

        // A timed loop: "♪Off" until its seconds are over, then silence; the
        // alarms' stop timer does not cut it short.
        type(*dialog, kAlarmText, tone);
        click(*dialog, kPlayLoop);
        type(*dialog, kLoopSeconds, QStringLiteral("1"));
        // The recorder's count keeps growing over the whole test, so each measurement is a
        // difference from a value taken just before the press.
        const double before = f.recorder.recordedSeconds();
        click(*dialog, kTest);
        QCOMPARE(out.soundFile(), tone);
        QVERIFY(out.soundLooping());
        // More than 1,000,000,000 ms is over eleven days. The output's own stop timer is thus out
        // of play, and the dialog's test timer is left to end the loop.
        QVERIFY(out.soundStopTimerIntervalMs() > 1000 * 1000 * 1000);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪Off"));
        QVERIFY(dialog->testTimerActive());
        // 0.4 seconds is longer than one pass of the 0.25 second tone, so the loop must have gone
        // round at least once.
        QVERIFY(waitFor([&] { return f.recorder.recordedSeconds() - before > 0.4; }, 3000));
        QVERIFY(waitFor([&] { return textOf(*dialog, kTest) == QStringLiteral("♪On"); }, 3000));
        QVERIFY(!out.soundPlaying());
        QVERIFY(!dialog->testTimerActive());
        const double recorded = f.recorder.recordedSeconds() - before;
        // A loop of 1 second should record about that much. The wide bounds allow for start-up and
        // timer delays, yet still reject a single pass of 0.25 seconds and a loop that was not
        // stopped.
        QVERIFY2(recorded > 0.6 && recorded < 1.6, qPrintable(QString::number(recorded)));

        // "♪Off" pressed before the end stops at once and plays nothing new.
        click(*dialog, kTest);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪Off"));
        QVERIFY(out.soundPlaying());
        // The same button now means stop, because the caption is "♪Off".
        click(*dialog, kTest);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        QVERIFY(!out.soundPlaying());
        QVERIFY(!out.soundStopTimerActive());
        QVERIFY(!dialog->testTimerActive());

        // A play radio during a timed test ends it without a new one.
        click(*dialog, kTest);
        QVERIFY(out.soundPlaying());
        // The loop radio is already chosen, and clicking it again still ends the test.
        click(*dialog, kPlayLoop);
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        QVERIFY(!out.soundPlaying());

        // 0 or 100 seconds and more loop without a timer; pressing again restarts.
        for (const char* seconds : {"0", "150"}) {
            type(*dialog, kLoopSeconds, QString::fromLatin1(seconds));
            click(*dialog, kTest);
            // Without a timer the caption does not change to "♪Off", so the next press starts the
            // sound again instead of stopping it.
            QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
            QVERIFY(!dialog->testTimerActive());
            QVERIFY(out.soundLooping());
            click(*dialog, kTest);
            QCOMPARE(out.soundFile(), tone);
            QVERIFY(out.soundLooping());
            QVERIFY(out.soundStopTimerIntervalMs() > 1000 * 1000 * 1000);
        }
        // Nothing ends such a loop by itself.
        waitFor([] { return false; }, 1300);
        // The wait before this is 1.3 seconds, longer than the 1 second loop above took to end, so
        // a test timer started by mistake with that length would have fired by now.
        QVERIFY(out.soundLooping());
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        // A switch to Command stops it and disables the button.
        click(*dialog, kAlarmKindCommand);
        QVERIFY(!out.soundPlaying());
        // Commands cannot be tried out from here, so the button is disabled as well as the sound
        // being stopped.
        QVERIFY(!dialog->control(kTest)->isEnabled());
    }

    void timedTestAfterANameChoice() {
        EditorFixture f({"Tea"});
        auto dialog = f.open();
        const QString tone = dir_.filePath(QStringLiteral("short.wav"));
        QVERIFY(writeWavFile(tone.toStdString(),
                             std::vector<std::int16_t>(SoundRecorder::kRate / 4, 3000),
                             SoundRecorder::kRate));
        type(*dialog, kAlarmText, tone);
        click(*dialog, kPlayLoop);
        // 5 seconds leave time for the steps below, so that the name choice ends the sound and not
        // the timer running out.
        type(*dialog, kLoopSeconds, QStringLiteral("5"));
        click(*dialog, kTest);
        QVERIFY(dialog->testTimerActive());
        QVERIFY(f.outputs.soundLooping());
        // Choosing a name stops the sound and the timer; the caption stays.
        widget<QComboBox>(*dialog, kNameCombo)->setCurrentIndex(-1);
        // With no entry current, Key_Down goes to the first one, "Tea". A key is used because
        // QComboBox reports a choice by the user through activated, which setCurrentIndex does not
        // emit.
        QTest::keyClick(dialog->control(kNameCombo), Qt::Key_Down);
        QVERIFY(!f.outputs.soundPlaying());
        QVERIFY(!dialog->testTimerActive());
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪Off"));
        // The next press only restores "♪On".
        click(*dialog, kTest);
        // The caption and the sound disagree at this point. The press follows the caption: it
        // resets it and starts nothing, so a further press is needed to hear the sound.
        QVERIFY(!f.outputs.soundPlaying());
        QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        // Closing stops a running test too.
        click(*dialog, kTest);
        QVERIFY(dialog->testTimerActive());
        QVERIFY(f.outputs.soundPlaying());
        QVERIFY(dialog->close());
        QVERIFY(!dialog->testTimerActive());
        QVERIFY(!f.outputs.soundPlaying());
    }

    void voiceTestSpeaksTheTimeInTheChosenFormat() {
        struct Case {
            int format;
            const char* display;  // the time 14:05:09 in that format
        };
        // The fixture's time reads as 14:05:09 in these texts. Three different numbers in its
        // parts make a mix-up of hours, minutes and seconds visible.
        for (const Case& c : {Case{kFormatMinutes, "5 min"}, Case{kFormatHours, "14 hour"},
                              Case{kFormatSeconds, "9 sec"}, Case{kFormatHms, "14：05：09 "}}) {
            EditorFixture f;
            auto dialog = f.open();
            click(*dialog, c.format);
            click(*dialog, kAlarmKindVoice);
            type(*dialog, kAlarmText, QStringLiteral("残り{%N}です"));
            click(*dialog, kTest);
            QCOMPARE(f.spoken.size(), std::size_t{1});
            // The expected text comes from composeVoiceText itself, so this checks that the dialog
            // passes on the right display and options. The wording is checked against literal text
            // in the block below.
            const std::string expected = composeVoiceText("残り{%N}です", c.display, *f.options);
            QCOMPARE(QString::fromStdString(f.spoken.front()), QString::fromStdString(expected));
            QCOMPARE(textOf(*dialog, kTest), QStringLiteral("♪On"));
        }
        {
            // The unit word takes the place of "min".
            EditorFixture f;
            auto dialog = f.open();
            click(*dialog, kFormatMinutes);
            click(*dialog, kAlarmKindVoice);
            type(*dialog, kAlarmText, QStringLiteral("残り{%N}です"));
            click(*dialog, kTest);
            const QString spoken = QString::fromStdString(f.spoken.front());
            // Only both ends are compared; what stands between the number and the unit is left
            // open. The unit is the Japanese word for minutes although the display text says
            // "min".
            QVERIFY2(spoken.startsWith(QStringLiteral("残り 5")) &&
                         spoken.endsWith(QStringLiteral("分です")),
                     qPrintable(spoken));
        }
        // With the sound switched off nothing is spoken.
        EditorFixture f;
        // Set before the dialog is opened, so the option is off for the dialog's whole life.
        f.options->soundOn = false;
        auto dialog = f.open();
        click(*dialog, kAlarmKindVoice);
        type(*dialog, kAlarmText, QStringLiteral("{%N}"));
        click(*dialog, kTest);
        QVERIFY(f.spoken.empty());
    }

    void fileChooserProposesTheFieldText() {
        EditorFixture f;
        auto dialog = f.open();
        // A system sound entry is no file name: the proposal is empty.
        type(*dialog, kAlarmText, kBeep);
        // Queues the answer, so the click below gets this path at once and the request can be
        // inspected afterwards.
        setNextFileName(QStringLiteral("/tmp/chosen.wav"));
        click(*dialog, kChooseFile);
        auto request = lastFileChoiceRequest();
        QVERIFY(request);
        QCOMPARE(request->proposal, QString());
        QCOMPARE(request->filters.value(0), QStringLiteral("*.wav (*.wav)"));
        QCOMPARE(request->defaultSuffix, QStringLiteral("wav"));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/tmp/chosen.wav"));
        // Cancelled: nothing changes.
        setNextFileName(QString());
        click(*dialog, kChooseFile);
        // The request is recorded even though the choice was cancelled, and it proposes the file
        // chosen before, because the field still holds it.
        QCOMPARE(lastFileChoiceRequest()->proposal, QStringLiteral("/tmp/chosen.wav"));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/tmp/chosen.wav"));
        // For a command: every file, no default extension.
        click(*dialog, kAlarmKindCommand);
        type(*dialog, kAlarmText, kBeep);
        setNextFileName(QStringLiteral("/usr/bin/true"));
        click(*dialog, kChooseFile);
        // The same text that gave an empty proposal for a sound is proposed unchanged for a
        // command, where it has no special meaning.
        QCOMPARE(lastFileChoiceRequest()->proposal, kBeep);
        QVERIFY(lastFileChoiceRequest()->filters.isEmpty());
        QCOMPARE(lastFileChoiceRequest()->defaultSuffix, QString());
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("/usr/bin/true"));
    }

    void droppedFileLandsInTheField() {
        EditorFixture f;
        auto dialog = f.open();
        // The space and the Japanese letters are percent-encoded in a URL, so the field shows this
        // name correctly only if the URL is turned back into a local path.
        const QString first = dir_.filePath(QStringLiteral("ベル 1.wav"));
        QMimeData files;
        // Two files are dropped together; the first one is expected in the field.
        files.setUrls({QUrl::fromLocalFile(first),
                       QUrl::fromLocalFile(dir_.filePath(QStringLiteral("second.wav")))});
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        // A drag reaches the dialog where no control inside takes it itself.
        auto drop = [&](int id, const QMimeData& data) {
            QWidget* over = dialog->control(id);
            // The events go straight to the dialog, so the position has to be in the dialog's
            // coordinates and not in those of the control under the pointer.
            const QPoint at = over->mapTo(dialog.get(), over->rect().center());
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Acceptance is cleared before sending, so a true afterwards can only come from a
            // handler.
            enter.setAccepted(false);
            QCoreApplication::sendEvent(dialog.get(), &enter);
            // Qt delivers a drop only to a widget that accepted the drag, and the helper keeps to
            // that: a refused enter event ends it with false.
            if (!enter.isAccepted())
                return false;
            QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            event.setAccepted(false);
            QCoreApplication::sendEvent(dialog.get(), &event);
            return event.isAccepted();
        };
        QVERIFY(drop(kAlarmArea, files));
        QCOMPARE(textOf(*dialog, kAlarmText), first);
        // Onto the field itself: the field takes no drop, the area does.
        type(*dialog, kAlarmText, QString());
        // If the edit took drops itself, Qt would hand the drag to it and the dialog's own
        // handling would be bypassed.
        QVERIFY(!editOf(*dialog, kAlarmText)->acceptDrops());
        QVERIFY(drop(kAlarmText, files));
        QCOMPARE(textOf(*dialog, kAlarmText), first);
        // Anything but files, and anywhere but the alarm area, is not taken.
        QVERIFY(!drop(kAlarmArea, text));
        type(*dialog, kAlarmText, QStringLiteral("kept"));
        // The alarm list lies outside the area; the "kept" text shows that the refused drop also
        // left the field alone.
        QVERIFY(!drop(kAlarmList, files));
        QCOMPARE(textOf(*dialog, kAlarmText), QStringLiteral("kept"));
    }

    // Follows one setting through its whole life: built in a dialog, saved, loaded again both by
    // name and through a panel row, and then run by a TimerRow for just over five minutes of
    // simulated time.
    void settingRoundTripsAndRuns() {
        EditorFixture f;
        QStringList built;
        {
            auto dialog = f.open();
            type(*dialog, kNameCombo, QStringLiteral("Tea"));
            click(*dialog, kKindRemaining);
            type(*dialog, kDuration, QStringLiteral("5"));
            click(*dialog, kDurationUnit);  // 5 seconds are 1 minute
            click(*dialog, kDurationUnit);  // 60 seconds
            // The unit is back to seconds after two presses, so 300 means five minutes. Had it
            // stayed on minutes, the saved time would be 60 times as long.
            type(*dialog, kDuration, QStringLiteral("300"));
            addAlarm(*dialog, 0, kAlarmKindSound, kBeep);
            addAlarm(*dialog, 60, kAlarmKindVoice, QStringLiteral("残り{%N}です"));
            addAlarm(*dialog, 300, kAlarmKindCommand, QStringLiteral("touch /tmp/start"));
            click(*dialog, kSaveAndClose);
            QVERIFY(!dialog->isVisible());
            // Read after closing but inside the block, while the dialog object and its controls
            // still exist.
            built = shownSetting(*dialog);
        }
        QCOMPARE(f.listItems(0), (QStringList{u"---"_s, u"Tea"_s}));
        // The alarms were added at 0, 60 and 300 but are listed from 300 down to 0. For a
        // remaining time that is the order in which the countdown reaches them.
        QCOMPARE(built.mid(built.size() - 3),
                 (QStringList{u"00：05：00|C|touch /tmp/start||300"_s,
                              u"00：01：00|V|残り{%N}です||60"_s,
                              u"00：00：00|S|ビープ音/.Default||0"_s}));
        {
            auto dialog = f.open();
            chooseName(*dialog, 0);
            QCOMPARE(shownSetting(*dialog), built);
        }
        {
            // Index 0 of a panel list is "---", so 1 is "Tea". The list has to be set before the
            // dialog opens for that row.
            f.lists[2]->setCurrentIndex(1);
            auto dialog = f.open(2);
            QCOMPARE(shownSetting(*dialog), built);
        }

        // A row started with it counts down from five minutes and fires the
        // alarms at their seconds, in the stored order.
        RecordingView view;
        view.name = "Tea";
        RecordingAlarms alarms;
        // Reads the setting from the store that the dialog wrote to, which ties the editor's
        // output to the engine's input.
        TimerRow row(0, *f.store, view, alarms);
        const Instant start = 1'700'000'000;
        row.applyCommand(start, RowCommand::Start);
        QCOMPARE(row.state(), RowState::RunningPausable);
        // No time has passed, so 300 seconds remain and the alarm at 300 fires on the very first
        // tick.
        row.tick(start);
        QCOMPARE(view.display, std::string(" 00：05：00 "));
        QCOMPARE(alarms.fired.size(), std::size_t{1});
        // Ticks second by second: at s = 240 there are 60 seconds left and the voice alarm fires,
        // at s = 300 none are left and the beep does.
        for (int s = 1; s <= 300; ++s)
            row.tick(start + s);
        QCOMPARE(view.display, std::string(" 00：00：00 "));
        QCOMPARE(alarms.fired.size(), std::size_t{3});
        QCOMPARE(alarms.fired[0].kind, 'C');
        QCOMPARE(alarms.fired[1].time, 60);
        QCOMPARE(alarms.fired[1].display, std::string(" 00：01：00 "));
        QCOMPARE(alarms.fired[2].text, std::string("ビープ音/.Default"));
        // One second past the end the row keeps running, and a minus sign takes the place of the
        // leading space.
        row.tick(start + 301);
        QVERIFY(row.overtime());
        QCOMPARE(view.display, std::string("-00：00：01 "));
    }

  private:
    // Shared by all tests of the class and removed with it, so files of different tests need names
    // of their own.
    QTemporaryDir dir_;
};

QTEST_MAIN(EditorPlaybackTest)
#include "EditorPlaybackTest.moc"
