// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TimerSettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/SettingNameList.h"
#include "dialogkit/TypingLimit.h"
#include "dialogkit/UpDown.h"
#include "editor/AlarmListModel.h"
#include "editor/CompactControlStyle.h"
#include "editor/FileChooser.h"
#include "engine/AlarmActions.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextHelpers.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"

namespace tallyclock {

using namespace editorid;

namespace {

const char* const kCaption = QT_TRANSLATE_NOOP("Editor", "タイマー設定");
const char* const kNoMoreNames = QT_TRANSLATE_NOOP("Editor", "これ以上は登録できません。　　");
const char* const kEnterName =
    QT_TRANSLATE_NOOP("Editor", "設定名を入力または選択してください。　　");
// %1 is the name of the section that cannot hold a setting.
const char* const kReservedName = QT_TRANSLATE_NOOP("Editor", "%1は設定名に使用できません。　　");
const char* const kConfirmDelete = QT_TRANSLATE_NOOP("Editor", "この設定を削除しますか？　　");
const char* const kEnterAlarmText =
    QT_TRANSLATE_NOOP("Editor", "ファイル/音声/コマンドを入力してください。　　");
const char* const kTestOn = QT_TRANSLATE_NOOP("Editor", "♪On");
const char* const kTestOff = QT_TRANSLATE_NOOP("Editor", "♪Off");
const char* const kUnitSeconds = QT_TRANSLATE_NOOP("Editor", "秒");
const char* const kUnitMinutes = QT_TRANSLATE_NOOP("Editor", "分");
const char* const kPlaceholderText = "{%N}";
const char* const kNoSetting = kNoSettingName;
// Room of an alarm's time text taken from the time picker, in characters.
constexpr qsizetype kTimeTextRoom = 63;
// The alarms' stop timer for a test loop: longer than any test runs.
constexpr int kLoopWithoutEnd = std::numeric_limits<int>::max();

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialog's own texts, in the interface's language.
QString tx(const char* text) {
    return QCoreApplication::translate("Editor", text);
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The first n characters (code points) of a text.
QString leftChars(const QString& text, qsizetype n) {
    qsizetype units = 0;
    for (qsizetype count = 0; units < text.size() && count < n; ++count)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

// A field's number as an unsigned read of its text: empty or not a number
// reads 0.
int unsignedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 9)
        return 0;
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return 0;
    return trimmed.toInt();
}

int secondsOf(const QTime& time) {
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QTime timeOfSeconds(int seconds) {
    return QTime(seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string trimmedName(const QString& text) {
    std::string name = utf8(leftChars(text, kSettingNameRoom));
    trimBlanks(kTrimBoth, name);
    return name;
}

int findIgnoringCase(const QComboBox* combo, const QString& text) {
    const std::string wanted = utf8(text);
    for (int i = 0; i < combo->count(); ++i)
        if (equalsIgnoringCase(utf8(combo->itemText(i)), wanted))
            return i;
    return -1;
}

// The first dropped item when it is a local file.
std::optional<QString> firstLocalFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

// Creates the template's controls at their positions in dialog units and
// keeps each one under its id.
class TimerSettingsDialog::Builder {
  public:
    struct NumberField {
        QLineEdit* field;
        UpDown* spin;
        TypingLimit* limit;
    };

    explicit Builder(TimerSettingsDialog& dialog)
        : dialog_(dialog), units_(DialogUnits::of(dialog.font())) {}

    const DialogUnits& units() const { return units_; }

    template <typename Widget>
    Widget* place(Widget* widget, int id, const char* name, int x, int y, int w, int h) {
        widget->setGeometry(units_.rect(x, y, w, h));
        widget->setObjectName(QString::fromLatin1(name));
        if (id > 0)
            dialog_.controls_[id] = widget;
        return widget;
    }
    QLabel* label(const char* text, int x, int y, int w, int h) {
        auto* widget = new QLabel(tx(text), &dialog_);
        widget->setGeometry(units_.rect(x, y, w, h));
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return widget;
    }
    QPushButton* button(int id, const char* name, const char* text, int x, int y, int w, int h) {
        return place(new QPushButton(tx(text), &dialog_), id, name, x, y, w, h);
    }
    QRadioButton* radio(int id, int groupId, const char* name, const char* text, int x, int y,
                        int w, int h) {
        auto* widget = place(new QRadioButton(tx(text), &dialog_), id, name, x, y, w, h);
        QButtonGroup*& group = groups_[groupId];
        if (group == nullptr) {
            group = new QButtonGroup(&dialog_);
            group->setExclusive(true);
        }
        group->addButton(widget, id);
        return widget;
    }
    QCheckBox* check(int id, const char* name, const char* text, int x, int y, int w, int h) {
        return place(new QCheckBox(tx(text), &dialog_), id, name, x, y, w, h);
    }
    QTimeEdit* picker(int id, const char* name, const char* format, int x, int y, int w, int h) {
        auto* widget = new QTimeEdit(&dialog_);
        widget->setDisplayFormat(q(format));
        widget->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
        return place(widget, id, name, x, y, w, h);
    }
    // A digits-only number field with its up-down at its right edge.
    NumberField number(int id, int spinId, const char* name, int maxChars, int low, int high, int x,
                       int y, int w, int h) {
        auto* field = new QLineEdit(&dialog_);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* limit = new TypingLimit(field, maxChars, true);
        place(field, id, name, x, y, w, h);
        auto* spin = new UpDown(field, low, high, false, &dialog_);
        spin->setObjectName(QString::fromLatin1(name) + QStringLiteral("Spin"));
        dialog_.controls_[spinId] = spin;
        return {field, spin, limit};
    }
    // An editable list whose typing picks no entry.
    QComboBox* editableList(int id, const char* name, int maxChars, int x, int y, int w, int h) {
        auto* combo = new QComboBox(&dialog_);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setMaxVisibleItems(12);
        new TypingLimit(combo->lineEdit(), maxChars);
        return place(combo, id, name, x, y, w, h);
    }

  private:
    TimerSettingsDialog& dialog_;
    DialogUnits units_;
    std::map<int, QButtonGroup*> groups_;
};

TimerSettingsDialog::TimerSettingsDialog(const TimerSettingsEditorContext& context, int parameter,
                                         QWidget* owner)
    : TemplateDialog(owner, tx(kCaption), CloseBox::Closes),
      context_(context),
      parameter_(parameter) {
    setModal(true);
    testTimer_.setTimerType(Qt::PreciseTimer);
    connect(&testTimer_, &QTimer::timeout, this, [this] { testAlarm(kTest); });

    Builder build(*this);
    // The alarm area's frame lies below the controls drawn over it.
    auto* area = build.place(new QGroupBox(this), kAlarmArea, "alarmArea", 10, 242, 270, 73);
    alarmArea_ = area;
    buildNameRow(build);
    buildDisplayKind(build);
    buildAlarmList(build);
    buildAlarmEditor(build);
    setFixedSize(build.units().x(290), build.units().y(350));
    finishLayout(area);
    connectControls();

    if (rowMode()) {
        setUpRowMode();
    } else {
        setUpGeneralMode();
    }
}

TimerSettingsDialog::~TimerSettingsDialog() = default;

QWidget* TimerSettingsDialog::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TimerSettingsDialog::buildNameRow(Builder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "設定"), 6, 13, 14, 8);
    nameCombo_ = build.editableList(kNameCombo, "settingName", 16, 24, 10, 50, 13);
    rowName_ = build.place(new QComboBox(this), kRowName, "rowSettingName", 24, 10, 50, 13);
    QPalette palette = rowName_->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    rowName_->setPalette(palette);
    rowName_->setAutoFillBackground(true);
    build.label(QT_TRANSLATE_NOOP("Editor", "順序"), 82, 13, 14, 8);
    build.button(kMoveUp, "moveUp", "↑", 98, 10, 20, 13);
    build.button(kMoveDown, "moveDown", "↓", 120, 10, 20, 13);
    build.button(kDelete, "deleteSetting", QT_TRANSLATE_NOOP("Editor", "削除"), 200, 10, 40, 14);
    build.button(kSave, "saveSetting", QT_TRANSLATE_NOOP("Editor", "更新"), 242, 10, 40, 14);
}

void TimerSettingsDialog::buildDisplayKind(Builder& build) {
    // One line per kind.
    build.label(QT_TRANSLATE_NOOP("Editor", "表示種類"), 6, 36, 40, 8);
    build.radio(kKindClock, 1, "kindClock", QT_TRANSLATE_NOOP("Editor", "時計表示"), 12, 46, 40,
                13);
    build.radio(kKindElapsed, 1, "kindElapsed", QT_TRANSLATE_NOOP("Editor", "経過時間"), 12, 64, 40,
                13);
    build.radio(kKindRemaining, 1, "kindRemaining", QT_TRANSLATE_NOOP("Editor", "残り時間"), 12, 82,
                40, 13);
    build.label(QT_TRANSLATE_NOOP("Editor", " …  時差"), 52, 46, 30, 13);
    build.radio(kClockBehind, 2, "clockBehind", QT_TRANSLATE_NOOP("Editor", "－"), 86, 46, 16, 13);
    build.radio(kClockAhead, 2, "clockAhead", QT_TRANSLATE_NOOP("Editor", "＋"), 110, 46, 16, 13);
    clockOffset_ = build.picker(kClockOffset, "clockOffset", "HH'：'mm", 138, 46, 34, 13);
    amPm_ = build.check(kAmPm, "amPm", QT_TRANSLATE_NOOP("Editor", " am/pm表示"), 200, 46, 50, 14);
    build.label(QT_TRANSLATE_NOOP("Editor", " …  開始"), 52, 64, 30, 15);
    build.radio(kElapsedFromStart, 3, "elapsedFromStart",
                QT_TRANSLATE_NOOP("Editor", "Start押下時"), 86, 64, 60, 14);
    build.radio(kElapsedAtTime, 3, "elapsedAtTime", "", 200, 64, 8, 14);
    elapsedStart_ = build.picker(kElapsedStart, "elapsedStart", "HH'：'mm'：'ss", 210, 64, 44, 14);
    elapsedPast_ = build.check(kElapsedPast, "elapsedPast", QT_TRANSLATE_NOOP("Editor", "過去"),
                               256, 64, 26, 14);
    build.label(QT_TRANSLATE_NOOP("Editor", " …  終了"), 52, 82, 30, 13);
    build.radio(kRemainingFromStart, 4, "remainingFromStart",
                QT_TRANSLATE_NOOP("Editor", "Start押下時＋"), 86, 82, 50, 13);
    build.radio(kRemainingAtTime, 4, "remainingAtTime", "", 200, 82, 8, 13);
    const Builder::NumberField duration =
        build.number(kDuration, kDurationSpin, "duration", 5, 0, 86399, 138, 82, 34, 13);
    duration_ = duration.field;
    durationSpin_ = duration.spin;
    durationLimit_ = duration.limit;
    durationUnit_ = build.button(kDurationUnit, "durationUnit", kUnitSeconds, 173, 82, 12, 13);
    remainingEnd_ = build.picker(kRemainingEnd, "remainingEnd", "HH'：'mm'：'ss", 210, 82, 44, 13);

    build.label(QT_TRANSLATE_NOOP("Editor", "表示形式"), 6, 104, 40, 8);
    build.radio(kFormatHms, 5, "formatHms", QT_TRANSLATE_NOOP("Editor", "hh：mm：ss"), 12, 114, 40,
                13);
    build.radio(kFormatHours, 5, "formatHours", QT_TRANSLATE_NOOP("Editor", "999 hour (時間)"), 65,
                114, 60, 13);
    build.radio(kFormatMinutes, 5, "formatMinutes", QT_TRANSLATE_NOOP("Editor", "999 min (分)"),
                138, 114, 60, 13);
    build.radio(kFormatSeconds, 5, "formatSeconds", QT_TRANSLATE_NOOP("Editor", "999 sec (秒)"),
                200, 114, 60, 13);
}

void TimerSettingsDialog::buildAlarmList(Builder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "アラーム"), 6, 136, 40, 8);
    alarms_ = new AlarmListModel(this);
    alarmList_ = build.place(new QTableView(this), kAlarmList, "alarmList", 10, 146, 270, 96);
    alarmList_->setModel(alarms_);
    alarmList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    alarmList_->setSelectionMode(QAbstractItemView::SingleSelection);
    alarmList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    alarmList_->setShowGrid(true);
    alarmList_->setWordWrap(false);
    alarmList_->setSortingEnabled(false);
    alarmList_->verticalHeader()->hide();
    alarmList_->horizontalHeader()->setSectionsClickable(false);
    alarmList_->horizontalHeader()->setHighlightSections(false);
    alarmList_->horizontalHeader()->setStretchLastSection(false);
    alarmList_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    const int clientWidth = alarmList_->width() - 2 * alarmList_->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, alarmList_);
    // 60 pixels, or what the time text needs in this font.
    const int timeWidth =
        std::max(60, QFontMetrics(font()).horizontalAdvance(QStringLiteral("00：00：00")) + 10);
    alarmList_->setColumnWidth(AlarmListModel::TimeColumn, timeWidth);
    alarmList_->setColumnWidth(AlarmListModel::KindColumn, 30);
    alarmList_->setColumnWidth(AlarmListModel::TextColumn,
                               std::max(40, clientWidth - scrollBar - timeWidth - 70));
    alarmList_->setColumnWidth(AlarmListModel::LoopColumn, 40);
}

