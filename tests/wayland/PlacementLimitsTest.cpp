// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QPushButton>
#include <QTest>

#include "core/CommandIds.h"
#include "core/CoreTestSupport.h"
#include "core/Menus.h"
#include "desktop/PlatformLimits.h"
#include "options/OptionsDialog.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::test;
namespace id = optionsdlg;

namespace {

// Stands in for the windows behind the options dialog: fixed geometry to read, and callbacks that
// do nothing, so pressing OK can be judged by the profile alone.
class StillHost : public OptionsHost {
  public:
    QRect mainWindowFrame() const override { return {100, 100, 300, 120}; }
    int panelDisplayInnerWidth() const override { return 80; }
    QSize rowDisplaySize() const override { return {82, 22}; }
    void restartTick(int) override {}
    void applyAppearance() override {}
    void layoutCompactWindow() override {}
};

}  // namespace

// Runs offscreen (everything can be set) and again on a native Wayland
// compositor, where the options that cannot work must say so instead of
// pretending, and keep the values stored for a session where they work.
class PlacementLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this first and skips the other slots if it fails, so a wrongly detected
    // platform stops the run here. An unset variable reads as empty and so expects no limits.
    void initTestCase() {
        QCOMPARE(windowPlacementLimited(),
                 qEnvironmentVariable("TALLYCLOCK_EXPECT_LIMITS") == u"1"_s);
    }

    void optionsDialogMarksWhatCannotWork() {
        Profile profile;
        profile.set("Alpha", "255128");
        profile.set("MPosX", "40");
        Program program(profile);
        QVERIFY(program.initialised);
        StillHost host;
        OptionsDialog dialog(&program.frame(), program.app->store(), program.app->options(), host);
        const bool limited = windowPlacementLimited();
        for (int control :
             {id::kXEdit, id::kTakePosition, id::kActiveAlphaEdit, id::kInactiveAlphaUpDown,
              id::kFixedPositionRadio, id::kCompactXEdit, id::kCompactYUpDown, id::kCornerButton,
              id::kAlignmentList, id::kTopmostCheck}) {
            // One comparison serves both runs: limited requires a disabled widget, unlimited an
            // enabled one.
            QWidget* widget = dialog.control(control);
            QVERIFY2(widget->isEnabled() != limited, qPrintable(widget->objectName()));
            QCOMPARE(widget->toolTip(), limited ? placementLimitNote() : QString());
        }
        // The OK button matters twice: click() does nothing on a disabled button, and the stored
        // values below would then match without anything having been saved.
        for (int control : {id::kFontSizeEdit, id::kTickEdit, id::kSoundCheck, id::kOk})
            QVERIFY(dialog.control(control)->isEnabled());

        // The dialog is never shown; click() works on the hidden button.
        dialog.control<QPushButton>(id::kOk)->click();
        QCOMPARE(profile.get("Alpha"), std::string("255128"));
        QCOMPARE(profile.get("MPosX"), std::string("40"));
    }

    void topmostItemsSayTheyCannotWork() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        const bool limited = windowPlacementLimited();
        frame.dispatchCommand(CommandId::Topmost);  // a toggle re-applies the item states
        for (const MenuSet* menus : {&frame.mainMenu(), &frame.trayMenu()}) {
            QAction* item = menus->action(CommandId::Topmost);
            QCOMPARE(item->isEnabled(), !limited);
            // An action with no tool tip of its own reports its text instead, so the unlimited run
            // can only require that the note is absent, not that the tool tip is empty.
            QCOMPARE(item->toolTip() == placementLimitNote(), limited);
        }
    }
};

// Creates the QApplication that widgets need before the slots run.
QTEST_MAIN(PlacementLimitsTest)
#include "PlacementLimitsTest.moc"
