// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TimerSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/SettingNameList.h"
#include "dialogkit/TypingLimit.h"
#include "dialogkit/UpDown.h"
#include "editor/CompactControlStyle.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextHelpers.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "settings/UiLanguage.h"

namespace tallyclock {

using namespace editorid;
using namespace editortext;

namespace {

// Builds and runs the modal editor for timer settings. Loading takes a setting from the store
// through formOfSetting into showForm; saving goes back through readForm and settingOfForm, with
// the alarms supplied by the AlarmEditor. Both end in markStored, whose snapshot formChanged
// compares with the controls to decide whether closing has to ask. The order of the names is
// handled apart from the settings: moves change only the combo box until publishNames writes the
// list and refills the panel's lists.
const char* const kCaption = QT_TRANSLATE_NOOP("Editor", "タイマー設定");
// QT_TRANSLATE_NOOP only marks a text for translation and leaves the literal unchanged, so the
// translated text has to be fetched where the constant is used.
const char* const kViewOnlyCaption =
    QT_TRANSLATE_NOOP("Editor", "タイマー設定 － 実行中の設定は見るだけで変更できません");
const char* const kSaveChanges = QT_TRANSLATE_NOOP("Editor", "変更を保存しますか？");
const char* const kNoMoreNames = QT_TRANSLATE_NOOP("Editor", "これ以上は登録できません。　　");
const char* const kEnterName =
    QT_TRANSLATE_NOOP("Editor", "設定名を入力または選択してください。　　");
// %1 is the name of the section that cannot hold a setting.
const char* const kReservedName = QT_TRANSLATE_NOOP("Editor", "%1は設定名に使用できません。　　");
const char* const kConfirmDelete = QT_TRANSLATE_NOOP("Editor", "この設定を削除しますか？　　");
const char* const kUnitSeconds = QT_TRANSLATE_NOOP("Editor", "秒");
const char* const kUnitMinutes = QT_TRANSLATE_NOOP("Editor", "分");
const char* const kNoSetting = kNoSettingName;

// Cuts to the allowed length first and trims afterwards, so a blank left at the cut goes too.
// Saving and deleting share this, so the same typed text leads both to the same name.
std::string trimmedName(const QString& text) {
    std::string name = utf8(leftChars(text, kSettingNameRoom));
    trimBlanks(kTrimBoth, name);
    return name;
}

// The first dropped item when it is a local file.
std::optional<QString> firstLocalFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    // Only the first item counts: a web address in first place refuses the drop even when a local
    // file follows it.
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return std::nullopt;
    return url.toLocalFile();
}

// The display kind's and format's radios, one line per kind.
using RadioRow = EditorBuilder::Radio;
// buildDisplayKind picks these rows by index: 0 to 2 are the kinds, 3 and 4 the offset's sign, 5
// and 6 the elapsed start, 7 and 8 the remaining end. Inserting or reordering a row means changing
// those indexes. Rows with the same second value are alternatives to each other.
constexpr RadioRow kFormRadios[] = {
    {kKindClock, 1, "kindClock", QT_TRANSLATE_NOOP("Editor", "時計表示"), {12, 46, 40, 13}},
    {kKindElapsed, 1, "kindElapsed", QT_TRANSLATE_NOOP("Editor", "経過時間"), {12, 64, 40, 13}},
    {kKindRemaining, 1, "kindRemaining", QT_TRANSLATE_NOOP("Editor", "残り時間"), {12, 82, 40, 13}},
    {kClockBehind, 2, "clockBehind", QT_TRANSLATE_NOOP("Editor", "－"), {86, 46, 16, 13}},
    {kClockAhead, 2, "clockAhead", QT_TRANSLATE_NOOP("Editor", "＋"), {110, 46, 16, 13}},
    {kElapsedFromStart,
     3,
     "elapsedFromStart",
     QT_TRANSLATE_NOOP("Editor", "Start押下時"),
     {86, 64, 60, 14}},
    {kElapsedAtTime, 3, "elapsedAtTime", "", {200, 64, 8, 14}},
    {kRemainingFromStart,
     4,
     "remainingFromStart",
     QT_TRANSLATE_NOOP("Editor", "Start押下時＋"),
     {86, 82, 50, 13}},
    {kRemainingAtTime, 4, "remainingAtTime", "", {200, 82, 8, 13}},
};
constexpr RadioRow kFormatRadios[] = {
    {kFormatHms, 5, "formatHms", QT_TRANSLATE_NOOP("Editor", "hh：mm：ss"), {12, 114, 40, 13}},
    {kFormatHours,
     5,
     "formatHours",
     QT_TRANSLATE_NOOP("Editor", "999 hour (時間)"),
     {65, 114, 60, 13}},
    {kFormatMinutes,
     5,
     "formatMinutes",
     QT_TRANSLATE_NOOP("Editor", "999 min (分)"),
     {138, 114, 60, 13}},
    {kFormatSeconds,
     5,
     "formatSeconds",
     QT_TRANSLATE_NOOP("Editor", "999 sec (秒)"),
     {200, 114, 60, 13}},
};

}  // namespace