void TimerSettingsDialog::buildAlarmEditor(Builder& build) {
    build.label(QT_TRANSLATE_NOOP("Editor", "時間"), 16, 252, 20, 13);
    alarmTime_ = build.picker(kAlarmTime, "alarmTime", "HH'：'mm'：'ss", 36, 252, 44, 12);
    build.label("(", 90, 252, 4, 13);
    alarmSeconds_ =
        build.number(kAlarmSeconds, kAlarmSecondsSpin, "alarmSeconds", 5, 0, 86399, 94, 252, 36, 12)
            .field;
    build.label(QT_TRANSLATE_NOOP("Editor", "秒)"), 132, 252, 12, 13);
    build.button(kSortAlarms, "sortAlarms", QT_TRANSLATE_NOOP("Editor", "ﾘｽﾄ整列"), 160, 252, 40,
                 13);
    build.label(QT_TRANSLATE_NOOP("Editor", "種類"), 16, 268, 20, 10);
    build.radio(kAlarmKindSound, 6, "alarmSound", QT_TRANSLATE_NOOP("Editor", "Sound"), 36, 268, 30,
                10);
    build.radio(kAlarmKindVoice, 6, "alarmVoice", QT_TRANSLATE_NOOP("Editor", "Voice"), 76, 268, 30,
                10);
    build.radio(kAlarmKindCommand, 6, "alarmCommand", QT_TRANSLATE_NOOP("Editor", "Command"), 116,
                268, 40, 10);
    alarmTextCaption_ = build.label(QT_TRANSLATE_NOOP("Editor", "ﾌｧｲﾙ"), 16, 282, 20, 13);
    alarmTextCaption_->setObjectName(QStringLiteral("alarmTextCaption"));
    controls_[kAlarmTextCaption] = alarmTextCaption_;
    alarmText_ = build.editableList(kAlarmText, "alarmText", 200, 36, 282, 164, 13);
    chooseFile_ = build.button(kChooseFile, "chooseFile", QT_TRANSLATE_NOOP("Editor", "選択"), 200,
                               282, 24, 13);
    placeholder_ = build.button(kPlaceholder, "placeholder", kPlaceholderText, 200, 282, 24, 13);
    placeholder_->hide();
    build.label(QT_TRANSLATE_NOOP("Editor", "再生"), 36, 297, 18, 12);
    build.radio(kPlayOnce, 7, "playOnce", QT_TRANSLATE_NOOP("Editor", "1回"), 58, 297, 20, 12);
    build.radio(kPlayLoop, 7, "playLoop", QT_TRANSLATE_NOOP("Editor", "連続"), 88, 297, 25, 12);
    loopSeconds_ =
        build.number(kLoopSeconds, kLoopSpin, "loopSeconds", 4, 0, 9999, 114, 297, 28, 12).field;
    build.label(QT_TRANSLATE_NOOP("Editor", "秒"), 146, 297, 8, 13);
    testButton_ = build.button(kTest, "testAlarm", kTestOn, 170, 297, 30, 13);
    build.button(kDeleteAlarm, "deleteAlarm", QT_TRANSLATE_NOOP("Editor", "削除"), 212, 252, 30,
                 16);
    build.button(kRevertAlarm, "revertAlarm", QT_TRANSLATE_NOOP("Editor", "取消"), 244, 252, 30,
                 16);
    build.button(kAddAlarm, "addAlarm", QT_TRANSLATE_NOOP("Editor", "追加"), 244, 275, 30, 16);
    build.button(kUpdateAlarm, "updateAlarm", QT_TRANSLATE_NOOP("Editor", "更新"), 244, 294, 30,
                 16);

    build.button(kSaveAndClose, "saveAndClose", QT_TRANSLATE_NOOP("Editor", "更新して閉じる"), 178,
                 327, 50, 16);
    closeButton_ =
        build.button(kClose, "close", QT_TRANSLATE_NOOP("Editor", "閉じる"), 232, 327, 50, 16);
    closeButton_->setDefault(true);
}

