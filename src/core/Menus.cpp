// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "core/CommandIds.h"

namespace tallyclock {

namespace {

using T = MenuItemType;
using namespace command;
constexpr int kChecked = kMenuStateChecked;
constexpr int kGrayed = kMenuStateGrayed;

// "MAINMENU"; the items appended at start-up come after the last separator.
constexpr MenuTableEntry kMainMenu[] = {
    {T::Popup, 0, QT_TRANSLATE_NOOP("Menu", "設定等(&O)"), 0},
    {T::Command, kAllStartStop, QT_TRANSLATE_NOOP("Menu", "全Start(&S)\tCtrl+S"), 0},
    {T::Command, kAllPauseRestart, QT_TRANSLATE_NOOP("Menu", "全PAUSE(&P)\tCtrl+P"), 0},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kSettingsEditor, QT_TRANSLATE_NOOP("Menu", "ﾀｲﾏｰ設定(&T)\tCtrl+T"), 0},
    {T::Command, kTopmost, QT_TRANSLATE_NOOP("Menu", "最前面(&F)"), kChecked},
    {T::Command, kSoundSwitch, QT_TRANSLATE_NOOP("Menu", "音声(&V)"), kChecked},
    {T::Command, kNotifySwitch, QT_TRANSLATE_NOOP("Menu", "通知(&N)"), kChecked},
    {T::Command, kCompactWindow, QT_TRANSLATE_NOOP("Menu", "ｻｲｽﾞ変更(&Z)"), 0},
    {T::Popup, 0, QT_TRANSLATE_NOOP("Menu", "設定(&O)"), 0},
    {T::Command, kOptions, QT_TRANSLATE_NOOP("Menu", "全般(&B)"), 0},
    {T::Command, kSpeech, QT_TRANSLATE_NOOP("Menu", "SAPI(&S)"), 0},
    {T::Popup, 0, nullptr, 0},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kHelp, QT_TRANSLATE_NOOP("Menu", "ｵﾝﾗｲﾝﾍﾙﾌﾟ(&H)"), 0},
    {T::Command, kAbout, QT_TRANSLATE_NOOP("Menu", "About(&A)"), 0},
    {T::Separator, 0, nullptr, 0},
    {T::Popup, 0, nullptr, 0},
    {T::Popup, 0, "(&1)", 0},
    {T::Command, kStartStopToggle, QT_TRANSLATE_NOOP("Menu", "Start(&S)"), 0},
    {T::Command, kPauseToggle, QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)"), kGrayed},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kSettingCheck, QT_TRANSLATE_NOOP("Menu", "設定確認(&T)"), kGrayed},
    {T::Popup, 0, nullptr, 0},
    {T::Popup, 0, "(&2)", 0},
    {T::Command, kStartStopToggle + 1, QT_TRANSLATE_NOOP("Menu", "Start(&S)\tCtrl+S"), 0},
    {T::Command, kPauseToggle + 1, QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)\tCtrl+P"), kGrayed},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kSettingCheck + 1, QT_TRANSLATE_NOOP("Menu", "設定確認(&T)"), kGrayed},
    {T::Popup, 0, nullptr, 0},
    {T::Popup, 0, "(&3)", 0},
    {T::Command, kStartStopToggle + 2, QT_TRANSLATE_NOOP("Menu", "Start(&S)\tCtrl+S"), 0},
    {T::Command, kPauseToggle + 2, QT_TRANSLATE_NOOP("Menu", "PAUSE(&P)\tCtrl+P"), kGrayed},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kSettingCheck + 2, QT_TRANSLATE_NOOP("Menu", "設定確認(&T)"), kGrayed},
    {T::Popup, 0, nullptr, 0},
    {T::Command, kStopSound, QT_TRANSLATE_NOOP("Menu", "♪Stop"), 0},
    {T::Popup, 0, nullptr, 0},  // end of the bar
};