// The steps depend on their order: finishLayout and connectControls work on widgets that must
// already exist, and the mode set-up then writes values into them. markStored comes last, so the
// values the dialog opens with count as unchanged.
TimerSettingsDialog::TimerSettingsDialog(const TimerSettingsEditorContext& context, int parameter,
                                         QWidget* owner)
    : TemplateDialog(owner, tx(kCaption), CloseBox::Closes),
      context_(context),
      parameter_(parameter) {
    setModal(true);
    // The alarm editor gets the clock as a callback to now(), so a local time set in the context
    // applies to it as well.
    alarms_ = new AlarmEditor(*this, controls_,
                              {context_.outputs, context_.options, [this] { return now(); }});

    EditorBuilder build(*this, controls_);
    QWidget* area = alarms_->buildArea(build);
    buildNameRow(build);
    buildDisplayKind(build);
    alarms_->buildList(build);
    alarms_->buildEditor(build);
    buildClosingButtons(build);
    setFixedSize(build.units().x(290), build.units().y(350));
    finishLayout(area);
    connectControls();

    if (rowMode()) {
        setUpRowMode();
    } else {
        setUpGeneralMode();
    }
    markStored();
}

TimerSettingsDialog::~TimerSettingsDialog() = default;

void TimerSettingsDialog::buildNameRow(EditorBuilder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "設定"), {6, 13, 14, 8});
    // Two name fields share this one place. The set-up for the mode hides one of them: the
    // editable list stays in general mode, the plain one in row mode.
    nameCombo_ = build.editableList(kNameCombo, "settingName", 16, {24, 10, 50, 13});
    rowName_ = build.place(new QComboBox(this), kRowName, "rowSettingName", {24, 10, 50, 13});
    QPalette palette = rowName_->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    rowName_->setPalette(palette);
    rowName_->setAutoFillBackground(true);
    build.label(QT_TRANSLATE_NOOP("Editor", "順序"), {82, 13, 14, 8});
    build.button(kMoveUp, "moveUp", "↑", {98, 10, 20, 13});
    build.button(kMoveDown, "moveDown", "↓", {120, 10, 20, 13});
    build.button(kDelete, "deleteSetting", QT_TRANSLATE_NOOP("Editor", "削除"), {200, 10, 40, 14});
    build.button(kSave, "saveSetting", QT_TRANSLATE_NOOP("Editor", "更新"), {242, 10, 40, 14});
}