void TimerSettingsDialog::finishLayout(QWidget* alarmArea) {
    // A file dropped anywhere on the alarm area, its fields included, is taken
    // by the dialog: the fields inside it do not take drops of their own.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) {
        const QPoint at = child->mapTo(this, QPoint(0, 0));
        if (child != alarmArea && alarmArea->geometry().contains(QRect(at, child->size())))
            child->setAcceptDrops(false);
    }

    auto* compact = new CompactControlStyle;
    compact->setParent(this);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QRadioButton*>(child) != nullptr ||
            qobject_cast<QCheckBox*>(child) != nullptr ||
            qobject_cast<QTimeEdit*>(child) != nullptr)
            child->setStyle(compact);

    // Qt's radio indicator takes more room than the template allowed for, so
    // these texts would be cut: they grow to the right, short of the next
    // control on their line; nothing else moves.
    const DialogUnits units = DialogUnits::of(font());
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
    const auto clicked = [this](int id, auto method) {
        if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
            connect(button, &QAbstractButton::clicked, this, method);
    };
    clicked(kSave, [this] { saveSetting(); });
    clicked(kDelete, [this] { deleteSetting(); });
    clicked(kMoveUp, [this] { moveName(-1); });
    clicked(kMoveDown, [this] { moveName(1); });
    clicked(kDurationUnit, [this] { toggleDurationUnit(); });
    clicked(kSortAlarms, [this] { sortAlarmList(); });
    clicked(kAddAlarm, [this] { addAlarm(); });
    clicked(kUpdateAlarm, [this] { updateAlarm(selectedAlarm()); });
    clicked(kRevertAlarm, [this] {
        const int item = selectedAlarm();
        if (item >= 0)
            revertAlarm(item, alarms_->alarm(item).time);
    });
    clicked(kDeleteAlarm, [this] { deleteAlarm(); });
    for (int kind : {kAlarmKindSound, kAlarmKindVoice, kAlarmKindCommand})
        clicked(kind, [this, kind] { onAlarmKindClicked(kind); });
    clicked(kChooseFile, [this] { chooseFile(); });
    clicked(kPlaceholder, [this] { insertPlaceholder(); });
    for (int caller : {kPlayOnce, kPlayLoop, kTest})
        clicked(caller, [this, caller] { testAlarm(caller); });
    clicked(kSaveAndClose, [this] { saveAndClose(); });
    clicked(kClose, [this] { closeThroughButton(); });
    connect(alarmList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TimerSettingsDialog::onAlarmSelectionChanged);
    connect(nameCombo_, &QComboBox::activated, this, &TimerSettingsDialog::onNameChosen);
    for (QComboBox* combo : {nameCombo_, alarmText_}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        // Typing a name picks no entry, even when the typing ends: only a
        // choice from the list loads a setting.
        disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    }
    connect(alarmTime_, &QTimeEdit::timeChanged, this, &TimerSettingsDialog::onAlarmTimeChanged);
    connect(alarmSeconds_, &QLineEdit::textChanged, this,
            &TimerSettingsDialog::onAlarmSecondsEdited);
}

