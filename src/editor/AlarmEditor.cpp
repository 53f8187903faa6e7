// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AlarmEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <limits>

#include "dialogkit/MessageBox.h"
#include "dialogkit/TypingLimit.h"
#include "editor/AlarmListModel.h"
#include "editor/EditorControls.h"
#include "editor/EditorIds.h"
#include "editor/FileChooser.h"
#include "engine/AlarmActions.h"
#include "engine/AlarmKinds.h"
#include "settings/Text.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

using namespace editorid;
using namespace editortext;

namespace {

const char* const kEnterAlarmText =
    QT_TRANSLATE_NOOP("Editor", "ファイル/音声/コマンドを入力してください。　　");
// refuseLongText fills %1 with the room and %2 with the text's own length, in that order, so a
// translation must keep both markers.
const char* const kAlarmTextTooLong =
    QT_TRANSLATE_NOOP("Editor", "ｱﾗｰﾑのﾃｷｽﾄは%1文字までです（%2文字あります）。");
// The caption names what the next press does: On while no timed loop runs, Off while one does.
// setTestLooping switches between the two.
const char* const kTestOn = QT_TRANSLATE_NOOP("Editor", "♪On");
const char* const kTestOff = QT_TRANSLATE_NOOP("Editor", "♪Off");
// This goes into the alarm text as it stands, so unlike the captions above it is not marked for
// translation.
const char* const kPlaceholderText = "{%N}";
// Room of an alarm's time text taken from the time picker, in characters.
constexpr qsizetype kTimeTextRoom = 63;
// The alarms' stop timer for a test loop: longer than any test runs.
constexpr int kLoopWithoutEnd = std::numeric_limits<int>::max();

// How the editor shows each kind radio: a kind's shownAs picks its radio.
struct KindRadio {
    // shownKind returns this value for the checked radio, so a form read from the controls carries
    // one of the three kinds in kKindRadios.
    AlarmKind kind;
    EditorBuilder::Radio radio;
    const char* textCaption;  // what the text field holds
    bool choosesFile;         // the file chooser, else the placeholder button
    // False for commands: the test button is disabled then, and testAlarm does nothing for that
    // kind, so a test never runs a command.
    bool testable;
};
// clang-format off
constexpr std::array<KindRadio, 3> kKindRadios = {{
    {AlarmKind::SystemSound,
     {kAlarmKindSound, 6, "alarmSound", QT_TRANSLATE_NOOP("Editor", "Sound"), {36, 268, 30, 10}},
     QT_TRANSLATE_NOOP("Editor", "ﾌｧｲﾙ"), true, true},
    {AlarmKind::Voice,
     {kAlarmKindVoice, 6, "alarmVoice", QT_TRANSLATE_NOOP("Editor", "Voice"), {76, 268, 30, 10}},
     QT_TRANSLATE_NOOP("Editor", "音声"), false, true},
    {AlarmKind::Command,
     {kAlarmKindCommand, 6, "alarmCommand", QT_TRANSLATE_NOOP("Editor", "Command"),
      {116, 268, 40, 10}},
     QT_TRANSLATE_NOOP("Editor", "ｺﾏﾝﾄﾞ"), true, false},
}};
// clang-format on

const KindRadio& radioOfKind(AlarmKind kind) {
    // The result of the search is dereferenced without a check, so each kind's shownAs must name a
    // kind with a row in kKindRadios. SoundFile, for one, has no row of its own and depends on
    // this. A new kind needs either its own row or a shownAs that has one.
    const AlarmKind shown = alarmKindInfo(kind).shownAs;
    return *std::find_if(kKindRadios.begin(), kKindRadios.end(),
                         [shown](const KindRadio& radio) { return radio.kind == shown; });
}

// Null for an id that belongs to no kind radio; onKindClicked then leaves the controls alone.
const KindRadio* radioOfId(int id) {
    const auto found = std::find_if(kKindRadios.begin(), kKindRadios.end(),
                                    [id](const KindRadio& radio) { return radio.radio.id == id; });
    return found == kKindRadios.end() ? nullptr : &*found;
}

}  // namespace