void TimerSettingsDialog::buildDisplayKind(EditorBuilder& build) {
    // Each kind's line: its radio, then the controls of that kind. The
    // creation order is the tab order.
    const auto radio = [&build](const RadioRow& row) { build.radio(row); };
    build.label(QT_TRANSLATE_NOOP("Editor", "表示種類"), {6, 36, 40, 8});
    for (int i = 0; i < 3; ++i)
        radio(kFormRadios[i]);
    build.label(QT_TRANSLATE_NOOP("Editor", " …  時差"), {52, 46, 30, 13});
    radio(kFormRadios[3]);
    radio(kFormRadios[4]);
    clockOffset_ = build.picker(kClockOffset, "clockOffset", "HH'：'mm", {138, 46, 34, 13});
    amPm_ =
        build.check(kAmPm, "amPm", QT_TRANSLATE_NOOP("Editor", " am/pm表示"), {200, 46, 50, 14});
    build.label(QT_TRANSLATE_NOOP("Editor", " …  開始"), {52, 64, 30, 15});
    radio(kFormRadios[5]);
    radio(kFormRadios[6]);
    elapsedStart_ =
        build.picker(kElapsedStart, "elapsedStart", "HH'：'mm'：'ss", {210, 64, 44, 14});
    elapsedPast_ = build.check(kElapsedPast, "elapsedPast", QT_TRANSLATE_NOOP("Editor", "過去"),
                               {256, 64, 26, 14});
    build.label(QT_TRANSLATE_NOOP("Editor", " …  終了"), {52, 82, 30, 13});
    radio(kFormRadios[7]);
    radio(kFormRadios[8]);
    // Starts in seconds, with five characters and a range up to 86399, the last second of a day.
    // loadSetting returns to these same limits, while toggleDurationUnit uses ranges that begin at
    // 1.
    const EditorBuilder::NumberField duration =
        build.number(kDuration, kDurationSpin, "duration", 5, 0, 86399, {138, 82, 34, 13});
    duration_ = duration.field;
    durationSpin_ = duration.spin;
    durationLimit_ = duration.limit;
    // "min" needs more room than 分; the time picker's radio starts at 200.
    const int unitWidth = currentUiLanguage() == UiLanguage::English ? 20 : 12;
    durationUnit_ =
        build.button(kDurationUnit, "durationUnit", kUnitSeconds, {173, 82, unitWidth, 13});
    remainingEnd_ =
        build.picker(kRemainingEnd, "remainingEnd", "HH'：'mm'：'ss", {210, 82, 44, 13});

    build.label(QT_TRANSLATE_NOOP("Editor", "表示形式"), {6, 104, 40, 8});
    for (const RadioRow& row : kFormatRadios)
        radio(row);
}

void TimerSettingsDialog::buildClosingButtons(EditorBuilder& build) {
    build.button(kSaveAndClose, "saveAndClose", QT_TRANSLATE_NOOP("Editor", "更新して閉じる"),
                 {178, 327, 50, 16});
    closeButton_ =
        build.button(kClose, "close", QT_TRANSLATE_NOOP("Editor", "閉じる"), {232, 327, 50, 16});
    closeButton_->setDefault(true);
}