void TimerSettingsDialog::setUpGeneralMode() {
    if (QComboBox* names = context_.panelLists[0]) {
        QStringList items;
        items.reserve(names->count());
        for (int i = 1; i < names->count(); ++i)
            items << names->itemText(i);
        nameCombo_->addItems(items);
    }
    nameCombo_->setCurrentIndex(-1);
    nameCombo_->clearEditText();
    rowName_->hide();
    for (int id : {kKindClock, kClockBehind, kElapsedFromStart, kRemainingFromStart, kFormatHms,
                   kAlarmKindSound, kPlayOnce})
        check(id);
    clockOffset_->setTime(QTime(0, 0));
    for (std::string_view entry : kSystemSoundEntries)
        alarmText_->addItem(q(entry));
    alarmText_->setCurrentIndex(-1);
    alarmText_->clearEditText();
    const QTime shown = now();
    elapsedStart_->setTime(shown);
    remainingEnd_->setTime(shown);
    alarmTime_->setTime(shown);
    // The seconds field agrees with the alarm picker from the start, so an
    // alarm added at once stores the time it shows.
    alarmSeconds_->setText(QString::number(secondsOf(alarmTime_->time())));
}

void TimerSettingsDialog::setUpRowMode() {
    QComboBox* rowList = context_.panelLists[static_cast<std::size_t>(std::min(parameter_, 2))];
    const QString name =
        rowList != nullptr ? leftChars(rowList->currentText(), kSettingNameRoom) : QString();
    const bool rowIdle = rowList == nullptr || rowList->isEnabled();
    nameCombo_->hide();
    rowName_->addItem(name);
    rowName_->setCurrentIndex(0);
    control(kDelete)->setEnabled(false);
    for (int id : {kSave, kDeleteAlarm, kRevertAlarm, kAddAlarm, kUpdateAlarm, kSaveAndClose})
        control(id)->setEnabled(rowIdle);
    const QTime shown = now();
    clockOffset_->setTime(shown);
    alarmTime_->setTime(shown);
    alarmSeconds_->setText(QString::number(secondsOf(alarmTime_->time())));
    loadSetting(utf8(name));
}

