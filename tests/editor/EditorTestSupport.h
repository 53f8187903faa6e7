// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DesktopAlarmOutputs.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/SettingNameList.h"
#include "editor/TimerSettingsDialog.h"
#include "engine/AlarmActions.h"
#include "platform/SoundRecorder.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSettingStore.h"
#include "speech/SpeechEngine.h"
#include "support/RecordingSpeech.h"

namespace tallyclock::test {

// A temporary profile with its store, the options, the three setting lists of
// the panel and a fixed time of day.
class EditorFixture {
  public:
    // Builds the fixture in dependency order: the profile path, the store on it, the names, then
    // the options and the lists that read from that store. Without `names` nothing is written, so
    // the test starts from an empty profile.
    explicit EditorFixture(const std::vector<std::string>& names = {}) {
        path_ = dir_.filePath(QStringLiteral("tallyclock.ini")).toStdString();
        store = std::make_unique<SettingsStore>(path_);
        // The names must be in the store before `readSettingNames` below fills the shared model,
        // since the fixture does not refresh that model afterwards.
        if (!names.empty())
            writeSettingNames(*store, names);
        options = std::make_unique<AppOptions>(*store);
        // Every back end made here is built on the fixture's `spoken`, so no voice is needed on
        // the test machine. The lambda keeps `this`, which ties the fixture to the address it was
        // built at.
        speech.setBackEndFactory(kEngineSapi5, [this](const SpeechSettings&, SpeechParent) {
            return std::unique_ptr<SpeechBackEnd>(std::make_unique<RecordingSpeech>(spoken));
        });
        SpeechSettings voice;
        voice.engineKind = kEngineSapi5;
        speech.setEngineKind(speech.create(voice));
        // The panel's three lists share one model of the names.
        nameModel.reset(makeSettingNameModel(readSettingNames(*store), nullptr));
        for (auto& list : lists) {
            list = std::make_unique<QComboBox>();
            // The combo box does not take ownership of the model. `nameModel` keeps it, and the
            // three boxes share the entries while each has its own current index.
            list->setModel(nameModel.get());
            list->setCurrentIndex(0);
        }
    }

    // The list pointers and the clock lambda reach back into the fixture, so a dialog opened with
    // this context must be destroyed first. The lambda reads `clock` at each call, so a test can
    // move the time while the dialog is open.
    TimerSettingsEditorContext context() {
        return TimerSettingsEditorContext{
            *store, *options, outputs, {lists[0].get(), lists[1].get(), lists[2].get()}, [this] {
                return clock;
            }};
    }

    // The dialog shown as the dispatcher would show it (without blocking).
    std::unique_ptr<TimerSettingsDialog> open(int parameter = -31) {
        auto dialog = std::make_unique<TimerSettingsDialog>(context(), parameter);
        dialog->show();
        return dialog;
    }

    // Reads the bytes on disk rather than asking the store, so it shows what has really been
    // written. A file that cannot be opened, such as one not yet created, gives the same empty
    // string as an empty file.
    std::string fileText() const {
        QFile file(QString::fromStdString(path_));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }
    std::string path() const { return path_; }

    // `row` picks one of the three lists and must be 0 to 2, as the index is not checked.
    QStringList listItems(int row) const {
        QStringList items;
        for (int i = 0; i < lists[static_cast<std::size_t>(row)]->count(); ++i)
            items << lists[static_cast<std::size_t>(row)]->itemText(i);
        return items;
    }

    // Declared first and so destroyed last: the directory is removed only after the store and the
    // other users of its file are gone.
    QTemporaryDir dir_;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppOptions> options;
    // The main window's own alarm outputs: sound into the recording sink,
    // speech into `spoken`.
    SoundRecorder recorder;
    // Stands before `speech`, so it outlives the back ends that are built on it.
    std::vector<std::string> spoken;
    SpeechEngine speech;
    // Its initializer uses `speech` and `recorder`, so both must be declared above it.
    DesktopAlarmOutputs outputs{speech, {&recorder, {}, {}}};
    std::unique_ptr<QStringListModel> nameModel;
    std::array<std::unique_ptr<QComboBox>, 3> lists;
    QTime clock{14, 5, 9};