void TimerSettingsDialog::finishLayout(QWidget* alarmArea) {
    // A file dropped anywhere on the alarm area, its fields included, is taken
    // by the dialog: the fields inside it do not take drops of their own.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) {
        // A nested widget's position is relative to its own parent, so it is mapped to the dialog
        // before being compared with the area's geometry. A widget that only partly overlaps the
        // area keeps its drop setting.
        const QPoint at = child->mapTo(this, QPoint(0, 0));
        if (child != alarmArea && alarmArea->geometry().contains(QRect(at, child->size())))
            child->setAcceptDrops(false);
    }

    auto* compact = new CompactControlStyle;
    // setStyle does not take ownership of a style, so the dialog becomes its parent and deletes
    // it.
    compact->setParent(this);
    // Only direct children are visited, which leaves the inner parts of compound widgets with
    // their own style.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QRadioButton*>(child) != nullptr ||
            qobject_cast<QCheckBox*>(child) != nullptr ||
            qobject_cast<QTimeEdit*>(child) != nullptr)
            child->setStyle(compact);

    // Qt's radio indicator takes more room than the template allowed for, so
    // these texts would be cut: they grow to the right, short of the next
    // control on their line; nothing else moves.
    const DialogUnits units = DialogUnits::of(font());
    // Widens a control to its size hint but ends it one pixel before nextLeft, which is given in
    // dialog units like the template's coordinates. A control is not made narrower than laid out
    // unless that room is smaller.
    const auto showWhole = [&](int id, int nextLeft) {
        QWidget* widget = control(id);
        const int room = units.x(nextLeft) - 1 - widget->x();
        widget->resize(std::min(std::max(widget->width(), widget->sizeHint().width()), room),
                       widget->height());
    };
    showWhole(kFormatHms, 65);
    showWhole(kAlarmKindCommand, 244);
    showWhole(kPlayOnce, 88);

    // Tab order follows the template.
    QWidget* previous = nullptr;
    // children() lists the widgets in the order they were created, and each one is linked to the
    // one before it. Moving a build call therefore also moves its control in the tab order.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QLabel*>(widget) != nullptr)
            continue;
        if (previous != nullptr)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void TimerSettingsDialog::connectControls() {
    // Ids that belong to no button are passed over without a message, so a mistyped id shows up
    // only as a button that does nothing.
    const auto clicked = [this](int id, auto method) {
        if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
            connect(button, &QAbstractButton::clicked, this, method);
    };
    clicked(kSave, [this] { saveSetting(); });
    clicked(kDelete, [this] { deleteSetting(); });
    clicked(kMoveUp, [this] { moveName(-1); });
    clicked(kMoveDown, [this] { moveName(1); });
    clicked(kDurationUnit, [this] { toggleDurationUnit(); });
    alarms_->connectControls();
    clicked(kSaveAndClose, [this] { saveAndClose(); });
    clicked(kClose, [this] { closeThroughButton(); });
    // activated is sent only for a choice made by the user. The setCurrentIndex calls in
    // saveSetting, deleteSetting and moveName therefore load no setting by themselves.
    connect(nameCombo_, &QComboBox::activated, this, &TimerSettingsDialog::onNameChosen);
    // The filter goes on both the list and its line edit, since either can be the object that
    // receives the key press.
    for (QComboBox* combo : {nameCombo_, alarms_->textField()}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        // Typing a name picks no entry, even when the typing ends: only a
        // choice from the list loads a setting.
        disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    }
}

void TimerSettingsDialog::setUpGeneralMode() {
    if (QComboBox* names = context_.panelLists[0]) {
        QStringList items;
        items.reserve(names->count());
        // Starts at 1 because entry 0 of a panel list is not taken over as a name; publishNames
        // selects that entry when a row's former name is gone.
        for (int i = 1; i < names->count(); ++i)
            items << names->itemText(i);
        nameCombo_->addItems(items);
    }
    // Adding items to an empty combo box selects the first one. The selection is undone so that
    // the dialog opens with no name and no setting loaded.
    nameCombo_->setCurrentIndex(-1);
    nameCombo_->clearEditText();
    rowName_->hide();
    // Checks one radio in each of the five groups of the display kind and format.
    for (int id : {kKindClock, kClockBehind, kElapsedFromStart, kRemainingFromStart, kFormatHms})
        controls_.check(id);
    clockOffset_->setTime(QTime(0, 0));
    // The clock is read once, so the start time, the end time and the alarm controls all begin
    // from the same second.
    const QTime shown = now();
    elapsedStart_->setTime(shown);
    remainingEnd_->setTime(shown);
    alarms_->setUpGeneralMode(shown);
}

void TimerSettingsDialog::setUpRowMode() {
    // Row mode guarantees a parameter of at least 0, which the cast needs. Anything above 2 uses
    // the third list.
    QComboBox* rowList = context_.panelLists[static_cast<std::size_t>(std::min(parameter_, 2))];
    const QString name =
        rowList != nullptr ? leftChars(rowList->currentText(), kSettingNameRoom) : QString();
    // A disabled panel list is the sign that its row is running. A row without a list counts as
    // idle.
    const bool rowIdle = rowList == nullptr || rowList->isEnabled();
    viewOnly_ = !rowIdle;
    // Its buttons are grey; the title says why.
    if (viewOnly_)
        setWindowTitle(tx(kViewOnlyCaption));
    nameCombo_->hide();
    // The shown name is the only entry, so the row's setting cannot be swapped for another one
    // here.
    rowName_->addItem(name);
    rowName_->setCurrentIndex(0);
    // Deleting stays off in row mode even when the row is idle; the buttons below depend on
    // whether it runs.
    control(kDelete)->setEnabled(false);
    for (int id : {kSave, kDeleteAlarm, kRevertAlarm, kAddAlarm, kUpdateAlarm, kSaveAndClose})
        control(id)->setEnabled(rowIdle);
    const QTime shown = now();
    clockOffset_->setTime(shown);
    alarms_->setUpRowMode(shown);
    // Loading comes last because it writes over control values set before it.
    loadSetting(utf8(name));
}

