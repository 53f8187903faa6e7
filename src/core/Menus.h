// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

#include "core/Commands.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tallyclock {

// An item's state: Checked items are check items from then on.
enum class MenuState { None, Checked, Grayed };

// Items: the items of another layout, in place (the part both menus share).
enum class MenuItemType { Command, Separator, Popup, Items };

// Which of the two menus shows a line.
enum class MenuShown { Both, MainOnly, TrayOnly };

// One line of a menu layout. A popup's items follow it and end with an entry
// of type Popup whose text is null. A command's text comes from the command
// table unless the line gives one.
struct MenuTableEntry {
    MenuItemType type;
    CommandId command = CommandId::None;
    int row = 0;                 // of a row command
    const char* text = nullptr;  // UTF-8, "Menu" context; "\t" leads the shortcut text
    MenuState state = MenuState::None;
    MenuShown shown = MenuShown::Both;
    const char* trayText = nullptr;         // a popup's title in the tray
    const MenuTableEntry* items = nullptr;  // of an Items line
};

// A menu built from a table, with a lookup from command id to its item. Items
// carry their command id as data. The widgets belong to their Qt parents.
class MenuSet {
  public:
    // Builds a menu bar ("MAINMENU") into the bar.
    void buildMenuBar(QMenuBar* bar, const MenuTableEntry* table);
    // Builds a pop-up menu ("SUBMENU"); its first popup is popup(0).
    void buildPopupMenu(QMenu* root, const MenuTableEntry* table);

    QAction* action(int commandNumber) const;
    QAction* action(CommandId id, int row = 0) const { return action(commandNumber(id, row)); }
    // The popup at this top-level position; null when there is none there.
    QMenu* popup(int position) const;
    int popupCount() const { return static_cast<int>(popups_.size()); }
    // Which menu's texts its items show.
    MenuKind kind() const { return kind_; }

    // Keeps track of an item added later.
    void registerAction(QAction* action);

  private:
    const MenuTableEntry* buildInto(QMenu* menu, const MenuTableEntry* entry);
    QAction* addCommand(QWidget* menu, const MenuTableEntry& entry);

    MenuKind kind_ = MenuKind::Main;

    std::unordered_map<int, QAction*> actions_;
    std::vector<QMenu*> popups_;
};

// The layouts of the two menus (with the command table, in Commands.cpp).
const MenuTableEntry* mainMenuTable();
const MenuTableEntry* trayMenuTable();

// Sets the state of the command's item; false when the menu has none.
bool setMenuState(MenuSet& menus, CommandId id, MenuState state);

// Inserts a command's item into the menu before the item at position, or at
// the end for -1, with its text in that menu; returns it.
QAction* appendCommandItem(MenuSet& menus, QMenu* menu, CommandId id, int position = -1);

}  // namespace tallyclock