  private:
    // Filled at the start of the constructor body, before the store is made from it.
    std::string path_;
};

// Acting on the dialog as a user does.
template <typename T = QWidget>
T* widget(const TimerSettingsDialog& dialog, int id) {
    // The cast gives null both for an id without a control and for a control of another type.
    // Either one ends the whole test program through `qFatal`, so callers can use the result
    // unchecked.
    auto* found = qobject_cast<T*>(dialog.control(id));
    if (found == nullptr)
        qFatal("no control %d of that type", id);
    return found;
}

// The system sounds as the alarm picker lists them.
inline QStringList systemEntries() {
    QStringList entries;
    // A `string_view` need not end in a null character, so its size is passed along.
    for (std::string_view entry : kSystemSoundEntries)
        entries << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    return entries;
}

inline QStringList comboItems(const TimerSettingsDialog& dialog, int id) {
    auto* combo = widget<QComboBox>(dialog, id);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Sends a real mouse click to the middle of the control, so a disabled button ignores it as it
// would for a user. The id must belong to an existing control.
inline void click(const TimerSettingsDialog& dialog, int id) {
    QWidget* target = dialog.control(id);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// An editable combo box is typed into through its inner line edit. The result is null for a combo
// box that is not editable and for controls of other types.
inline QLineEdit* editOf(const TimerSettingsDialog& dialog, int id) {
    QWidget* target = dialog.control(id);
    if (auto* combo = qobject_cast<QComboBox*>(target))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(target);
}

// Types each character as a key press carrying its text (any script).
inline void typeText(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two QChars, which must travel in one key
        // event. For such a pair at i = 0, `length` is 2, both units are sent, and the loop goes
        // on at 2. A lone high surrogate at the end is sent by itself.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

// Replaces a field's text by typing.
inline void type(const TimerSettingsDialog& dialog, int id, const QString& text) {
    // Key events pass through the field's validator and emit `textEdited`, which `setText` would
    // not do. Delete comes before the typing, so an empty `text` still clears the field.
    QLineEdit* edit = editOf(dialog, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

inline QString textOf(const TimerSettingsDialog& dialog, int id) {
    QWidget* target = dialog.control(id);
    if (auto* combo = qobject_cast<QComboBox*>(target))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        return button->text();
    if (auto* picker = qobject_cast<QTimeEdit*>(target))
        return picker->text();
    // Labels and other widgets are read through their `text` property; a widget without one gives
    // an empty string.
    return target->property("text").toString();
}

inline bool isChecked(const TimerSettingsDialog& dialog, int id) {
    return widget<QAbstractButton>(dialog, id)->isChecked();
}

inline QTableView* alarmList(const TimerSettingsDialog& dialog) {
    return widget<QTableView>(dialog, editorid::kAlarmList);
}

inline int alarmCount(const TimerSettingsDialog& dialog) {
    return alarmList(dialog)->model()->rowCount();
}

// Clicks an alarm of the list.
inline void clickAlarm(const TimerSettingsDialog& dialog, int row) {
    QTableView* list = alarmList(dialog);
    // `visualRect` answers in viewport coordinates, hence the click on the viewport and not on the
    // table itself. The row must be scrolled into view for the click to land on it.
    const QRect cell = list->visualRect(list->model()->index(row, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// The rows of the alarm list as "time|kind|text|loop|data".
inline QStringList alarmRows(const TimerSettingsDialog& dialog) {
    const QAbstractItemModel* list = alarmList(dialog)->model();
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << list->index(r, c).data().toString();
        // The fifth part is no visible column but the user-role data kept on the row's first cell.
        // Parts are joined without escaping, so a "|" inside a text looks like a separator.
        cells << list->index(r, 0).data(Qt::UserRole).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Fills the editing controls and presses "追加".
inline void addAlarm(const TimerSettingsDialog& dialog, int seconds, int kindId,
                     const QString& text, int loop = 0) {
    type(dialog, editorid::kAlarmSeconds, QString::number(seconds));
    click(dialog, kindId);
    type(dialog, editorid::kAlarmText, text);
    // The loop controls are touched only for a sound file. One of the two play modes is then
    // always clicked, so the result does not hang on what an earlier call left selected; for other
    // kinds `loop` is ignored.
    if (kindId == editorid::kAlarmKindSound) {
        if (loop > 0) {
            click(dialog, editorid::kPlayLoop);
            type(dialog, editorid::kLoopSeconds, QString::number(loop));
        } else {
            click(dialog, editorid::kPlayOnce);
        }
    }
    click(dialog, editorid::kAddAlarm);
}

// Picks an entry of the name list as the user does, with the arrow key from
// the entry above it.
inline void chooseName(const TimerSettingsDialog& dialog, int index) {
    auto* combo = widget<QComboBox>(dialog, editorid::kNameCombo);
    // Setting the index from code does not emit `activated`, but the arrow key does. For index 3
    // the box is put on 2 and Down moves it to 3; for index 0 it starts from -1, no selection.
    combo->setCurrentIndex(index - 1);
    QTest::keyClick(combo, Qt::Key_Down);
}

// An empty result means either that no message was asked for or that its text was empty.
inline QString lastMessage() {
    const auto request = lastMessageRequest();
    return request ? request->text : QString();
}

}  // namespace tallyclock::test