// Drops the milliseconds, so 09:30:15.480 becomes 09:30:15: the controls and the stored times work
// in whole seconds.
QTime TimerSettingsDialog::now() const {
    const QTime time = context_.localTime ? context_.localTime() : QTime::currentTime();
    return QTime(time.hour(), time.minute(), time.second());
}

// ---- The form of the display kind and format

SettingForm TimerSettingsDialog::readForm() const {
    const auto checked = [this](int id) { return controls_.checked(id); };
    SettingForm form;
    // Clock is the fallback when neither of the other two radios is checked; the format below
    // falls back to HMS in the same way.
    form.kind = checked(kKindRemaining) ? Remaining : checked(kKindElapsed) ? Elapsed : Clock;
    form.clockAhead = checked(kClockAhead);
    form.amPm = amPm_->isChecked();
    form.clockOffset = clockOffset_->time();
    form.elapsedAtTime = checked(kElapsedAtTime);
    form.elapsedStart = elapsedStart_->time();
    form.elapsedPast = elapsedPast_->isChecked();
    form.remainingAtTime = checked(kRemainingAtTime);
    form.remainingEnd = remainingEnd_->time();
    form.duration = unsignedNumber(duration_->text());
    // The unit lives in a member, not in the button's text, which changes with the language.
    form.durationInMinutes = durationInMinutes_;
    form.format = checked(kFormatSeconds)   ? Seconds
                  : checked(kFormatMinutes) ? Minutes
                  : checked(kFormatHours)   ? Hours
                                            : HMS;
    return form;
}

// Everything but the duration's unit, which has a control logic of its own.
void TimerSettingsDialog::showForm(const SettingForm& form) {
    elapsedStart_->setTime(form.elapsedStart);
    remainingEnd_->setTime(form.remainingEnd);
    // Adding the enum value to the first id works only while the radio ids follow each other in
    // the order of DisplayKind's values. The format radios at the end depend on DisplayFormat in
    // the same way.
    controls_.check(kKindClock + form.kind);
    controls_.check(form.clockAhead ? kClockAhead : kClockBehind);
    controls_.check(form.elapsedAtTime ? kElapsedAtTime : kElapsedFromStart);
    controls_.check(form.remainingAtTime ? kRemainingAtTime : kRemainingFromStart);
    duration_->setText(QString::number(form.duration));
    clockOffset_->setTime(form.clockOffset);
    amPm_->setChecked(form.amPm);
    elapsedPast_->setChecked(form.elapsedPast);
    controls_.check(kFormatHms + form.format);
}

// Keeps the flag, the button's text, the typing limit and the spin range in step. The number in
// the field is not converted; the callers see to that.
void TimerSettingsDialog::setDurationUnit(bool minutes, int maxChars, int low, int high) {
    durationInMinutes_ = minutes;
    durationUnit_->setText(tx(minutes ? kUnitMinutes : kUnitSeconds));
    durationLimit_->setMaxChars(maxChars);
    durationSpin_->setRange(low, high);
}

void TimerSettingsDialog::toggleDurationUnit() {
    const int value = unsignedNumber(duration_->text());
    if (!durationInMinutes_) {
        // 1440 minutes and the 86400 seconds below are both one full day. The unit changes before
        // the text is written, so limit and range already suit the new number.
        setDurationUnit(true, 4, 1, 1440);
        // Rounds up to whole minutes: 90 seconds give (90 + 59) / 60 = 2, while 60 give 1 and 0
        // stays 0. Switching back multiplies by 60, so those 90 seconds return as 120.
        duration_->setText(QString::number((value + 59) / 60));
    } else {
        setDurationUnit(false, 5, 1, 86400);
        // Multiplied in 64 bits, so a large typed number does not overflow an int.
        duration_->setText(QString::number(static_cast<long long>(value) * 60));
    }
}

void TimerSettingsDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (alarms_->overArea(event->position()) && firstLocalFile(event->mimeData()))
        event->acceptProposedAction();
}

void TimerSettingsDialog::dragMoveEvent(QDragMoveEvent* event) {
    if (alarms_->overArea(event->position()) && firstLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        // The pointer can leave the alarm area while still over the dialog, so the drop has to be
        // refused again here.
        event->ignore();
    }
}

void TimerSettingsDialog::dropEvent(QDropEvent* event) {
    // The dialog as a whole accepts drops, so the place is checked once more at the moment of
    // release.
    if (!alarms_->overArea(event->position()))
        return;
    if (const auto path = firstLocalFile(event->mimeData())) {
        alarms_->setTextFromDrop(*path);
        event->acceptProposedAction();
    }
}

void TimerSettingsDialog::onNameChosen(int index) {
    if (index < 0)
        return;
    // Ends a running test before the alarms it was started from are replaced.
    alarms_->stopTest();
    loadSetting(utf8(nameCombo_->itemText(index)));
}

// ---- Loading, saving, deleting and ordering settings

void TimerSettingsDialog::loadSetting(const std::string& name) {
    const TimerSetting setting = loadTimerSetting(context_.store, name);
    // The current controls are passed in as the starting form, because formOfSetting keeps the
    // values that the loaded setting says nothing about.
    showForm(formOfSetting(setting, readForm(), now()));
    // The field now holds seconds, so a unit left on minutes would turn 300 seconds into 300
    // minutes at the next save. The range begins at 0 because a stored duration can be 0. Other
    // settings leave the unit as it was.
    if (loadsDuration(setting))
        setDurationUnit(false, 5, 0, 86399);
    alarms_->load(setting.alarms);
    markStored();
}

// Builds the value used for the snapshot and for the later comparison. Both must come from here,
// otherwise a difference in how they are built would count as a change by the user.
TimerSetting TimerSettingsDialog::formSetting() const {
    TimerSetting setting = settingOfForm(readForm());
    setting.alarms = alarms_->listed();
    // The texts are cut to the same length as in saveSetting, so the part beyond it does not count
    // as a change.
    for (AlarmEntry& alarm : setting.alarms)
        utf8Truncate(alarm.text, kAlarmTextRoom);
    // Sorting makes the comparison ignore the order in which the alarms happen to be listed.
    sortAlarms(setting.alarms, setting.displayKind);
    return setting;
}

void TimerSettingsDialog::markStored() {
    stored_ = formSetting();
}

bool TimerSettingsDialog::formChanged() const {
    // Without a snapshot there is nothing to compare with, and the answer is false.
    return stored_ && formSetting() != *stored_;
}

bool TimerSettingsDialog::closeAfterAsking() {
    // A view-only dialog closes without the question, since its save buttons are disabled.
    if (viewOnly_ || !formChanged())
        return true;
    switch (showMessage(this, MessageKind::YesNoCancel, tx(kSaveChanges))) {
        case MessageResult::Yes:
            // As 更新 saves, and the name joins the lists as closing does.
            if (!saveSetting())
                return false;
            // closeThroughButton publishes again afterwards, but mayClose does not, so a newly
            // saved name would otherwise be missing from the lists on that path.
            publishNames();
            return true;
        case MessageResult::No:
            return true;
        // Cancel ends here, as does any other answer, and the dialog stays open with the form
        // untouched.
        default:
            return false;
    }
}

bool TimerSettingsDialog::mayClose() {
    return closeAfterAsking();
}