// The dialog becomes the QObject parent and so deletes the editor. The controls are held by
// reference and must live as long as the editor uses them.
AlarmEditor::AlarmEditor(QWidget& dialog, EditorControls& controls, Context context)
    : QObject(&dialog), dialog_(dialog), controls_(controls), context_(std::move(context)) {
    // A coarse QTimer may be off by up to 5 percent, which for a test of 60 seconds would be 3
    // seconds.
    testTimer_.setTimerType(Qt::PreciseTimer);
    // The timeout acts like a press of the test button: testLooping_ is set while the timer runs,
    // so testAlarm takes its stopping branch and ends the loop.
    connect(&testTimer_, &QTimer::timeout, this, [this] { testAlarm(kTest); });
}

AlarmEditor::~AlarmEditor() = default;

QWidget* AlarmEditor::buildArea(EditorBuilder& build) {
    area_ = build.place(new QGroupBox(&dialog_), kAlarmArea, "alarmArea", {10, 242, 270, 73});
    return area_;
}

// Has to run before connectControls and load, which use list_ and alarms_ without checking them.
void AlarmEditor::buildList(EditorBuilder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "アラーム"), {6, 136, 40, 8});
    alarms_ = new AlarmListModel(this);
    list_ = build.place(new QTableView(&dialog_), kAlarmList, "alarmList", {10, 146, 270, 96});
    list_->setModel(alarms_);
    // selectedAlarm relies on whole rows being selected, because selectedRows() reports a row only
    // when all its columns are.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    // A row number is also the alarm's index in the model, and the order changes through
    // sortAlarmList alone, so the view must not sort by itself.
    list_->setSortingEnabled(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setStretchLastSection(false);
    const QFontMetrics metrics(dialog_.font());
    list_->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    // The list's width is read here, so it must already have been placed at its final size.
    const int clientWidth = list_->width() - 2 * list_->frameWidth();
    const int scrollBar = dialog_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    // 60 pixels, or what the time text needs in this font.
    const int timeWidth =
        std::max(60, metrics.horizontalAdvance(QStringLiteral("00：00：00")) + 10);
    list_->setColumnWidth(AlarmListModel::TimeColumn, timeWidth);
    list_->setColumnWidth(AlarmListModel::KindColumn, 30);
    // The text column gets what is left once the scroll bar, the time column and the two fixed
    // columns (30 + 40 = 70) are taken off, so that no horizontal scrolling is needed. With 400
    // pixels inside the frame, a scroll bar of 16 and a time column of 60 it is 400 - 16 - 60 - 70
    // = 254. In a narrow list it stays at 40.
    list_->setColumnWidth(AlarmListModel::TextColumn,
                          std::max(40, clientWidth - scrollBar - timeWidth - 70));
    list_->setColumnWidth(AlarmListModel::LoopColumn, 40);
}

