// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QWidget>
#include <array>

#include "core/TimeDisplay.h"
#include "dialogkit/DialogUnits.h"
#include "dialogkit/SettingNameList.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStringListModel;

namespace tallyclock {

struct AppOptions;
class SettingsStore;
class TimeSource;

// The three timer rows, one above the other: the setting list, the display
// and the button of each. It fills the main window's client area.
class TimerPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kNoSetting = kNoSettingName;
    static constexpr const char* kMeasureText = "pm 00：00：00";

    // Fills the lists (one model they share) from the store's list of names. The appearance pass is
    // left to the caller (it needs the options).
    TimerPanel(const SettingsStore& store, const AppOptions& options, const TimeSource& clock,
               QWidget* parent = nullptr);

    QComboBox* combo(int row) const { return combos_[static_cast<std::size_t>(row)]; }
    TimeDisplay* display(int row) const { return displays_[static_cast<std::size_t>(row)]; }
    QPushButton* button(int row) const { return buttons_[static_cast<std::size_t>(row)]; }
    // The names the three lists share.
    QStringListModel* names() const { return names_; }

    // Sizes from the template, before any appearance pass.
    int templateComboWidth() const { return templateCombo_.width(); }
    int templateButtonWidth() const { return templateButton_.width(); }
    int templateButtonHeight() const { return templateButton_.height(); }

    // Paints the display in the row's normal or overtime colours.
    void setDisplayColours(int row, bool overtime);
    // Re-reads the colours of all displays from the options.
    void refreshDisplayColours();

    // Which display lies under a point of the panel; -1 for none.
    int displayAt(const QPoint& pos) const;

  signals:
    // The row's button (1021+i), a double click on a display (213).
    void commandRequested(int commandId);
    // The user chose a new entry in a row's list.
    void selectionChanged(int row);
    // A right click on a display; the point is global.
    void rowMenuRequested(int row, const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  public:
    // The first row's hint, shown until the first setting exists.
    static QString firstSettingHint();

  private:
    // Readers hear which row and setting a display and a button belong to.
    void describeRow(int row);
    // Shows or takes away the first row's hint as the name list changes.
    void followNames();

    const AppOptions& options_;
    QStringListModel* names_ = nullptr;
    std::array<QComboBox*, 3> combos_{};
    std::array<TimeDisplay*, 3> displays_{};
    std::array<QPushButton*, 3> buttons_{};
    std::array<bool, 3> shownOvertime_{};
    std::array<bool, 3> coloured_{};
    QRect templateCombo_;
    QRect templateButton_;
};

}  // namespace tallyclock