// "SUBMENU": the tray's popup "TRAY".
constexpr MenuTableEntry kTrayMenu[] = {
    {T::Popup, 0, QT_TRANSLATE_NOOP("Menu", "TRAY"), 0},
    {T::Command, kAllStartStop, QT_TRANSLATE_NOOP("Menu", "全Start"), 0},
    {T::Command, kAllPauseRestart, QT_TRANSLATE_NOOP("Menu", "全PAUSE"), 0},
    {T::Command, kStopSound, QT_TRANSLATE_NOOP("Menu", "♪Stop"), 0},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kSettingsEditor, QT_TRANSLATE_NOOP("Menu", "ﾀｲﾏｰ設定"), 0},
    {T::Command, kTopmost, QT_TRANSLATE_NOOP("Menu", "最前面"), kChecked},
    {T::Command, kSoundSwitch, QT_TRANSLATE_NOOP("Menu", "音声"), kChecked},
    {T::Command, kNotifySwitch, QT_TRANSLATE_NOOP("Menu", "通知"), kChecked},
    {T::Command, kCompactWindow, QT_TRANSLATE_NOOP("Menu", "ｻｲｽﾞ変更"), 0},
    {T::Popup, 0, QT_TRANSLATE_NOOP("Menu", "設定"), 0},
    {T::Command, kOptions, QT_TRANSLATE_NOOP("Menu", "全般"), 0},
    {T::Command, kSpeech, QT_TRANSLATE_NOOP("Menu", "SAPI"), 0},
    {T::Popup, 0, nullptr, 0},
    {T::Separator, 0, nullptr, 0},
    {T::Command, kHelp, QT_TRANSLATE_NOOP("Menu", "ｵﾝﾗｲﾝﾍﾙﾌﾟ"), 0},
    {T::Command, kAbout, QT_TRANSLATE_NOOP("Menu", "About"), 0},
    {T::Separator, 0, nullptr, 0},
    // One of the two shows: the window's state decides as the menu opens.
    {T::Command, kShowMainWindow, QT_TRANSLATE_NOOP("Menu", "表示"), 0},
    {T::Command, kToTray, QT_TRANSLATE_NOOP("Menu", "ﾀｽｸﾄﾚｲへ"), 0},
    {T::Command, kExit, QT_TRANSLATE_NOOP("Menu", "終了"), 0},
    {T::Popup, 0, nullptr, 0},
    {T::Popup, 0, nullptr, 0},  // end of the menu
};

QString menuText(const char* text) {
    return QCoreApplication::translate("Menu", text);
}

void applyState(QAction* action, int state) {
    const bool checked = state == kMenuStateChecked;
    if (checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
    action->setEnabled(state != kMenuStateGrayed);
}

bool isEnd(const MenuTableEntry& entry) {
    return entry.type == T::Popup && entry.text == nullptr;
}

}  // namespace

const MenuTableEntry* mainMenuTable() {
    return kMainMenu;
}

const MenuTableEntry* trayMenuTable() {
    return kTrayMenu;
}

const MenuTableEntry* MenuSet::buildInto(QMenu* menu, const MenuTableEntry* entry) {
    for (; !isEnd(*entry); ++entry) {
        switch (entry->type) {
            case T::Separator:
                menu->addSeparator();
                break;
            case T::Command: {
                QAction* action = menu->addAction(menuText(entry->text));
                action->setData(entry->commandId);
                applyState(action, entry->state);
                registerAction(action);
                break;
            }
            case T::Popup: {
                QMenu* sub = menu->addMenu(menuText(entry->text));
                entry = buildInto(sub, entry + 1);
                break;
            }
        }
    }
    return entry;
}

void MenuSet::buildMenuBar(QMenuBar* bar, const MenuTableEntry* table) {
    for (const MenuTableEntry* entry = table; !isEnd(*entry); ++entry) {
        if (entry->type == T::Popup) {
            QMenu* popup = bar->addMenu(menuText(entry->text));
            popups_.push_back(popup);
            entry = buildInto(popup, entry + 1);
        } else if (entry->type == T::Command) {
            QAction* action = bar->addAction(menuText(entry->text));
            action->setData(entry->commandId);
            applyState(action, entry->state);
            registerAction(action);
            popups_.push_back(nullptr);
        } else {
            bar->addSeparator();
            popups_.push_back(nullptr);
        }
    }
}

void MenuSet::buildPopupMenu(QMenu* root, const MenuTableEntry* table) {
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

QAction* MenuSet::action(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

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

int menuItemState(const MenuSet& menus, int commandId) {
    const QAction* action = menus.action(commandId);
    if (action == nullptr)
        return 0;
    if (!action->isEnabled())
        return kMenuStateGrayed;
    return action->isChecked() ? kMenuStateChecked : kMenuStateNone;
}

bool setMenuCheck(MenuSet& menus, int commandId, int mode) {
    QAction* action = menus.action(commandId);
    if (action == nullptr)
        return false;
    int state = mode;
    if (mode == -1)
        state = menuItemState(menus, commandId) == kMenuStateChecked ? kMenuStateNone
                                                                     : kMenuStateChecked;
    else if (mode != kMenuStateChecked && mode != kMenuStateGrayed)
        state = kMenuStateNone;
    applyState(action, state);
    return state != 0;
}

QAction* appendMenuItem(MenuSet& menus, QMenu* menu, MenuItemType type, int commandId,
                        const QString& text, QMenu* submenu, int position, int state) {
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> existing = menu->actions();
    QAction* before = position >= 0 && position < existing.size() ? existing[position] : nullptr;
    QAction* action = nullptr;
    if (type == MenuItemType::Separator) {
        action = menu->insertSeparator(before);
        return action;
    }
    if (type == MenuItemType::Popup && submenu != nullptr) {
        submenu->setTitle(text);
        action = menu->insertMenu(before, submenu);
    } else {
        action = new QAction(text, menu);
        menu->insertAction(before, action);
    }
    action->setData(commandId);
    applyState(action, state);
    if (type == MenuItemType::Command)
        menus.registerAction(action);
    return action;
}

}  // namespace tallyclock
