// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RowLabels.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include "core/CommandIds.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"

namespace tallyclock {

namespace {

// Puts a row's state into words on its button and its two main-menu items. showRowState picks the
// texts by the new state and uses the previous one to tell a resume from a start. Button texts are
// translated in the "MainWindow" context and menu texts in "Menu", so the same word can differ
// between them.
constexpr const char* kButtonStart = QT_TRANSLATE_NOOP("MainWindow", "Start");
constexpr const char* kButtonStop = QT_TRANSLATE_NOOP("MainWindow", "STOP");
constexpr const char* kButtonPause = QT_TRANSLATE_NOOP("MainWindow", "PAUSE");
constexpr const char* kButtonRestart = QT_TRANSLATE_NOOP("MainWindow", "*Restart*");
constexpr const char* kMenuStop = QT_TRANSLATE_NOOP("Menu", "STOP(&S)\tCtrl+S");
constexpr const char* kMenuStart = QT_TRANSLATE_NOOP("Menu", "Start(&S)");
constexpr const char* kMenuPause = QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)");
constexpr const char* kMenuRestart = QT_TRANSLATE_NOOP("Menu", "*Restart*(&P)");

QString buttonText(const char* text) {
    return QCoreApplication::translate("MainWindow", text);
}

// A main-menu item addressed by its command id: a new text (unless null) and
// its state.
void setItem(MenuSet& menu, int commandId, const char* text, bool enabled) {
    if (QAction* action = menu.action(commandId)) {
        if (text != nullptr)
            action->setText(QCoreApplication::translate("Menu", text));
        // Changes only whether the item is enabled, not its check mark, and an id that the menu
        // lacks is passed over.
        action->setEnabled(enabled);
    }
}

}  // namespace

void showRowState(TimerPanel& panel, MenuSet& mainMenu, int row, RowState previous,
                  RowState state) {
    // The ids of the rows follow each other: row 2 addresses the items under "(&3)".
    const int startStopItem = command::kStartStopToggle + row;
    const int pauseItem = command::kPauseToggle + row;
    QPushButton* button = panel.button(row);
    switch (state) {
        case RowState::Idle:
        case RowState::Stopped:
            panel.combo(row)->setEnabled(true);
            button->setText(buttonText(kButtonStart));
            setItem(mainMenu, startStopItem, kMenuStart, true);
            setItem(mainMenu, pauseItem, kMenuPause, false);
            break;
        // The pause item is not touched; after Idle or Stopped it is still disabled, as fits a run
        // that cannot be paused.
        case RowState::Running:
            setItem(mainMenu, startStopItem, kMenuStop, true);
            panel.combo(row)->setEnabled(false);
            button->setText(buttonText(kButtonStop));
            break;
        case RowState::RunningPausable:
            // On a resume only the pause texts change back. The Stop item and the locked list are
            // still as the start left them.
            if (previous == RowState::Paused) {
                button->setText(buttonText(kButtonPause));
                setItem(mainMenu, pauseItem, kMenuPause, true);
                break;
            }
            // Started: the pause item is enabled with the text it has.
            setItem(mainMenu, startStopItem, kMenuStop, true);
            panel.combo(row)->setEnabled(false);
            button->setText(buttonText(kButtonPause));
            setItem(mainMenu, pauseItem, nullptr, true);
            break;
        // A paused row keeps its list locked and its Stop item, since neither is set here.
        case RowState::Paused:
            button->setText(buttonText(kButtonRestart));
            setItem(mainMenu, pauseItem, kMenuRestart, true);
            break;
    }
}

}  // namespace tallyclock