QTime TimerSettingsDialog::now() const {
    const QTime time = context_.localTime ? context_.localTime() : QTime::currentTime();
    return QTime(time.hour(), time.minute(), time.second());
}

bool TimerSettingsDialog::checked(int id) const {
    const auto* button = qobject_cast<QAbstractButton*>(control(id));
    return button != nullptr && button->isChecked();
}

void TimerSettingsDialog::check(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
        button->setChecked(true);
}

// ---- The form of the display kind and format

SettingForm TimerSettingsDialog::readForm() const {
    SettingForm form;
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
    form.durationInMinutes = durationUnit_->text() == tx(kUnitMinutes);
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
    check(kKindClock + form.kind);
    check(form.clockAhead ? kClockAhead : kClockBehind);
    check(form.elapsedAtTime ? kElapsedAtTime : kElapsedFromStart);
    check(form.remainingAtTime ? kRemainingAtTime : kRemainingFromStart);
    duration_->setText(QString::number(form.duration));
    clockOffset_->setTime(form.clockOffset);
    amPm_->setChecked(form.amPm);
    elapsedPast_->setChecked(form.elapsedPast);
    check(kFormatHms + form.format);
}

void TimerSettingsDialog::setDurationUnit(bool minutes, int maxChars, int low, int high) {
    durationUnit_->setText(tx(minutes ? kUnitMinutes : kUnitSeconds));
    durationLimit_->setMaxChars(maxChars);
    durationSpin_->setRange(low, high);
}

void TimerSettingsDialog::toggleDurationUnit() {
    const int value = unsignedNumber(duration_->text());
    if (durationUnit_->text() == tx(kUnitSeconds)) {
        setDurationUnit(true, 4, 1, 1440);
        duration_->setText(QString::number((value + 59) / 60));
    } else {
        setDurationUnit(false, 5, 1, 86400);
        duration_->setText(QString::number(static_cast<long long>(value) * 60));
    }
}

// ---- The alarm editing controls

void TimerSettingsDialog::onAlarmTimeChanged(const QTime& time) {
    if (syncingAlarmTime_)
        return;
    alarmSeconds_->setText(QString::number(secondsOf(time)));
}