// An empty result means the reason has already been shown, so the caller only has to stop.
std::optional<std::string> TimerSettingsDialog::nameToSave() {
    if (rowMode()) {
        // A row showing "---" has no setting: that entry never names a section.
        std::string name = utf8(leftChars(rowName_->currentText(), kSettingNameRoom));
        if (name == kNoSetting) {
            showMessage(this, MessageKind::Stop, tx(kEnterName));
            return std::nullopt;
        }
        return name;
    }
    // With 99 names one more still fits; from 100 on the save stops before the typed name is
    // looked at.
    if (nameCombo_->count() > 99) {
        showMessage(this, MessageKind::Stop, tx(kNoMoreNames));
        return std::nullopt;
    }
    std::string name = trimmedName(nameCombo_->currentText());
    if (name.empty()) {
        showMessage(this, MessageKind::Stop, tx(kEnterName));
        return std::nullopt;
    }
    // "Default" and the section that holds the options are never a setting;
    // the refusal names the section the name would overwrite.
    if (!isUsableSettingName(context_.store, name)) {
        const std::string& options = context_.store.currentSection();
        // When the options section is itself called "Default" in any case, this is false and the
        // message uses the fixed spelling.
        const bool isOptions = equalsIgnoringCase(name, options) &&
                               !equalsIgnoringCase(name, SettingsStore::kDefaultSectionName);
        showMessage(this, MessageKind::Stop,
                    tx(kReservedName).arg(isOptions ? q(options) : QStringLiteral("Default")));
        return std::nullopt;
    }
    return name;
}

// Everything that can refuse comes before saveTimerSetting, so a result of false means this method
// has written nothing to the store.
bool TimerSettingsDialog::saveSetting() {
    const std::optional<std::string> name = nameToSave();
    if (!name)
        return false;
    TimerSetting setting = settingOfForm(readForm());
    setting.name = *name;

    std::optional<std::vector<AlarmEntry>> alarms = alarms_->alarmsToSave();
    if (!alarms)
        return false;
    setting.alarms = std::move(*alarms);
    // Cut before the check below, so that the check sees exactly the text that would be stored.
    for (AlarmEntry& alarm : setting.alarms)
        utf8Truncate(alarm.text, kAlarmTextRoom);
    // A text the profile's encoding cannot hold stops the whole save.
    if (auto refusal = timerSettingRefusal(context_.store, setting)) {
        showMessage(this, MessageKind::Stop, q(*refusal));
        return false;
    }
    saveTimerSetting(context_.store, setting);
    // The saved state becomes the new reference, so closing right after a save asks nothing.
    markStored();

    // The name is added only when no entry matches it regardless of case: saving "tea" with "Tea"
    // in the list adds no second entry. In row mode the list is hidden and stays untouched.
    if (!rowMode() && findIgnoringCase(nameCombo_, q(setting.name)) < 0) {
        // The field keeps the name as typed.
        const QString typed = nameCombo_->currentText();
        const int index = nameCombo_->currentIndex();
        nameCombo_->addItem(q(setting.name));
        // Adding to an empty list makes Qt select the new entry, moving the index from -1 to 0 and
        // replacing the typed text. Both are put back, the index first, because setting it can
        // change the text again.
        if (nameCombo_->currentIndex() != index)
            nameCombo_->setCurrentIndex(index);
        if (nameCombo_->currentText() != typed)
            nameCombo_->setEditText(typed);
    }
    return true;
}

void TimerSettingsDialog::deleteSetting() {
    // The text in the field decides what is deleted, not the selected entry, so a typed name works
    // as well.
    const std::string name = trimmedName(nameCombo_->currentText());
    if (name.empty())
        return;
    if (showMessage(this, MessageKind::YesNo, tx(kConfirmDelete)) != MessageResult::Yes)
        return;
    // The setting leaves the store at once, whereas the stored list of names follows only with
    // publishNames.
    deleteTimerSetting(context_.store, name);
    const int index = findIgnoringCase(nameCombo_, q(name));
    // A name that is not in the list has no neighbour to move on to, so the controls stay as they
    // are.
    if (index < 0)
        return;
    nameCombo_->removeItem(index);
    if (nameCombo_->count() == 0) {
        nameCombo_->setCurrentIndex(-1);
        nameCombo_->clearEditText();
        // No entry is left to show, so the form is filled again from what the store now returns
        // for the deleted name, and a new snapshot is taken.
        loadSetting(name);
        return;
    }
    // The entry that moves up into the gap is selected, or the new last one: deleting index 2 of
    // three names leaves two, and min(2, 1) selects index 1.
    const int selected = std::min(index, nameCombo_->count() - 1);
    nameCombo_->setCurrentIndex(selected);
    // Selecting in code does not send activated, so the setting is loaded explicitly.
    loadSetting(utf8(nameCombo_->itemText(selected)));
}

