// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog on the real main window: command 205 opens it, and what it
// stores reaches the timer panel and the tick at once.
#include <QAbstractButton>
#include <QLabel>

#include "OptionsTestSupport.h"
#include "core/Application.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "options/ColorSwatch.h"
#include "platform/SoundRecorder.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::test;
namespace id = tallyclock::optionsdlg;

namespace {

struct Program {
    explicit Program(Profile& profile) : clock(1'700'000'000) {
        Application::Config config;
        config.profilePath = profile.path();
        config.clock = &clock;
        config.outputs.recorder = &recorder;
        // Empty handlers keep a test run from starting a program or opening anything on the
        // desktop.
        config.outputs.runCommand = [](const std::string&) {};
        config.outputs.shellOpen = [](const std::string&) {};
        config.deferSpeech = false;
        app = std::make_unique<Application>(std::move(config));
        // Kept for the test to check, since a QVERIFY here would only return from the constructor.
        initialised = app->initialise();
    }
    // Dereferences the window unchecked, so call it only once initialised has proved true.
    MainFrame& frame() const { return *app->mainFrame(); }

    // The clock and recorder stand before app because it holds pointers to them: members are
    // destroyed in reverse order, so app goes first.
    FakeTimeSource clock;
    SoundRecorder recorder{false};
    std::unique_ptr<Application> app;
    bool initialised = false;
};

}  // namespace

class OptionsWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void storedOptionsReachThePanelAndTheTick() {
        Profile profile;
        Program program(profile);
        QVERIFY(program.initialised);
        MainFrame& frame = program.frame();
        QCOMPARE(frame.tickIntervalMs(), 200);
        // The same label is read again after the dialog closes, so the options have to reach the
        // existing widget.
        QLabel* display = frame.panel()->display(0);
        const int widthBefore = display->width();

        bool acted = false;
        // Queued before the command, which does not return until the dialog closes; the modal
        // event loop fires it. A QVERIFY that fails in here leaves only the lambda, so acted stays
        // false and the check after the command catches it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // Red sits in the low byte: 0x0000FF comes out as QColor(255, 0, 0) below.
            setNextChosenColor(0x0000FF);
            QTest::mouseClick(dialog->control<QAbstractButton>(id::kFirstSwatch), Qt::LeftButton);
            setNextChosenColor(0x00FF00);
            // Three ids past row 0's text swatch is the same row's background.
            QTest::mouseClick(dialog->control<QAbstractButton>(id::kFirstSwatch + 3),
                              Qt::LeftButton);
            retype(dialog->control<QLineEdit>(id::kFontSizeEdit), u"30"_s);
            // The click toggles the box, and the font ends up not bold, so it starts out ticked.
            QTest::mouseClick(dialog->control<QAbstractButton>(id::kBoldCheck), Qt::LeftButton);
            // An emptied tick field does not keep the old 200 ms; the interval becomes 100.
            retype(dialog->control<QLineEdit>(id::kTickEdit), u""_s);
            acted = true;
            QTest::mouseClick(dialog->control<QAbstractButton>(id::kOk), Qt::LeftButton);
        });
        frame.dispatchCommand(CommandId::Options);
        QVERIFY(acted);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        QCOMPARE(display->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(display->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(display->font().pixelSize(), 30);
        QVERIFY(!display->font().bold());
        QVERIFY(display->width() > widthBefore);
        QCOMPARE(frame.tickIntervalMs(), 100);
        // Re-armed, but no row runs: the new interval waits for one.
        QVERIFY(!frame.isTicking());
        // Starting the rows must keep the stored interval, not bring back 200.
        frame.dispatchCommand(CommandId::AllStartStop);
        QVERIFY(frame.isTicking());
        QCOMPARE(frame.tickIntervalMs(), 100);
        // Rows 1 and 2 keep their colours.
        QCOMPARE(frame.panel()->display(1)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }
};

QTEST_MAIN(OptionsWiringTest)
#include "OptionsWiringTest.moc"