void AlarmEditor::buildEditor(EditorBuilder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "時間"), {16, 252, 20, 13});
    time_ = build.picker(kAlarmTime, "alarmTime", "HH'：'mm'：'ss", {36, 252, 44, 12});
    build.label("(", {90, 252, 4, 13});
    // The upper limit 86399 is 23:59:59, the last second the time picker can show.
    seconds_ = build
                   .number(kAlarmSeconds, kAlarmSecondsSpin, "alarmSeconds", 5, 0, 86399,
                           {94, 252, 36, 12})
                   .field;
    build.label(QT_TRANSLATE_NOOP("Editor", "秒)"), {132, 252, 12, 13});
    build.button(kSortAlarms, "sortAlarms", QT_TRANSLATE_NOOP("Editor", "ﾘｽﾄ整列"),
                 {160, 252, 40, 13});
    build.label(QT_TRANSLATE_NOOP("Editor", "種類"), {16, 268, 20, 10});
    for (const KindRadio& radio : kKindRadios)
        build.radio(radio.radio);
    // Starts with the caption of the first table row, Sound, which is also the kind
    // setUpGeneralMode checks. onKindClicked changes it later.
    textCaption_ = build.label(kKindRadios[0].textCaption, {16, 282, 20, 13});
    textCaption_->setObjectName(QStringLiteral("alarmTextCaption"));
    controls_.add(kAlarmTextCaption, textCaption_);
    text_ = build.editableList(kAlarmText, "alarmText", 200, {36, 282, 164, 13});
    // A paste longer than the room is kept whole, to be refused when stored
    // rather than cut into another command.
    if (auto* limit = text_->lineEdit()->findChild<TypingLimit*>())
        limit->setKeepsLongInsertions(true);
    chooseFile_ = build.button(kChooseFile, "chooseFile", QT_TRANSLATE_NOOP("Editor", "選択"),
                               {200, 282, 24, 13});
    // Lies exactly over the file button. onKindClicked shows one of the two and hides the other by
    // the kind's choosesFile; until then the file button is the visible one.
    placeholder_ = build.button(kPlaceholder, "placeholder", kPlaceholderText, {200, 282, 24, 13});
    placeholder_->hide();
    build.label(QT_TRANSLATE_NOOP("Editor", "再生"), {36, 297, 18, 12});
    build.radio(kPlayOnce, 7, "playOnce", QT_TRANSLATE_NOOP("Editor", "1回"), {58, 297, 20, 12});
    build.radio(kPlayLoop, 7, "playLoop", QT_TRANSLATE_NOOP("Editor", "連続"), {88, 297, 25, 12});
    loopSeconds_ =
        build.number(kLoopSeconds, kLoopSpin, "loopSeconds", 4, 0, 9999, {114, 297, 28, 12}).field;
    build.label(QT_TRANSLATE_NOOP("Editor", "秒"), {146, 297, 8, 13});
    testButton_ = build.button(kTest, "testAlarm", kTestOn, {170, 297, 30, 13});
    build.button(kDeleteAlarm, "deleteAlarm", QT_TRANSLATE_NOOP("Editor", "削除"),
                 {212, 252, 30, 16});
    build.button(kRevertAlarm, "revertAlarm", QT_TRANSLATE_NOOP("Editor", "取消"),
                 {244, 252, 30, 16});
    build.button(kAddAlarm, "addAlarm", QT_TRANSLATE_NOOP("Editor", "追加"), {244, 275, 30, 16});
    // Not "Save" in English: beside the setting's own 更新, that word would
    // promise what only the setting's button does.
    build
        .button(kUpdateAlarm, "updateAlarm", QT_TRANSLATE_NOOP("Editor", "更新"),
                {244, 294, 30, 16})
        ->setText(QCoreApplication::translate("Editor", "更新", "the alarm list's button"));
}

void AlarmEditor::connectControls() {
    // An id without a button in controls_ is passed over silently. The list, the time picker and
    // the seconds field are connected directly further down and must have been built.
    const auto clicked = [this](int id, auto method) {
        if (auto* button = qobject_cast<QAbstractButton*>(controls_.control(id)))
            connect(button, &QAbstractButton::clicked, this, method);
    };
    clicked(kSortAlarms, [this] { sortAlarmList(); });
    clicked(kAddAlarm, [this] { addAlarm(); });
    clicked(kUpdateAlarm, [this] { updateAlarm(selectedAlarm()); });
    clicked(kRevertAlarm, [this] { undoAlarmChanges(); });
    clicked(kDeleteAlarm, [this] { deleteAlarm(); });
    // A click by the user goes to onKindChosen, which empties the text field. Code that sets a
    // kind itself calls onKindClicked, which leaves the text alone.
    for (const KindRadio& radio : kKindRadios)
        clicked(radio.radio.id, [this, id = radio.radio.id] { onKindChosen(id); });
    clicked(kChooseFile, [this] { chooseFile(); });
    clicked(kPlaceholder, [this] { insertPlaceholder(); });
    for (int caller : {kPlayOnce, kPlayLoop, kTest})
        clicked(caller, [this, caller] { testAlarm(caller); });
    // The selection model belongs to the model set in buildList. Setting another model on the view
    // would give it a new selection model and leave this connection on the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AlarmEditor::onSelectionChanged);
    connect(time_, &QTimeEdit::timeChanged, this, &AlarmEditor::onTimeChanged);
    connect(seconds_, &QLineEdit::textChanged, this, &AlarmEditor::onSecondsEdited);
}

void AlarmEditor::setUpGeneralMode(QTime shown) {
    controls_.check(kAlarmKindSound);
    // Kept equal to the checked radio by hand, so that the first click on another kind finds Sound
    // as the kind that was left.
    shownKindRadio_ = kAlarmKindSound;
    controls_.check(kPlayOnce);
    for (std::string_view entry : kSystemSoundEntries)
        text_->addItem(shownAlarmText(entry));
    // The first item added to an empty combo box becomes its current one, so the field would
    // otherwise open with a system sound's name in it.
    text_->setCurrentIndex(-1);
    text_->clearEditText();
    time_->setTime(shown);
    // The seconds field agrees with the alarm picker from the start, so an
    // alarm added at once stores the time it shows.
    seconds_->setText(QString::number(secondsOf(time_->time())));
}

