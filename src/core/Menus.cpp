// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace tallyclock {

namespace {

using T = MenuItemType;

// Builds the menu bar and the tray menu from static tables and keeps an index from command number
// to action. The tables are flat: a popup entry is followed by its contents and an end mark, and
// buildInto walks them recursively. Each command action carries its number as data, which
// registerAction reads to index it, so the data must be set first. Later changes to text, check
// marks or greying find their action through that index.
QString menuText(const char* text) {
    return QCoreApplication::translate("Menu", text);
}

void applyState(QAction* action, MenuState state) {
    const bool checked = state == MenuState::Checked;
    // An item becomes checkable the first time it is checked and stays so; one that has never been
    // checked keeps its plain look.
    if (checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
    action->setEnabled(state != MenuState::Grayed);
}

// The same mark, a popup without text, closes a submenu and a whole table.
bool isEnd(const MenuTableEntry& entry) {
    return entry.type == T::Popup && entry.text == nullptr;
}

}  // namespace

QAction* MenuSet::addCommand(QWidget* menu, const MenuTableEntry& entry) {
    const QString text = entry.text != nullptr
                             ? menuText(entry.text)
                             : commandText(commandRow(entry.command), kind_, false);
    auto* action = new QAction(text, menu);
    menu->addAction(action);
    action->setData(commandNumber(entry.command, entry.row));
    applyState(action, entry.state);
    registerAction(action);
    return action;
}

// Returns the end mark it stopped on, not the entry after it. The caller's own ++entry then steps
// over the mark; returning one further would skip an entry.
const MenuTableEntry* MenuSet::buildInto(QMenu* menu, const MenuTableEntry* entry) {
    for (; !isEnd(*entry); ++entry) {
        if (entry->shown == (kind_ == MenuKind::Main ? MenuShown::TrayOnly : MenuShown::MainOnly))
            continue;
        switch (entry->type) {
            case T::Separator:
                menu->addSeparator();
                break;
            case T::Command:
                addCommand(menu, *entry);
                break;
            case T::Popup: {
                const char* title = kind_ == MenuKind::Tray && entry->trayText != nullptr
                                        ? entry->trayText
                                        : entry->text;
                QMenu* sub = menu->addMenu(menuText(title));
                entry = buildInto(sub, entry + 1);
                break;
            }
            case T::Items:
                // A shared table has its own end mark, so the returned position is dropped and the
                // walk goes on in the outer table.
                buildInto(menu, entry->items);
                break;
        }
    }
    return entry;
}

void MenuSet::buildMenuBar(QMenuBar* bar, const MenuTableEntry* table) {
    kind_ = MenuKind::Main;
    for (const MenuTableEntry* entry = table; !isEnd(*entry); ++entry) {
        if (entry->type == T::Popup) {
            QMenu* popup = bar->addMenu(menuText(entry->text));
            popups_.push_back(popup);
            entry = buildInto(popup, entry + 1);
        } else if (entry->type == T::Command) {
            addCommand(bar, *entry);
            // Commands and separators take a null place, so positions in popups_ match those in
            // the bar. In a bar of popup, separator, popup, the second popup is at position 2.
            popups_.push_back(nullptr);
        } else {
            bar->addSeparator();
            popups_.push_back(nullptr);
        }
    }
}

// The first popup of the table becomes the root itself and only names it; later ones become
// submenus of the root. Other entries at the top level are passed over.
void MenuSet::buildPopupMenu(QMenu* root, const MenuTableEntry* table) {
    kind_ = MenuKind::Tray;
    for (const MenuTableEntry* entry = table; !isEnd(*entry); ++entry) {
        if (entry->type != T::Popup)
            continue;
        QMenu* popup = root;
        if (!popups_.empty())
            popup = root->addMenu(menuText(entry->text));
        else
            root->setTitle(menuText(entry->text));
        popups_.push_back(popup);
        entry = buildInto(popup, entry + 1);
    }
}

QAction* MenuSet::action(int commandNumber) const {
    const auto found = actions_.find(commandNumber);
    return found == actions_.end() ? nullptr : found->second;
}

// Null can mean a position out of range or a bar item that is not a popup.
QMenu* MenuSet::popup(int position) const {
    if (position < 0 || position >= static_cast<int>(popups_.size()))
        return nullptr;
    return popups_[static_cast<std::size_t>(position)];
}

void MenuSet::registerAction(QAction* action) {
    const int id = action->data().toInt();
    // The first item with an id is the one addressed by it, as a search by
    // command id finds it.
    actions_.try_emplace(id, action);
}

bool setMenuState(MenuSet& menus, CommandId id, MenuState state) {
    QAction* action = menus.action(id);
    if (action == nullptr)
        return false;
    applyState(action, state);
    return true;
}

QAction* appendCommandItem(MenuSet& menus, QMenu* menu, CommandId id, int position) {
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> existing = menu->actions();
    // A negative position, or one past the last item, gives null, and insertAction then appends.
    // With three items, position 1 inserts before the second and position 3 appends.
    QAction* before = position >= 0 && position < existing.size() ? existing[position] : nullptr;
    auto* action = new QAction(commandText(commandRow(id), menus.kind(), false), menu);
    menu->insertAction(before, action);
    action->setData(commandNumber(id));
    applyState(action, MenuState::None);
    // If the menu set already holds this command, the new item is shown and works, but lookups go
    // on finding the earlier one.
    menus.registerAction(action);
    return action;
}

}  // namespace tallyclock
