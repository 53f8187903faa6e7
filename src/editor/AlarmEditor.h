// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTime>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "editor/SettingForm.h"

class QComboBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class QWidget;

namespace tallyclock {

struct AppOptions;
class AlarmListModel;
class AlarmOutputs;
class EditorBuilder;
class EditorControls;

// The timer settings editor's alarm part: the list of a setting's alarms,
// the controls that edit one alarm, and the test playback of that alarm.
// It shares the dialog's controls by id: the dialog's display format and
// kind decide how a voice test shows the time and which way the list sorts.
class AlarmEditor : public QObject {
    Q_OBJECT
  public:
    struct Context {
        AlarmOutputs& outputs;
        const AppOptions& options;
        // The time of day the editor shows.
        std::function<QTime()> now;
    };

    AlarmEditor(QWidget& dialog, EditorControls& controls, Context context);
    ~AlarmEditor() override;

    // The frame lies below the controls drawn over it, so it comes first.
    QWidget* buildArea(EditorBuilder& build);
    void buildList(EditorBuilder& build);
    void buildEditor(EditorBuilder& build);
    void connectControls();

    // The controls' first state in each mode, at the time shown.
    void setUpGeneralMode(QTime shown);
    void setUpRowMode(QTime shown);
    // Shows a loaded setting's alarms; its texts join the text list.
    void load(const std::vector<AlarmEntry>& alarms);
    // What a save stores: the edited alarm taken in, the list sorted.
    // None when a text is too long to store (the user has been told).
    std::optional<std::vector<AlarmEntry>> alarmsToSave();
    // The list as it stands, unsorted and without the edit in the fields.
    const std::vector<AlarmEntry>& listed() const;

    QComboBox* textField() const { return text_; }
    bool overArea(const QPointF& position) const;
    void setTextFromDrop(const QString& path);

    void addAlarm();
    // False when the text was refused (the user has been told).
    bool updateAlarm(int item);
    void revertAlarm(int item, int itemData);
    void deleteAlarm();
    void sortAlarmList();
    int selectedAlarm() const;

    void testAlarm(int callerId);
    void stopTest();
    bool testTimerActive() const { return testTimer_.isActive(); }

  private:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onKindClicked(int id);
    // The user chose a kind: a text of another kind is cleared, for Undo.
    void onKindChosen(int id);
    void undoAlarmChanges();
    void onTimeChanged(const QTime& time);
    void onSecondsEdited();
    void chooseFile();
    void insertPlaceholder();
    bool checkText(QString& text);
    // Tells the user and says true when a text of this many characters does not fit.
    bool refuseLongText(qsizetype chars);
    void addRecentText(const QString& text, bool atTop);
    AlarmForm readForm(const QString& text) const;
    AlarmKind shownKind() const;
    void selectQuietly(int item);
    void playTestSound(const std::string& sound);
    void speakTest(const std::string& text);
    void setTestLooping(bool looping);

    QWidget& dialog_;
    EditorControls& controls_;
    Context context_;
    AlarmListModel* alarms_ = nullptr;
    QTableView* list_ = nullptr;
    QWidget* area_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLineEdit* seconds_ = nullptr;
    QComboBox* text_ = nullptr;
    QLabel* textCaption_ = nullptr;
    QPushButton* chooseFile_ = nullptr;
    QPushButton* placeholder_ = nullptr;
    QLineEdit* loopSeconds_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QTimer testTimer_;
    // A looping test plays until its own timer or the button ends it.
    bool testLooping_ = false;
    bool syncingTime_ = false;
    bool clearingList_ = false;
    // The kind radio the controls show, and what a change of kind cleared.
    int shownKindRadio_ = -1;
    int clearedKindRadio_ = -1;
    QString clearedText_;
    // While the program moves the selection: no alarm takes the controls.
    bool selectingQuietly_ = false;
};

}  // namespace tallyclock
