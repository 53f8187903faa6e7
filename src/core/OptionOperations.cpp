// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OptionOperations.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"
#include "desktop/PlatformLimits.h"
#include "settings/AppOptions.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"

namespace tallyclock {

namespace {

// Carries option values between the store, the options structure and the windows. applyAppearance
// loads colours and font first and then lays out the rows from the measured text. restoreSelection
// and saveSelection mirror the lists of the rows, and both do nothing unless saving is switched
// on. The three switch functions share one pattern: flip the option if asked, then write it to
// both menus. The always-on-top switch also changes window flags through this helper, which skips
// a missing window or an unchanged flag so that no window is hidden and shown without need.
void setStackedOnTop(QWidget* window, bool on) {
    if (window == nullptr || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it; bring it back where it was.
    if (visible)
        window->show();
}

}  // namespace

QSize applyAppearance(AppOptions& options, const SettingsStore& store, TimerPanel& panel) {
    SettingsStore::ReadSnapshot snapshot(store);
    for (int row = 0; row < command::kRowCount; ++row) {
        for (int overtime = 0; overtime < 2; ++overtime) {
            // Two slots per row, normal first and overtime second: row 2 in overtime is slot 5.
            // TimerPanel::setDisplayColours computes its slot the same way, so the two must change
            // together.
            const auto slot = static_cast<std::size_t>(row * 2 + overtime);
            options.textColors[slot] = options::kTextColor[row][overtime].read(store);
            options.backColors[slot] = options::kBackColor[row][overtime].read(store);
        }
    }
    options.fontSize = options::kFontSize.read(store);
    options.fontBold = options::kFontBold.read(store);

    // This is a copy of the panel's font, so size and weight change for the displays while the
    // lists and buttons keep theirs.
    QFont font = panel.font();
    font.setPixelSize(options.fontSize);
    font.setBold(options.fontBold);

    const int comboWidth = panel.templateComboWidth();
    const int buttonWidth = panel.templateButtonWidth();

    const QFontMetrics metrics(font);
    const QSize measured =
        metrics.size(Qt::TextSingleLine, QString::fromUtf8(TimerPanel::kMeasureText));
    const int displayWidth = measured.width() + 2;
    // With a text of 100 by 20 pixels and a button 24 high, the display is 102 wide and the row is
    // max(24, 26) = 26 high. The rows then start at 0, 26 and 52, and the panel is 3 * 26 + 2 = 80
    // high.
    const int rowHeight = std::max(panel.templateButtonHeight(), measured.height() + 6);

    for (int i = 0; i < command::kRowCount; ++i) {
        const int y = i * rowHeight;
        panel.combo(i)->setGeometry(0, y, comboWidth, rowHeight);
        QLabel* display = panel.display(i);
        display->setGeometry(comboWidth, y, displayWidth, rowHeight);
        display->setFont(font);
        // The button overlaps the display by one pixel.
        panel.button(i)->setGeometry(comboWidth + displayWidth - 1, y, buttonWidth, rowHeight);
    }
    // Comes after the colours are loaded. It is needed because setDisplayColours skips a row whose
    // overtime flag has not changed and would not notice new colours.
    panel.refreshDisplayColours();
    const QSize size(comboWidth + displayWidth + buttonWidth, 3 * rowHeight + 2);
    panel.setFixedSize(size);
    return size;
}

void restoreSelection(const SettingsStore& store, MainFrame& frame) {
    if (!options::kSaveSelection.read(store))
        return;
    TimerPanel& panel = *frame.panel();
    // Keeps the index of each row for the start pass below, which runs only after all rows have
    // their selection.
    std::array<int, 3> restored{};
    for (int i = 0; i < command::kRowCount; ++i) {
        const auto& entry = options::kSelection[static_cast<std::size_t>(i)];
        const QString name = QString::fromStdString(entry.read(store));
        QComboBox* combo = panel.combo(i);
        // This match ignores case. It gives -1 for a name that is not in the list, and the row
        // then falls back to entry 0.
        int index = combo->findText(name, Qt::MatchFixedString);
        if (index < 0)
            index = 0;
        combo->setCurrentIndex(index);
        restored[static_cast<std::size_t>(i)] = index;
        // Setting the index from code does not fire the list's activated signal, to which the
        // panel ties selectionChanged, so the signal is sent by hand. Entry 0 stands for no
        // setting and sends none.
        if (index > 0)
            emit panel.selectionChanged(i);
    }
    if (!options::kAutoStart.read(store))
        return;
    for (int i = 0; i < command::kRowCount; ++i) {
        // With restored indexes 2, 0, 1 this sends the command for rows 0 and 2. The same command
        // id also serves the Stop item, so the rows must not be running yet.
        if (restored[static_cast<std::size_t>(i)] > 0)
            frame.dispatchCommand(command::kStartStopToggle + i);
    }
}

void saveSelection(SettingsStore& store, const TimerPanel& panel) {
    if (!options::kSaveSelection.read(store))
        return;
    SettingsStore::WriteBatch batch(store);
    for (int i = 0; i < command::kRowCount; ++i) {
        const auto& entry = options::kSelection[static_cast<std::size_t>(i)];
        // The shown text is stored, not the index, so a selection can be found again after the
        // list has changed its order.
        entry.write(store, entry.fit(panel.combo(i)->currentText().toStdString()));
    }
}

void applyTopmost(AppOptions& options, MainFrame& frame, bool toggle) {
    if (toggle)
        options.topmost = !options.topmost;
    // The mode is given outright instead of -1, so both menus end up showing the option whatever
    // mark they had before.
    const int mode = options.topmost ? kMenuStateChecked : kMenuStateNone;
    setMenuCheck(frame.mainMenu(), command::kTopmost, mode);
    setMenuCheck(frame.trayMenu(), command::kTopmost, mode);
    // Must follow setMenuCheck, which enables the item in both modes and would undo an earlier
    // graying.
    if (windowPlacementLimited()) {
        markUnavailableHere(frame.mainMenu().action(command::kTopmost));
        markUnavailableHere(frame.trayMenu().action(command::kTopmost));
    }
    setStackedOnTop(&frame, options.topmost);
    setStackedOnTop(frame.compactWindow(), options.topmost);
}

// With toggle false this only brings the marks in line with the option. A flip changes the option
// in memory; nothing is written to the store here.
void applySoundSwitch(AppOptions& options, MainFrame& frame, bool toggle) {
    if (toggle)
        options.soundOn = !options.soundOn;
    const int mode = options.soundOn ? kMenuStateChecked : kMenuStateNone;
    setMenuCheck(frame.mainMenu(), command::kSoundSwitch, mode);
    setMenuCheck(frame.trayMenu(), command::kSoundSwitch, mode);
}

void applyNotifySwitch(AppOptions& options, MainFrame& frame, bool toggle) {
    if (toggle)
        options.notify = !options.notify;
    const int mode = options.notify ? kMenuStateChecked : kMenuStateNone;
    setMenuCheck(frame.mainMenu(), command::kNotifySwitch, mode);
    setMenuCheck(frame.trayMenu(), command::kNotifySwitch, mode);
}

}  // namespace tallyclock
