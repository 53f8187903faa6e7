// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RowLabels.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include "core/Commands.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"

namespace tallyclock {

namespace {

// Keeps a row's button, setting list and two menu items in step with the row's state. Each change
// touches only the widgets it affects and relies on what the earlier changes left behind, so
// states must be shown in the order in which they occur. These constants are only marked for
// translation; buttonText() looks the translation up at each use.
constexpr const char* kButtonStart = QT_TRANSLATE_NOOP("MainWindow", "Start");
constexpr const char* kButtonStop = QT_TRANSLATE_NOOP("MainWindow", "STOP");
constexpr const char* kButtonPause = QT_TRANSLATE_NOOP("MainWindow", "PAUSE");
constexpr const char* kButtonRestart = QT_TRANSLATE_NOOP("MainWindow", "*Restart*");

QString buttonText(const char* text) {
    return QCoreApplication::translate("MainWindow", text);
}

// Which text a row's menu item shows: its own, its alternate (STOP,
// *Restart*), or the one it has.
enum class ItemText { Own, Alternate, Kept };

// Changes one row item of the menu and does nothing when the menu has no such item. Text and
// enabled state are separate: Kept changes only the latter.
void setItem(MenuSet& menu, CommandId id, int row, ItemText text, bool enabled) {
    if (QAction* action = menu.action(id, row)) {
        if (text != ItemText::Kept)
            action->setText(
                commandText(commandRow(id), MenuKind::Main, text == ItemText::Alternate));
        action->setEnabled(enabled);
    }
}

}  // namespace

void showRowState(TimerPanel& panel, MenuSet& mainMenu, int row, RowState previous,
                  RowState state) {
    constexpr CommandId startStopItem = CommandId::StartStopToggle;
    constexpr CommandId pauseItem = CommandId::PauseToggle;
    QPushButton* button = panel.button(row);
    switch (state) {
        case RowState::Idle:
        case RowState::Stopped:
            // A row at rest is the one case that unlocks the list; it also puts back both items'
            // own texts and disables pausing.
            panel.combo(row)->setEnabled(true);
            button->setText(buttonText(kButtonStart));
            setItem(mainMenu, startStopItem, row, ItemText::Own, true);
            setItem(mainMenu, pauseItem, row, ItemText::Own, false);
            break;
        case RowState::Running:
            // The pause item is not touched, so it stays disabled as the Idle or Stopped state
            // left it.
            setItem(mainMenu, startStopItem, row, ItemText::Alternate, true);
            panel.combo(row)->setEnabled(false);
            button->setText(buttonText(kButtonStop));
            break;
        case RowState::RunningPausable:
            // Coming back from a pause, the list is still locked and the start item still shows
            // its alternate text, so only the pause texts change.
            if (previous == RowState::Paused) {
                button->setText(buttonText(kButtonPause));
                setItem(mainMenu, pauseItem, row, ItemText::Own, true);
                break;
            }
            // Started: the pause item is enabled with the text it has.
            setItem(mainMenu, startStopItem, row, ItemText::Alternate, true);
            panel.combo(row)->setEnabled(false);
            button->setText(buttonText(kButtonPause));
            setItem(mainMenu, pauseItem, row, ItemText::Kept, true);
            break;
        case RowState::Paused:
            // A paused row can still be stopped: its start item keeps the alternate text and its
            // list stays locked.
            button->setText(buttonText(kButtonRestart));
            setItem(mainMenu, pauseItem, row, ItemText::Alternate, true);
            break;
    }
}

}  // namespace tallyclock