void AlarmEditor::setUpRowMode(QTime shown) {
    time_->setTime(shown);
    // Written here as well as in onTimeChanged, because the picker sends no timeChanged when it
    // already holds the time it is given.
    seconds_->setText(QString::number(secondsOf(time_->time())));
}

void AlarmEditor::load(const std::vector<AlarmEntry>& alarms) {
    // Emptying the list is no change of selection for the editing model.
    clearingList_ = true;
    // Without the flag, dropping the old selection would make onSelectionChanged store the
    // controls into the row being left, and could bring up a message about its text.
    list_->clearSelection();
    alarms_->setAlarms(alarms);
    clearingList_ = false;
    // Clearing a combo box empties its edit field too, so the text is taken out first and put
    // back.
    const QString shownText = text_->currentText();
    text_->clear();
    text_->setEditText(shownText);
    const char systemSound = alarmKindInfo(AlarmKind::SystemSound).letter;
    // The system sounds are left out here because all of them are added at the end. addRecentText
    // skips a text that is already listed, so two alarms with the same command give one item.
    for (const AlarmEntry& alarm : alarms)
        if (alarm.kind != systemSound)
            addRecentText(q(alarm.text), false);
    // clearingList_ is off again by now, so this selection reaches onSelectionChanged, which shows
    // the first alarm in the controls. With no alarms the controls stay as they are.
    if (alarms_->rowCount() > 0)
        list_->selectRow(0);
    for (std::string_view entry : kSystemSoundEntries) {
        const QString current = text_->currentText();
        text_->addItem(shownAlarmText(entry));
        // Adding to a still empty list makes the new item current and overwrites the field, so the
        // earlier text is restored.
        if (text_->currentText() != current) {
            text_->setCurrentIndex(-1);
            text_->setEditText(current);
        }
    }
}

// Nothing is returned when a text was refused; the user has then already seen the message. The
// selected alarm takes the controls before the sort, since a changed time decides where it
// belongs. With an empty text field the controls are not stored and the list is returned as it
// stands.
std::optional<std::vector<AlarmEntry>> AlarmEditor::alarmsToSave() {
    if (!text_->currentText().isEmpty() && !updateAlarm(selectedAlarm()))
        return std::nullopt;
    sortAlarmList();
    // One read from a profile written elsewhere may be longer than is stored.
    for (const AlarmEntry& alarm : alarms_->alarms())
        if (refuseLongText(static_cast<qsizetype>(utf8Length(alarm.text))))
            return std::nullopt;
    return alarms_->alarms();
}

const std::vector<AlarmEntry>& AlarmEditor::listed() const {
    return alarms_->alarms();
}

// The area's geometry is relative to its parent, so the position must be in the dialog's
// coordinates.
bool AlarmEditor::overArea(const QPointF& position) const {
    return area_->geometry().contains(position.toPoint());
}

void AlarmEditor::setTextFromDrop(const QString& path) {
    text_->setEditText(leftChars(path, kAlarmValueRoom));
}

void AlarmEditor::onTimeChanged(const QTime& time) {
    // Set while the seconds field is driving the picker. Writing back then would replace the
    // digits under the user's cursor, for example a typed 090 by 90.
    if (syncingTime_)
        return;
    seconds_->setText(QString::number(secondsOf(time)));
}

void AlarmEditor::onSecondsEdited() {
    const int value = unsignedNumber(seconds_->text());
    // A time of 24 hours or more cannot be shown: the picker keeps its time.
    if (value >= 86400)
        return;
    // The time and seconds fields follow each other. Typing 90 sets the picker to 00:01:30, and
    // the flag stops that change from coming back to the seconds field.
    syncingTime_ = true;
    time_->setTime(timeOfSeconds(value));
    syncingTime_ = false;
}

