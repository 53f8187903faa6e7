// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OptionOperations.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "settings/AppOptions.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"

namespace tallyclock {

// Moves option values between the settings store and the panel. At start-up the stored colours and
// font go into the options, and the panel is then laid out from them; the stored setting names
// select an entry in each row's list, and rows may then resume or start. On the way out, the shown
// names go back to the store. Layout starts from the panel's template sizes, not from the current
// geometry, so it can be repeated without the sizes drifting.
QSize applyAppearance(AppOptions& options, const SettingsStore& store, TimerPanel& panel) {
    SettingsStore::ReadSnapshot snapshot(store);
    for (int row = 0; row < command::kRowCount; ++row) {
        for (int overtime = 0; overtime < 2; ++overtime) {
            // Two slots per row, normal time before overtime: row 2 in overtime uses 2 * 2 + 1 =
            // 5. TimerPanel::setDisplayColours computes the same index.
            const auto slot = static_cast<std::size_t>(row * 2 + overtime);
            options.textColors[slot] = options::kTextColor[row][overtime].read(store);
            options.backColors[slot] = options::kBackColor[row][overtime].read(store);
        }
    }
    options.fontSize = options::kFontSize.read(store);
    options.fontBold = options::kFontBold.read(store);

    QFont font = panel.font();
    font.setPixelSize(options.fontSize);
    font.setBold(options.fontBold);

    const int comboWidth = panel.templateComboWidth();
    const int buttonWidth = panel.templateButtonWidth();

    const QFontMetrics metrics(font);
    const QSize measured =
        metrics.size(Qt::TextSingleLine, QString::fromUtf8(TimerPanel::kMeasureText));
    const int displayWidth = measured.width() + 2;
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
    panel.refreshDisplayColours();
    // One pixel more than the widgets cover, because the button starts a pixel early: widths 80,
    // 100 and 60 give 240, while the button ends at 239.
    const QSize size(comboWidth + displayWidth + buttonWidth, 3 * rowHeight + 2);
    panel.setFixedSize(size);
    return size;
}

void restoreSelection(const SettingsStore& store, MainFrame& frame) {
    const bool saved = options::kSaveSelection.read(store);
    TimerPanel& panel = *frame.panel();
    std::array<int, 3> restored{};
    // With Save off the loop does not run, so the lists stay as they are and restored stays all
    // zero; resumeRows() below is still called.
    for (int i = 0; saved && i < command::kRowCount; ++i) {
        const auto& entry = options::kSelection[static_cast<std::size_t>(i)];
        const QString name = QString::fromStdString(entry.read(store));
        QComboBox* combo = panel.combo(i);
        int index = combo->findText(name, Qt::MatchFixedString);
        if (index < 0)
            index = 0;
        combo->setCurrentIndex(index);
        restored[static_cast<std::size_t>(i)] = index;
        // setCurrentIndex() does not raise the list's activated signal, so the choice is reported
        // here by hand. Index 0 is "---" and is not reported.
        if (index > 0)
            emit panel.selectionChanged(i);
    }
    // Resuming comes after the lists are set and before the start loop, whose isRunning() check
    // would otherwise toggle a resumed row off.
    frame.resumeRows();
    if (!saved || !options::kAutoStart.read(store))
        return;
    for (int i = 0; i < command::kRowCount; ++i) {
        // A row that went on from its record is running already.
        if (restored[static_cast<std::size_t>(i)] > 0 &&
            !frame.services().rows[static_cast<std::size_t>(i)]->isRunning())
            frame.dispatchCommand(CommandId::StartStopToggle, i);
    }
}

void saveSelection(SettingsStore& store, const TimerPanel& panel) {
    if (!options::kSaveSelection.read(store))
        return;
    SettingsStore::WriteBatch batch(store);
    for (int i = 0; i < command::kRowCount; ++i) {
        const auto& entry = options::kSelection[static_cast<std::size_t>(i)];
        entry.write(store, entry.fit(panel.combo(i)->currentText().toStdString()));
    }
}

}  // namespace tallyclock
