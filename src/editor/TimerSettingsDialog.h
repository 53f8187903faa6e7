// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTime>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "dialogkit/TemplateDialog.h"
#include "editor/SettingForm.h"

class QComboBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTableView;
class QTimeEdit;

namespace tallyclock {

struct AppOptions;
class AlarmListModel;
class TypingLimit;
class UpDown;
class AlarmOutputs;
class SettingsStore;

// Control ids of the timer settings dialog "DATADLG".
namespace editorid {
inline constexpr int kSaveAndClose = 11;
inline constexpr int kClose = 12;
inline constexpr int kNameCombo = 2001;  // general mode: editable list of names
inline constexpr int kRowName = 2002;    // row mode: the row's name, the only item
inline constexpr int kSave = 2011;
inline constexpr int kDelete = 2012;
inline constexpr int kMoveUp = 2013;
inline constexpr int kMoveDown = 2014;
inline constexpr int kKindClock = 2101;
inline constexpr int kKindElapsed = 2102;
inline constexpr int kKindRemaining = 2103;
inline constexpr int kClockBehind = 2104;
inline constexpr int kClockAhead = 2105;
inline constexpr int kElapsedFromStart = 2106;
inline constexpr int kElapsedAtTime = 2107;
inline constexpr int kRemainingFromStart = 2108;
inline constexpr int kRemainingAtTime = 2109;
inline constexpr int kClockOffset = 2201;
inline constexpr int kAmPm = 2202;
inline constexpr int kElapsedStart = 2203;
inline constexpr int kElapsedPast = 2204;
inline constexpr int kDuration = 2205;
inline constexpr int kDurationUnit = 2206;
inline constexpr int kRemainingEnd = 2207;
inline constexpr int kDurationSpin = 2208;
inline constexpr int kFormatHms = 2211;
inline constexpr int kFormatHours = 2212;
inline constexpr int kFormatMinutes = 2213;
inline constexpr int kFormatSeconds = 2214;
inline constexpr int kAlarmArea = 2221;
inline constexpr int kAlarmList = 2222;
inline constexpr int kAlarmTime = 2223;
inline constexpr int kAlarmSecondsSpin = 2224;
inline constexpr int kAlarmSeconds = 2225;
inline constexpr int kAlarmKindSound = 2231;
inline constexpr int kAlarmKindVoice = 2232;
inline constexpr int kAlarmKindCommand = 2233;
inline constexpr int kAlarmTextCaption = 2241;
inline constexpr int kAlarmText = 2242;
inline constexpr int kChooseFile = 2243;
inline constexpr int kPlayOnce = 2244;
inline constexpr int kPlayLoop = 2245;
inline constexpr int kLoopSeconds = 2246;
inline constexpr int kLoopSpin = 2247;
inline constexpr int kTest = 2248;
inline constexpr int kPlaceholder = 2249;
inline constexpr int kSortAlarms = 2250;
inline constexpr int kAddAlarm = 2251;
inline constexpr int kRevertAlarm = 2252;
inline constexpr int kDeleteAlarm = 2253;
inline constexpr int kUpdateAlarm = 2254;
}  // namespace editorid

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
// out and wires the controls; the alarm list lives in an AlarmListModel, and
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
    QWidget* control(int id) const;

    void loadSetting(const std::string& name);
    bool saveSetting();
    void deleteSetting();
    void moveName(int direction);
    void publishNames();

    void addAlarm();
    void updateAlarm(int item);
    void revertAlarm(int item, int itemData);
    void deleteAlarm();
    void sortAlarmList();
    int selectedAlarm() const;

    void testAlarm(int callerId);
    bool testTimerActive() const { return testTimer_.isActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void reject() override;
    void closeBoxAnswered(bool save) override;

  private:
    class Builder;

    void buildNameRow(Builder& build);
    void buildDisplayKind(Builder& build);
    void buildAlarmList(Builder& build);
    void buildAlarmEditor(Builder& build);
    void finishLayout(QWidget* alarmArea);
    void connectControls();
    void setUpGeneralMode();
    void setUpRowMode();
    void closeDialog();
    void stopTest();

    std::optional<std::string> nameToSave();
    SettingForm readForm() const;
    void showForm(const SettingForm& form);
    AlarmForm readAlarmForm(const QString& text) const;
    void setDurationUnit(bool minutes, int maxChars, int low, int high);
    void selectAlarmQuietly(int item);

    void onAlarmSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onAlarmKindClicked(int id);
    void onAlarmTimeChanged(const QTime& time);
    void onAlarmSecondsEdited();
    void toggleDurationUnit();
    void chooseFile();
    void insertPlaceholder();
    void onNameChosen(int index);
    void saveAndClose();
    void closeThroughButton();

    bool checkAlarmText(QString& text);
    void addRecentText(const QString& text, bool atTop);
    QTime now() const;
    bool checked(int id) const;
    void check(int id);

    bool overAlarmArea(const QPointF& position) const;

    TimerSettingsEditorContext context_;
    int parameter_;
    std::map<int, QWidget*> controls_;
    AlarmListModel* alarms_ = nullptr;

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
    QTableView* alarmList_ = nullptr;
    QWidget* alarmArea_ = nullptr;
    QTimeEdit* alarmTime_ = nullptr;
    QLineEdit* alarmSeconds_ = nullptr;
    QComboBox* alarmText_ = nullptr;
    QLabel* alarmTextCaption_ = nullptr;
    QPushButton* chooseFile_ = nullptr;
    QPushButton* placeholder_ = nullptr;
    QLineEdit* loopSeconds_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer testTimer_;
    bool syncingAlarmTime_ = false;
    bool clearingList_ = false;
    // While the program moves the selection: no alarm takes the controls.
    bool selectingQuietly_ = false;
};

// Runs the dialog modally over the owner and returns 0 when it is closed.
// The parameter is the command id minus 336: negative for the general mode.
int runTimerSettingsDialog(QWidget* owner, const TimerSettingsEditorContext& context,
                           int parameter);

}  // namespace tallyclock