// Fits the other controls to a kind without touching the text, so revertAlarm and undoAlarmChanges
// can call it and then set the text themselves.
void AlarmEditor::onKindClicked(int id) {
    const KindRadio* radio = radioOfId(id);
    if (radio == nullptr)
        return;
    shownKindRadio_ = id;
    const bool loops = alarmKindInfo(radio->kind).loops;
    // A kind that does not loop disables the play controls, so a running test is ended first. 0 is
    // not the id of the test button, so testAlarm only stops and starts nothing.
    if (!loops)
        testAlarm(0);
    textCaption_->setText(tx(radio->textCaption));
    chooseFile_->setVisible(radio->choosesFile);
    placeholder_->setVisible(!radio->choosesFile);
    for (int control : {kPlayOnce, kPlayLoop, kLoopSeconds, kLoopSpin})
        controls_.control(control)->setEnabled(loops);
    testButton_->setEnabled(radio->testable);
}

void AlarmEditor::onKindChosen(int id) {
    // The radios have already switched when the click arrives, so the kind that was left can be
    // known only from shownKindRadio_. A click on the kind already shown keeps the text.
    const int before = shownKindRadio_;
    onKindClicked(id);
    if (before == id)
        return;
    // A sound's name is no voice text, nor a command: the field starts empty.
    clearedKindRadio_ = before;
    // Kept for undoAlarmChanges. Only the latest change of kind is remembered: a second change
    // overwrites the first. The value -1 in clearedKindRadio_ means there is nothing to restore.
    clearedText_ = text_->currentText();
    text_->setCurrentIndex(-1);
    text_->clearEditText();
}

void AlarmEditor::undoAlarmChanges() {
    const int item = selectedAlarm();
    if (item >= 0) {
        // With an alarm selected, undoing means loading its stored values again; the remembered
        // kind and text serve only when no row is selected.
        revertAlarm(item, alarms_->alarm(item).time);
        return;
    }
    // No alarm to go back to: the kind and the text before the kind changed.
    if (clearedKindRadio_ < 0)
        return;
    controls_.check(clearedKindRadio_);
    onKindClicked(clearedKindRadio_);
    text_->setEditText(clearedText_);
    clearedKindRadio_ = -1;
}

AlarmKind AlarmEditor::shownKind() const {
    for (const KindRadio& radio : kKindRadios)
        if (controls_.checked(radio.radio.id))
            return radio.kind;
    return kKindRadios.back().kind;
}

void AlarmEditor::chooseFile() {
    QString proposal = leftChars(text_->currentText(), kAlarmValueRoom);
    const bool sound = alarmKindInfo(shownKind()).loops;
    // A system sound's name is not a path, so it is not proposed as a file.
    if (sound && isSystemSoundEntry(utf8(storedAlarmText(proposal))))
        proposal.clear();
    FileChoiceRequest request;
    request.proposal = proposal;
    if (sound) {
        // "*.wav" comes first; the sound player here plays the other common
        // formats too, the sound theme's own .oga files among them.
        request.filters = {QStringLiteral("*.wav (*.wav)"),
                           QStringLiteral("*.ogg *.oga *.opus *.flac *.mp3 "
                                          "(*.ogg *.oga *.opus *.flac *.mp3)")};
        request.defaultSuffix = QStringLiteral("wav");
    }
    if (const auto path = chooseFileToOpen(&dialog_, request))
        text_->setEditText(*path);
}

// The placeholder goes to the end of the text, not to the cursor. "Time is up" becomes "Time is up
// {%N}", while a text that ends in a space or a punctuation mark gets no further space.
void AlarmEditor::insertPlaceholder() {
    QString text = leftChars(text_->currentText(), kAlarmValueRoom);
    // "Time is up {%N}": a word in letters stays apart from the time put in;
    // Japanese text joins it ("残り{%N}").
    if (!text.isEmpty() && text.back().isLetterOrNumber() && text.back().unicode() < 0x2E80)
        text += u' ';
    text_->setEditText(text + q(kPlaceholderText));
}

void AlarmEditor::addRecentText(const QString& text, bool atTop) {
    if (findIgnoringCase(text_, text) >= 0)
        return;
    // Adding to the list must not change what the field shows.
    const QString shown = text_->currentText();
    const int index = text_->currentIndex();
    if (atTop) {
        text_->insertItem(0, text);
    } else {
        text_->addItem(text);
    }
    // An insertion into an empty list selects the new item. Resetting the index also clears the
    // field, so the text is compared and restored after this step.
    if (index < 0 && text_->currentIndex() >= 0)
        text_->setCurrentIndex(-1);
    if (text_->currentText() != shown)
        text_->setEditText(shown);
}