void TimerSettingsDialog::onAlarmSecondsEdited() {
    const int value = unsignedNumber(alarmSeconds_->text());
    // A time of 24 hours or more cannot be shown: the picker keeps its time.
    if (value >= 86400)
        return;
    syncingAlarmTime_ = true;
    alarmTime_->setTime(timeOfSeconds(value));
    syncingAlarmTime_ = false;
}

void TimerSettingsDialog::onAlarmKindClicked(int id) {
    if (id != kAlarmKindSound)
        testAlarm(0);
    const bool sound = id == kAlarmKindSound;
    const bool voice = id == kAlarmKindVoice;
    alarmTextCaption_->setText(tx(sound   ? QT_TRANSLATE_NOOP("Editor", "ﾌｧｲﾙ")
                                  : voice ? QT_TRANSLATE_NOOP("Editor", "音声")
                                          : QT_TRANSLATE_NOOP("Editor", "ｺﾏﾝﾄﾞ")));
    chooseFile_->setVisible(!voice);
    placeholder_->setVisible(voice);
    for (int control : {kPlayOnce, kPlayLoop, kLoopSeconds, kLoopSpin})
        this->control(control)->setEnabled(sound);
    testButton_->setEnabled(id != kAlarmKindCommand);
}

void TimerSettingsDialog::chooseFile() {
    QString proposal = leftChars(alarmText_->currentText(), kAlarmValueRoom);
    const bool sound = checked(kAlarmKindSound);
    if (sound && isSystemSoundEntry(utf8(proposal)))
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
    if (const auto path = chooseFileToOpen(this, request))
        alarmText_->setEditText(*path);
}

void TimerSettingsDialog::insertPlaceholder() {
    alarmText_->setEditText(leftChars(alarmText_->currentText(), kAlarmValueRoom) +
                            q(kPlaceholderText));
}

bool TimerSettingsDialog::overAlarmArea(const QPointF& position) const {
    return alarmArea_->geometry().contains(position.toPoint());
}

void TimerSettingsDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (overAlarmArea(event->position()) && firstLocalFile(event->mimeData()))
        event->acceptProposedAction();
}

