// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTime>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "dialogkit/TemplateDialog.h"
#include "editor/AlarmEditor.h"
#include "editor/EditorControls.h"
#include "editor/EditorIds.h"
#include "editor/SettingForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QTimeEdit;

namespace tallyclock {

struct AppOptions;
class TypingLimit;
class UpDown;
class AlarmOutputs;
class SettingsStore;

// What the dialog works with; all of it outlives the dialog.
struct TimerSettingsEditorContext {
    SettingsStore& store;
    AppOptions& options;
    // The program's one sound output and the speech, for the alarm test.
    AlarmOutputs& outputs;
    // The timer panel's three setting lists (1001, 1002, 1003): the names
    // come from the first; closing through the buttons refills all three.
    std::array<QComboBox*, 3> panelLists{};
    // The local time of day; the system's when not set (tests fix it).
    std::function<QTime()> localTime;
};

// The modal dialog "タイマー設定" that creates, edits, orders and deletes the
// named timer settings and their alarms. The controls are the working state:
// nothing is kept apart from them until a setting is saved. This class lays
// out and wires the setting's controls; the alarm part is an AlarmEditor, and
// SettingForm converts between the controls' values and a TimerSetting.
class TimerSettingsDialog : public TemplateDialog {
    Q_OBJECT
  public:
    // A negative parameter opens the general mode; 0, 1 or 2 the row mode
    // for that row of the panel.
    TimerSettingsDialog(const TimerSettingsEditorContext& context, int parameter,
                        QWidget* owner = nullptr);
    ~TimerSettingsDialog() override;

    bool rowMode() const { return parameter_ >= 0; }
    // The control with that id; null for an unknown id.
    QWidget* control(int id) const { return controls_.control(id); }

    void loadSetting(const std::string& name);
    bool saveSetting();
    void deleteSetting();
    void moveName(int direction);
    void publishNames();

    AlarmEditor& alarms() { return *alarms_; }
    void addAlarm() { alarms_->addAlarm(); }
    void updateAlarm(int item) { alarms_->updateAlarm(item); }
    void revertAlarm(int item, int itemData) { alarms_->revertAlarm(item, itemData); }
    void deleteAlarm() { alarms_->deleteAlarm(); }
    void sortAlarmList() { alarms_->sortAlarmList(); }
    int selectedAlarm() const { return alarms_->selectedAlarm(); }
    void testAlarm(int callerId) { alarms_->testAlarm(callerId); }
    bool testTimerActive() const { return alarms_->testTimerActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void reject() override;
    void closeBoxAnswered(bool save) override;
    bool mayClose() override;

  public:
    // The form differs from the setting as last loaded or saved.
    bool formChanged() const;
    // Opened on a running row: shown to look at, nothing can be stored.
    bool viewOnly() const { return viewOnly_; }

  private:
    void buildNameRow(EditorBuilder& build);
    void buildDisplayKind(EditorBuilder& build);
    void buildClosingButtons(EditorBuilder& build);
    void finishLayout(QWidget* alarmArea);
    void connectControls();
    void setUpGeneralMode();
    void setUpRowMode();
    void closeDialog();

    std::optional<std::string> nameToSave();
    SettingForm readForm() const;
    // The setting as the form shows it, without its name; the alarms as
    // listed, in stored order.
    TimerSetting formSetting() const;
    void markStored();
    // Asks whether to save a changed form: true to go on closing (saved, or
    // the changes dropped), false to stay.
    bool closeAfterAsking();
    void showForm(const SettingForm& form);
    void setDurationUnit(bool minutes, int maxChars, int low, int high);

    void toggleDurationUnit();
    void onNameChosen(int index);
    void saveAndClose();
    void closeThroughButton();

    QTime now() const;

    TimerSettingsEditorContext context_;
    int parameter_;
    EditorControls controls_;
    AlarmEditor* alarms_ = nullptr;

    QComboBox* nameCombo_ = nullptr;
    QComboBox* rowName_ = nullptr;
    QTimeEdit* clockOffset_ = nullptr;
    QCheckBox* amPm_ = nullptr;
    QTimeEdit* elapsedStart_ = nullptr;
    QCheckBox* elapsedPast_ = nullptr;
    QTimeEdit* remainingEnd_ = nullptr;
    QLineEdit* duration_ = nullptr;
    UpDown* durationSpin_ = nullptr;
    TypingLimit* durationLimit_ = nullptr;
    QPushButton* durationUnit_ = nullptr;
    bool durationInMinutes_ = false;
    QPushButton* closeButton_ = nullptr;
    std::optional<TimerSetting> stored_;
    bool viewOnly_ = false;
};

// Runs the dialog modally over the owner until it is closed.
// The parameter is the command id minus 336: negative for the general mode.
void runTimerSettingsDialog(QWidget* owner, const TimerSettingsEditorContext& context,
                            int parameter);

}  // namespace tallyclock