// Returns -1 without a selection. The list allows a single selection, so the first row is the only
// one.
int AlarmEditor::selectedAlarm() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AlarmEditor::onSelectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    if (selectingQuietly_ || clearingList_)
        return;
    // A selected row comes as one index per column, so each row is collected once; otherwise the
    // same alarm would be stored or shown several times.
    auto rowsOf = [this](const QItemSelection& selection) {
        std::vector<int> rows;
        for (const QModelIndex& index : selection.indexes())
            if (index.isValid() && index.row() < alarms_->rowCount() &&
                std::find(rows.begin(), rows.end(), index.row()) == rows.end())
                rows.push_back(index.row());
        return rows;
    };
    // The alarm that is left takes the controls first, then the new one is shown.
    for (int row : rowsOf(deselected))
        updateAlarm(row);
    for (int row : rowsOf(selected))
        revertAlarm(row, alarms_->alarm(row).time);
}

bool AlarmEditor::refuseLongText(qsizetype chars) {
    // Cut to the room it would be another command, file or sentence than the
    // one written: a cut command would run as something else.
    if (chars <= static_cast<qsizetype>(kAlarmTextRoom))
        return false;
    showMessage(&dialog_, MessageKind::Stop, tx(kAlarmTextTooLong).arg(kAlarmTextRoom).arg(chars));
    return true;
}

// Hands the text back in its stored form, and the length is measured on that form. Only an
// accepted text enters the recent list, and it also drops the remembered kind change, which must
// not bring back an older text afterwards.
bool AlarmEditor::checkText(QString& text) {
    const QString shown = text_->currentText();
    text = storedAlarmText(shown);
    if (text.isEmpty()) {
        showMessage(&dialog_, MessageKind::Stop, tx(kEnterAlarmText));
        return false;
    }
    if (refuseLongText(characterCount(text)))
        return false;
    addRecentText(leftChars(shown, kAlarmValueRoom), true);
    clearedKindRadio_ = -1;
    return true;
}

AlarmForm AlarmEditor::readForm(const QString& text) const {
    AlarmForm form;
    form.seconds = unsignedNumber(seconds_->text());
    form.kind = shownKind();
    form.text = text;
    // The loop seconds are read even when playing once is chosen; form.loop tells which of the two
    // applies.
    form.loop = controls_.checked(kPlayLoop);
    form.loopSeconds = unsignedNumber(loopSeconds_->text());
    return form;
}

bool AlarmEditor::updateAlarm(int item) {
    QString text;
    if (!checkText(text))
        return false;
    // False means only that the text was refused. No selected row (-1) counts as success, so
    // alarmsToSave can go on when the field holds text but no alarm is selected.
    if (item < 0 || item >= alarms_->rowCount())
        return true;
    alarms_->replace(item, alarmOfForm(readForm(text)), leftChars(time_->text(), kTimeTextRoom));
    return true;
}

// Changes the selection without the editing model taking part.
void AlarmEditor::selectQuietly(int item) {
    // Selection signals arrive during the calls below, so the flag has to stay set until they
    // return.
    selectingQuietly_ = true;
    if (item < 0) {
        list_->clearSelection();
    } else {
        list_->selectRow(item);
        list_->scrollTo(alarms_->index(item, AlarmListModel::TimeColumn));
    }
    selectingQuietly_ = false;
}

void AlarmEditor::addAlarm() {
    // The selection is dropped quietly first. An ordinary change would store the controls, which
    // describe the new alarm, into the row selected before and overwrite it.
    selectQuietly(-1);
    QString text;
    if (!checkText(text))
        return;
    alarms_->append(alarmOfForm(readForm(text)), leftChars(time_->text(), kTimeTextRoom));
    // The controls already hold the new alarm's values, so its row is selected without loading
    // them again.
    selectQuietly(alarms_->rowCount() - 1);
}

void AlarmEditor::revertAlarm(int item, int itemData) {
    if (item < 0 || item >= alarms_->rowCount())
        return;
    const AlarmEntry alarm = alarms_->alarm(item);
    // The picker follows through onSecondsEdited, so only the seconds field is set. 3661 gives
    // 01:01:01; at 86400 or more the picker keeps its earlier time.
    seconds_->setText(QString::number(itemData));
    const int radio = radioOfKind(shownKindOfLetter(alarm.kind)).radio.id;
    controls_.check(radio);
    onKindClicked(radio);
    clearedKindRadio_ = -1;
    text_->setEditText(shownAlarmText(alarm.text));
    // Zero loop seconds stand for playing once; the seconds field then keeps the number it had.
    if (alarm.loopSeconds > 0) {
        loopSeconds_->setText(QString::number(alarm.loopSeconds));
        controls_.check(kPlayLoop);
    } else {
        controls_.check(kPlayOnce);
    }
}