void TimerSettingsDialog::dragMoveEvent(QDragMoveEvent* event) {
    if (overAlarmArea(event->position()) && firstLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TimerSettingsDialog::dropEvent(QDropEvent* event) {
    if (!overAlarmArea(event->position()))
        return;
    if (const auto path = firstLocalFile(event->mimeData())) {
        alarmText_->setEditText(leftChars(*path, kAlarmValueRoom));
        event->acceptProposedAction();
    }
}

void TimerSettingsDialog::onNameChosen(int index) {
    if (index < 0)
        return;
    stopTest();
    loadSetting(utf8(nameCombo_->itemText(index)));
}

// ---- Loading a setting and the alarm list

void TimerSettingsDialog::addRecentText(const QString& text, bool atTop) {
    if (findIgnoringCase(alarmText_, text) >= 0)
        return;
    // Adding to the list must not change what the field shows.
    const QString shown = alarmText_->currentText();
    const int index = alarmText_->currentIndex();
    if (atTop) {
        alarmText_->insertItem(0, text);
    } else {
        alarmText_->addItem(text);
    }
    if (index < 0 && alarmText_->currentIndex() >= 0)
        alarmText_->setCurrentIndex(-1);
    if (alarmText_->currentText() != shown)
        alarmText_->setEditText(shown);
}

void TimerSettingsDialog::loadSetting(const std::string& name) {
    const TimerSetting setting = loadTimerSetting(context_.store, name);
    showForm(formOfSetting(setting, readForm(), now()));
    if (loadsDuration(setting))
        setDurationUnit(false, 5, 0, 86399);

    // Emptying the list is no change of selection for the editing model.
    clearingList_ = true;
    alarmList_->clearSelection();
    alarms_->setAlarms(setting.alarms);
    clearingList_ = false;
    const QString shownText = alarmText_->currentText();
    alarmText_->clear();
    alarmText_->setEditText(shownText);
    for (const AlarmEntry& alarm : setting.alarms)
        if (alarm.kind != kAlarmSystemSound)
            addRecentText(q(alarm.text), false);
    if (alarms_->rowCount() > 0)
        alarmList_->selectRow(0);
    for (std::string_view entry : kSystemSoundEntries) {
        const QString current = alarmText_->currentText();
        alarmText_->addItem(q(entry));
        if (alarmText_->currentText() != current) {
            alarmText_->setCurrentIndex(-1);
            alarmText_->setEditText(current);
        }
    }
}

int TimerSettingsDialog::selectedAlarm() const {
    const QModelIndexList rows = alarmList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TimerSettingsDialog::onAlarmSelectionChanged(const QItemSelection& selected,
                                                  const QItemSelection& deselected) {
    if (selectingQuietly_ || clearingList_)
        return;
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

bool TimerSettingsDialog::checkAlarmText(QString& text) {
    text = leftChars(alarmText_->currentText(), kAlarmValueRoom);
    if (text.isEmpty()) {
        showMessage(this, MessageKind::Stop, tx(kEnterAlarmText));
        return false;
    }
    addRecentText(text, true);
    return true;
}

AlarmForm TimerSettingsDialog::readAlarmForm(const QString& text) const {
    AlarmForm form;
    form.seconds = unsignedNumber(alarmSeconds_->text());
    form.kind = checked(kAlarmKindSound)   ? AlarmKind::Sound
                : checked(kAlarmKindVoice) ? AlarmKind::Voice
                                           : AlarmKind::Command;
    form.text = text;
    form.loop = checked(kPlayLoop);
    form.loopSeconds = unsignedNumber(loopSeconds_->text());
    return form;
}

void TimerSettingsDialog::updateAlarm(int item) {
    QString text;
    if (!checkAlarmText(text))
        return;
    if (item < 0 || item >= alarms_->rowCount())
        return;
    alarms_->replace(item, alarmOfForm(readAlarmForm(text)),
                     leftChars(alarmTime_->text(), kTimeTextRoom));
}

// Changes the selection without the editing model taking part.
void TimerSettingsDialog::selectAlarmQuietly(int item) {
    selectingQuietly_ = true;
    if (item < 0) {
        alarmList_->clearSelection();
    } else {
        alarmList_->selectRow(item);
        alarmList_->scrollTo(alarms_->index(item, AlarmListModel::TimeColumn));
    }
    selectingQuietly_ = false;
}

void TimerSettingsDialog::addAlarm() {
    selectAlarmQuietly(-1);
    QString text;
    if (!checkAlarmText(text))
        return;
    alarms_->append(alarmOfForm(readAlarmForm(text)), leftChars(alarmTime_->text(), kTimeTextRoom));
    selectAlarmQuietly(alarms_->rowCount() - 1);
}

void TimerSettingsDialog::revertAlarm(int item, int itemData) {
    if (item < 0 || item >= alarms_->rowCount())
        return;
    const AlarmEntry alarm = alarms_->alarm(item);
    alarmSeconds_->setText(QString::number(itemData));
    const AlarmKind kind = alarmKindOfLetter(alarm.kind);
    const int kindId = kind == AlarmKind::Command ? kAlarmKindCommand
                       : kind == AlarmKind::Voice ? kAlarmKindVoice
                                                  : kAlarmKindSound;
    check(kindId);
    onAlarmKindClicked(kindId);
    alarmText_->setEditText(q(alarm.text));
    if (alarm.loopSeconds > 0) {
        loopSeconds_->setText(QString::number(alarm.loopSeconds));
        check(kPlayLoop);
    } else {
        check(kPlayOnce);
    }
}

void TimerSettingsDialog::deleteAlarm() {
    const int item = selectedAlarm();
    if (item < 0)
        return;
    clearingList_ = true;
    alarmList_->clearSelection();
    alarms_->remove(item);
    alarmList_->clearSelection();
    clearingList_ = false;
}

void TimerSettingsDialog::sortAlarmList() {
    // The selected alarm stays selected where it moves to; that is no change
    // of selection for the editing model.
    clearingList_ = true;
    alarms_->sortByTime(checked(kKindRemaining));
    clearingList_ = false;
}

// ---- Saving, deleting and ordering settings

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
        const bool isOptions = equalsIgnoringCase(name, options) &&
                               !equalsIgnoringCase(name, SettingsStore::kDefaultSectionName);
        showMessage(this, MessageKind::Stop,
                    tx(kReservedName).arg(isOptions ? q(options) : QStringLiteral("Default")));
        return std::nullopt;
    }
    return name;
}

bool TimerSettingsDialog::saveSetting() {
    const std::optional<std::string> name = nameToSave();
    if (!name)
        return false;
    TimerSetting setting = settingOfForm(readForm());
    setting.name = *name;

    if (!alarmText_->currentText().isEmpty())
        updateAlarm(selectedAlarm());
    sortAlarmList();
    setting.alarms = alarms_->alarms();
    for (AlarmEntry& alarm : setting.alarms)
        utf8Truncate(alarm.text, kAlarmTextRoom);
    // A text the profile's encoding cannot hold stops the whole save.
    if (auto refusal = timerSettingRefusal(context_.store, setting)) {
        showMessage(this, MessageKind::Stop, q(*refusal));
        return false;
    }
    saveTimerSetting(context_.store, setting);

    if (!rowMode() && findIgnoringCase(nameCombo_, q(setting.name)) < 0) {
        // The field keeps the name as typed.
        const QString typed = nameCombo_->currentText();
        const int index = nameCombo_->currentIndex();
        nameCombo_->addItem(q(setting.name));
        if (nameCombo_->currentIndex() != index)
            nameCombo_->setCurrentIndex(index);
        if (nameCombo_->currentText() != typed)
            nameCombo_->setEditText(typed);
    }
    return true;
}

void TimerSettingsDialog::deleteSetting() {
    const std::string name = trimmedName(nameCombo_->currentText());
    if (name.empty())
        return;
    if (showMessage(this, MessageKind::YesNo, tx(kConfirmDelete)) != MessageResult::Yes)
        return;
    deleteTimerSetting(context_.store, name);
    const int index = findIgnoringCase(nameCombo_, q(name));
    if (index < 0)
        return;
    nameCombo_->removeItem(index);
    if (nameCombo_->count() == 0) {
        nameCombo_->setCurrentIndex(-1);
        nameCombo_->clearEditText();
        loadSetting(name);
        return;
    }
    const int selected = std::min(index, nameCombo_->count() - 1);
    nameCombo_->setCurrentIndex(selected);
    loadSetting(utf8(nameCombo_->itemText(selected)));
}

void TimerSettingsDialog::moveName(int direction) {
    if (rowMode())
        return;
    const int index = nameCombo_->currentIndex();
    if (index < 0)
        return;
    const QString name = nameCombo_->itemText(index);
    nameCombo_->removeItem(index);
    const int position = std::clamp(index + direction, 0, nameCombo_->count());
    nameCombo_->insertItem(position, name);
    nameCombo_->setCurrentIndex(position);
}

void TimerSettingsDialog::publishNames() {
    if (rowMode())
        return;
    std::vector<std::string> names;
    for (int i = 0; i < nameCombo_->count(); ++i) {
        std::string name = utf8(nameCombo_->itemText(i));
        trimBlanks(kTrimBoth, name);
        names.push_back(std::move(name));
    }
    writeSettingNames(context_.store, names);
    std::array<QString, 3> remembered;
    for (std::size_t i = 0; i < remembered.size(); ++i)
        if (const QComboBox* list = context_.panelLists[i])
            remembered[i] = leftChars(list->currentText(), kSettingNameRoom);
    setSettingNames(context_.panelLists, names);
    for (std::size_t i = 0; i < remembered.size(); ++i)
        if (QComboBox* list = context_.panelLists[i])
            list->setCurrentIndex(std::max(0, findIgnoringCase(list, remembered[i])));
}

// ---- The alarm test

void TimerSettingsDialog::testAlarm(int callerId) {
    context_.outputs.stopSound();
    if (testButton_->text() == tx(kTestOff)) {
        testTimer_.stop();
        testButton_->setText(tx(kTestOn));
        return;
    }
    if (callerId != kTest)
        return;
    const QString text = leftChars(alarmText_->currentText(), kAlarmValueRoom);
    const std::string sound = utf8(text);
    if (checked(kAlarmKindSound)) {
        const bool loop = checked(kPlayLoop);
        // A test loop ends by the editor's own timer or by a stop, never by
        // the alarms' stop timer.
        const int loopFor = loop ? kLoopWithoutEnd : 0;
        if (isSystemSoundEntry(sound)) {
            context_.outputs.playSound(std::string_view(sound).substr(sound.find('/') + 1),
                                       AlarmOutputs::SoundSource::SystemAlias, loopFor);
        } else {
            context_.outputs.playSound(sound, AlarmOutputs::SoundSource::File, loopFor);
        }
        if (loop) {
            const int seconds = unsignedNumber(loopSeconds_->text());
            if (seconds > 0 && seconds < 100) {
                testButton_->setText(tx(kTestOff));
                testTimer_.start(seconds * 1000);
            }
        }
    } else if (checked(kAlarmKindVoice)) {
        const QTime time = now();
        QString display;
        if (checked(kFormatHms)) {
            display =
                QString::asprintf("%02d：%02d：%02d ", time.hour(), time.minute(), time.second());
        } else if (checked(kFormatHours)) {
            display = QString::asprintf("%d hour", time.hour());
        } else if (checked(kFormatMinutes)) {
            display = QString::asprintf("%d min", time.minute());
        } else {
            display = QString::asprintf("%d sec", time.second());
        }
        const AlarmEntry voice{0, tallyclock::kAlarmVoice, 0, sound};
        fireAlarm(context_.options, context_.outputs, voice, utf8(display));
    }
}

void TimerSettingsDialog::stopTest() {
    testTimer_.stop();
    context_.outputs.stopSound();
}

// ---- Closing

void TimerSettingsDialog::saveAndClose() {
    if (!saveSetting())
        return;
    publishNames();
    closeDialog();
}

void TimerSettingsDialog::closeThroughButton() {
    publishNames();
    closeDialog();
}

void TimerSettingsDialog::closeDialog() {
    stopTest();
    finish();
}

void TimerSettingsDialog::closeBoxAnswered(bool /*save*/) {
    // The close box: nothing is saved and the list of names stays as stored.
    closeDialog();
}

void TimerSettingsDialog::reject() {
    closeDialog();
}

bool TimerSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in an editable list is the dialog's Enter, as in any other field:
    // it presses "閉じる" and does not pick the typed entry.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            closeButton_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int runTimerSettingsDialog(QWidget* owner, const TimerSettingsEditorContext& context,
                           int parameter) {
    TimerSettingsDialog dialog(context, parameter, owner);
    dialog.exec();
    return 0;
}

}  // namespace tallyclock
