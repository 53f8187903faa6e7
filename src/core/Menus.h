// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tallyclock {

// Item states as the menu tables give them.
inline constexpr int kMenuStateNone = 0;
inline constexpr int kMenuStateChecked = 1;
inline constexpr int kMenuStateGrayed = 2;

enum class MenuItemType { Command, Separator, Popup };

// One line of a menu table. A popup's items follow it and end with an entry of
// type Popup whose text is null.
struct MenuTableEntry {
    MenuItemType type;
    int commandId;
    const char* text;  // UTF-8; "\t" leads the shortcut text
    int state;
};

// A menu built from a table, with a lookup from command id to its item. Items
// carry their command id as data. The widgets belong to their Qt parents.
class MenuSet {
  public:
    // Builds a menu bar ("MAINMENU") into the bar.
    void buildMenuBar(QMenuBar* bar, const MenuTableEntry* table);
    // Builds a pop-up menu ("SUBMENU"); its first popup is popup(0).
    void buildPopupMenu(QMenu* root, const MenuTableEntry* table);

    QAction* action(int commandId) const;
    // The popup at this top-level position; null when there is none there.
    QMenu* popup(int position) const;
    int popupCount() const { return static_cast<int>(popups_.size()); }

    // Keeps track of an item added later.
    void registerAction(QAction* action);

  private:
    const MenuTableEntry* buildInto(QMenu* menu, const MenuTableEntry* entry);

    std::unordered_map<int, QAction*> actions_;
    std::vector<QMenu*> popups_;
};

// The tables of the two menus.
const MenuTableEntry* mainMenuTable();
const MenuTableEntry* trayMenuTable();

// Sets the item's state by command id: 0 clears it, 1 checks it, 2 grays it,
// -1 toggles (exactly checked becomes 0, anything else checked). The new state
// replaces the whole state. Returns whether the new state is non-zero; false
// when the menu has no such item.
bool setMenuCheck(MenuSet& menus, int commandId, int mode);

// The state of an item as setMenuCheck writes it.
int menuItemState(const MenuSet& menus, int commandId);

// Inserts an item (or separator, or popup) into the menu before the item at
// position, or at the end for -1; returns it.
QAction* appendMenuItem(MenuSet& menus, QMenu* menu, MenuItemType type, int commandId,
                        const QString& text, QMenu* submenu, int position, int state);

}  // namespace tallyclock