void AlarmEditor::deleteAlarm() {
    const int item = selectedAlarm();
    if (item < 0)
        return;
    // Under the flag the controls are neither stored into the row nor reloaded, so they still show
    // the deleted alarm and it can be added again.
    clearingList_ = true;
    list_->clearSelection();
    alarms_->remove(item);
    // A view with single selection may select a neighbouring row when the current one goes, so the
    // selection is cleared once more.
    list_->clearSelection();
    clearingList_ = false;
}

void AlarmEditor::sortAlarmList() {
    // The selected alarm stays selected where it moves to; that is no change
    // of selection for the editing model.
    clearingList_ = true;
    alarms_->sortByTime(controls_.checked(kKindRemaining));
    clearingList_ = false;
}

// ---- The alarm test

void AlarmEditor::setTestLooping(bool looping) {
    testLooping_ = looping;
    testButton_->setText(tx(looping ? kTestOff : kTestOn));
}

// Any call first silences the sound. While a timed loop runs, every caller ends it: the button,
// the play radios, a change of kind and the timer. Otherwise only the test button goes on to start
// a test.
void AlarmEditor::testAlarm(int callerId) {
    context_.outputs.stopSound();
    if (testLooping_) {
        testTimer_.stop();
        setTestLooping(false);
        return;
    }
    if (callerId != kTest)
        return;
    // Built from the field rather than the list, so a text can be tried before it is stored.
    const std::string text =
        utf8(leftChars(storedAlarmText(text_->currentText()), kAlarmValueRoom));
    switch (shownKind()) {
        case AlarmKind::SystemSound:
        case AlarmKind::SoundFile:
            playTestSound(text);
            break;
        case AlarmKind::Voice:
            speakTest(text);
            break;
        case AlarmKind::Command:
            break;
    }
}

void AlarmEditor::playTestSound(const std::string& sound) {
    const bool loop = controls_.checked(kPlayLoop);
    // A test loop ends by the editor's own timer or by a stop, never by the
    // alarms' stop timer.
    const int loopFor = loop ? kLoopWithoutEnd : 0;
    if (isSystemSoundEntry(sound)) {
        context_.outputs.playSound(systemSoundAlias(sound), AlarmOutputs::SoundSource::SystemAlias,
                                   loopFor);
    } else {
        context_.outputs.playSound(sound, AlarmOutputs::SoundSource::File, loopFor);
    }
    if (loop) {
        const int seconds = unsignedNumber(loopSeconds_->text());
        if (seconds > 0 && seconds < 100) {
            setTestLooping(true);
            // With 10 loop seconds the timer is set to 10000 ms; its timeout stops the sound and
            // returns the button to On.
            testTimer_.start(seconds * 1000);
        }
    }
}

// The time is shown in the dialog's chosen format, as a row would show it.
void AlarmEditor::speakTest(const std::string& text) {
    // Only the part the format names is spoken. At 14:05:09 the display is "14：05：09 ", "14 hour",
    // "5 min" or "9 sec".
    const QTime time = context_.now();
    QString display;
    if (controls_.checked(kFormatHms)) {
        display = QString::asprintf("%02d：%02d：%02d ", time.hour(), time.minute(), time.second());
    } else if (controls_.checked(kFormatHours)) {
        display = QString::asprintf("%d hour", time.hour());
    } else if (controls_.checked(kFormatMinutes)) {
        display = QString::asprintf("%d min", time.minute());
    } else {
        display = QString::asprintf("%d sec", time.second());
    }
    // The text still contains its placeholder; the display time is handed to fireAlarm separately.
    // Time and loop seconds are 0 because the entry is fired at once and once only.
    const AlarmEntry voice{0, alarmKindInfo(AlarmKind::Voice).letter, 0, text};
    fireAlarm(context_.options, context_.outputs, voice, utf8(display));
}

void AlarmEditor::stopTest() {
    // Stopped along with the sound, so that no later timeout calls testAlarm.
    testTimer_.stop();
    context_.outputs.stopSound();
}

}  // namespace tallyclock