void TimerSettingsDialog::moveName(int direction) {
    if (rowMode())
        return;
    const int index = nameCombo_->currentIndex();
    if (index < 0)
        return;
    // The text and index are kept because removing the entry changes the combo box's own
    // selection.
    const QString name = nameCombo_->itemText(index);
    nameCombo_->removeItem(index);
    // The count is taken after the removal, so it is the position behind the last entry. For the
    // last of three names moved down, clamp(3, 0, 2) gives 2 and it returns to its place; moved
    // up, it lands at 1.
    const int position = std::clamp(index + direction, 0, nameCombo_->count());
    nameCombo_->insertItem(position, name);
    nameCombo_->setCurrentIndex(position);
}

void TimerSettingsDialog::publishNames() {
    // In row mode the list was never filled from the panel, so writing it would replace the stored
    // names with an empty list.
    if (rowMode())
        return;
    std::vector<std::string> names;
    for (int i = 0; i < nameCombo_->count(); ++i) {
        std::string name = utf8(nameCombo_->itemText(i));
        trimBlanks(kTrimBoth, name);
        names.push_back(std::move(name));
    }
    writeSettingNames(context_.store, names);
    // What each row shows is noted before the lists are refilled, because afterwards the
    // selections can no longer be read back.
    std::array<QString, 3> remembered;
    for (std::size_t i = 0; i < remembered.size(); ++i)
        if (const QComboBox* list = context_.panelLists[i])
            remembered[i] = leftChars(list->currentText(), kSettingNameRoom);
    setSettingNames(context_.panelLists, names);
    for (std::size_t i = 0; i < remembered.size(); ++i)
        if (QComboBox* list = context_.panelLists[i])
            list->setCurrentIndex(std::max(0, findIgnoringCase(list, remembered[i])));
}

// ---- Closing

void TimerSettingsDialog::saveAndClose() {
    if (!saveSetting())
        return;
    // Comes after the save, which may have added the name to the list that is written here.
    publishNames();
    closeDialog();
}

void TimerSettingsDialog::closeThroughButton() {
    if (!closeAfterAsking())
        return;
    // Reached also when the changes to the form were dropped: a new order and deleted names still
    // take effect.
    publishNames();
    closeDialog();
}

// The shared end of every way out handled here; the alarm test is stopped first so that it does
// not outlast the dialog.
void TimerSettingsDialog::closeDialog() {
    alarms_->stopTest();
    finish();
}

void TimerSettingsDialog::closeBoxAnswered(bool /*save*/) {
    // The close box: nothing is saved and the list of names stays as stored.
    closeDialog();
}

void TimerSettingsDialog::reject() {
    // QDialog turns Escape into reject(), so this path has to go through closeDialog as well to
    // stop a running test.
    closeDialog();
}

bool TimerSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in an editable list is the dialog's Enter, as in any other field:
    // it presses "閉じる" and does not pick the typed entry.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            closeButton_->click();
            // Returning true keeps the key from the watched widget; the combo box would otherwise
            // handle the typed text as an entry.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void runTimerSettingsDialog(QWidget* owner, const TimerSettingsEditorContext& context,
                            int parameter) {
    TimerSettingsDialog dialog(context, parameter, owner);
    // exec() returns only once the dialog is closed, so what the context refers to must stay valid
    // until then. The result is not passed on, since changes reach the caller through the store
    // and the panel's lists.
    dialog.exec();
}

}  // namespace tallyclock
