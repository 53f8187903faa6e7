// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimerSettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "desktop/DialogUnits.h"
#include "desktop/MessageBox.h"
#include "desktop/TypingLimit.h"
#include "desktop/UpDown.h"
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

const char* const kCaption = "タイマー設定";
const char* const kNoMoreNames = "これ以上は登録できません。　　";
const char* const kEnterName = "設定名を入力または選択してください。　　";
const char* const kReservedName = "Defaultは設定名に使用できません。　　";
const char* const kConfirmDelete = "この設定を削除しますか？　　";
const char* const kEnterAlarmText = "ファイル/音声/コマンドを入力してください。　　";
const char* const kTestOn = "♪On";
const char* const kTestOff = "♪Off";
const char* const kUnitSeconds = "秒";
const char* const kUnitMinutes = "分";
const char* const kPlaceholderText = "{%N}";
const char* const kNoSetting = "---";
// The alarms' stop timer for a test loop: longer than any test runs.
constexpr int kLoopWithoutEnd = std::numeric_limits<int>::max();

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    std::string name = utf8(leftChars(text, 63));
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

// The compact look of the template's controls: narrow up-down arrows beside
// the time pickers, and check marks close to their texts, so that the texts
// fit the template's sizes.
class CompactControlStyle final : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_RadioButtonLabelSpacing:
            case PM_CheckBoxLabelSpacing:
                return 3;
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
                return 13;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_SpinBox)
            return rect;
        const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
        const int saved = std::max(0, up.width() - kArrowWidth);
        if (sub == SC_SpinBoxUp || sub == SC_SpinBoxDown) {
            rect.setLeft(rect.left() + saved);
        } else if (sub == SC_SpinBoxEditField) {
            rect.setRight(rect.right() + saved);
        }
        return rect;
    }

  private:
    static constexpr int kArrowWidth = 10;
};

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

TimerSettingsDialog::TimerSettingsDialog(const TimerSettingsEditorContext& context, int parameter,
                                         QWidget* owner)
    : QDialog(owner), context_(context), parameter_(parameter) {
    setWindowTitle(q(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(dialogFont());
    testTimer_.setTimerType(Qt::PreciseTimer);
    connect(&testTimer_, &QTimer::timeout, this, [this] { testAlarm(kTest); });

    buildControls();
    if (rowMode()) {
        setUpRowMode();
    } else {
        setUpGeneralMode();
    }
    centerWindow(this, false);
}

TimerSettingsDialog::~TimerSettingsDialog() = default;

QWidget* TimerSettingsDialog::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TimerSettingsDialog::buildControls() {
    const DialogUnits units = DialogUnits::of(font());
    auto place = [&](QWidget* widget, int id, const char* name, int x, int y, int w, int h) {
        widget->setGeometry(units.x(x), units.y(y), units.x(w), units.y(h));
        widget->setObjectName(QString::fromLatin1(name));
        if (id > 0)
            controls_[id] = widget;
    };
    auto label = [&](const char* text, int x, int y, int w, int h) {
        auto* widget = new QLabel(q(text), this);
        widget->setGeometry(units.x(x), units.y(y), units.x(w), units.y(h));
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return widget;
    };
    auto button = [&](int id, const char* name, const char* text, int x, int y, int w, int h) {
        auto* widget = new QPushButton(q(text), this);
        place(widget, id, name, x, y, w, h);
        return widget;
    };
    std::map<int, QButtonGroup*> groups;
    auto radio = [&](int id, int groupId, const char* name, const char* text, int x, int y, int w,
                     int h) {
        auto* widget = new QRadioButton(q(text), this);
        place(widget, id, name, x, y, w, h);
        QButtonGroup*& group = groups[groupId];
        if (group == nullptr) {
            group = new QButtonGroup(this);
            group->setExclusive(true);
        }
        group->addButton(widget, id);
        return widget;
    };
    auto check = [&](int id, const char* name, const char* text, int x, int y, int w, int h) {
        auto* widget = new QCheckBox(q(text), this);
        place(widget, id, name, x, y, w, h);
        return widget;
    };
    auto picker = [&](int id, const char* name, const char* format, int x, int y, int w, int h) {
        auto* widget = new QTimeEdit(this);
        widget->setDisplayFormat(q(format));
        widget->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
        place(widget, id, name, x, y, w, h);
        return widget;
    };
    // A number field with its up-down at its right edge.
    struct NumberField {
        QLineEdit* field;
        UpDown* spin;
        TypingLimit* limit;
    };
    auto number = [&](int id, int spinId, const char* name, int maxChars, int low, int high, int x,
                      int y, int w, int h) {
        auto* field = new QLineEdit(this);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* limit = new TypingLimit(field, maxChars, true);
        place(field, id, name, x, y, w, h);
        auto* spin = new UpDown(field, low, high, false, this);
        spin->setObjectName(QString::fromLatin1(name) + QStringLiteral("Spin"));
        controls_[spinId] = spin;
        return NumberField{field, spin, limit};
    };

    // The alarm area's frame lies below the controls drawn over it.
    auto* area = new QGroupBox(this);
    place(area, kAlarmArea, "alarmArea", 10, 242, 270, 73);

    // Name row.
    label("設定", 6, 13, 14, 8);
    nameCombo_ = new QComboBox(this);
    nameCombo_->setEditable(true);
    nameCombo_->setInsertPolicy(QComboBox::NoInsert);
    nameCombo_->setCompleter(nullptr);
    nameCombo_->setMaxVisibleItems(12);
    new TypingLimit(nameCombo_->lineEdit(), 16);
    place(nameCombo_, kNameCombo, "settingName", 24, 10, 50, 13);
    rowName_ = new QComboBox(this);
    place(rowName_, kRowName, "rowSettingName", 24, 10, 50, 13);
    {
        QPalette palette = rowName_->palette();
        palette.setColor(QPalette::Button, Qt::white);
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Window, Qt::white);
        rowName_->setPalette(palette);
        rowName_->setAutoFillBackground(true);
    }
    label("順序", 82, 13, 14, 8);
    button(kMoveUp, "moveUp", "↑", 98, 10, 20, 13);
    button(kMoveDown, "moveDown", "↓", 120, 10, 20, 13);
    button(kDelete, "deleteSetting", "削除", 200, 10, 40, 14);
    button(kSave, "saveSetting", "更新", 242, 10, 40, 14);

    // Display kind, one line per kind.
    label("表示種類", 6, 36, 40, 8);
    radio(kKindClock, 1, "kindClock", "時計表示", 12, 46, 40, 13);
    radio(kKindElapsed, 1, "kindElapsed", "経過時間", 12, 64, 40, 13);
    radio(kKindRemaining, 1, "kindRemaining", "残り時間", 12, 82, 40, 13);
    label(" …  時差", 52, 46, 30, 13);
    radio(kClockBehind, 2, "clockBehind", "－", 86, 46, 16, 13);
    radio(kClockAhead, 2, "clockAhead", "＋", 110, 46, 16, 13);
    clockOffset_ = picker(kClockOffset, "clockOffset", "HH'：'mm", 138, 46, 34, 13);
    check(kAmPm, "amPm", " am/pm表示", 200, 46, 50, 14);
    label(" …  開始", 52, 64, 30, 15);
    radio(kElapsedFromStart, 3, "elapsedFromStart", "Start押下時", 86, 64, 60, 14);
    radio(kElapsedAtTime, 3, "elapsedAtTime", "", 200, 64, 8, 14);
    elapsedStart_ = picker(kElapsedStart, "elapsedStart", "HH'：'mm'：'ss", 210, 64, 44, 14);
    check(kElapsedPast, "elapsedPast", "過去", 256, 64, 26, 14);
    label(" …  終了", 52, 82, 30, 13);
    radio(kRemainingFromStart, 4, "remainingFromStart", "Start押下時＋", 86, 82, 50, 13);
    radio(kRemainingAtTime, 4, "remainingAtTime", "", 200, 82, 8, 13);
    const NumberField duration =
        number(kDuration, kDurationSpin, "duration", 5, 0, 86399, 138, 82, 34, 13);
    duration_ = duration.field;
    durationSpin_ = duration.spin;
    durationLimit_ = duration.limit;
    durationUnit_ = button(kDurationUnit, "durationUnit", kUnitSeconds, 173, 82, 12, 13);
    remainingEnd_ = picker(kRemainingEnd, "remainingEnd", "HH'：'mm'：'ss", 210, 82, 44, 13);

    // Display format.
    label("表示形式", 6, 104, 40, 8);
    radio(kFormatHms, 5, "formatHms", "hh：mm：ss", 12, 114, 40, 13);
    radio(kFormatHours, 5, "formatHours", "999 hour (時間)", 65, 114, 60, 13);
    radio(kFormatMinutes, 5, "formatMinutes", "999 min (分)", 138, 114, 60, 13);
    radio(kFormatSeconds, 5, "formatSeconds", "999 sec (秒)", 200, 114, 60, 13);

    // The alarm list.
    label("アラーム", 6, 136, 40, 8);
    alarmList_ = new QTableWidget(0, 4, this);
    place(alarmList_, kAlarmList, "alarmList", 10, 146, 270, 96);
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
    alarmList_->setHorizontalHeaderLabels(
        {q("時間"), q("種"), q("ファイル/音声/コマンド"), q("再生")});
    alarmList_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    alarmList_->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int clientWidth = alarmList_->width() - 2 * alarmList_->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, alarmList_);
    // 60 pixels, or what the time text needs in this font.
    const int timeWidth =
        std::max(60, QFontMetrics(font()).horizontalAdvance(QStringLiteral("00：00：00")) + 10);
    alarmList_->setColumnWidth(0, timeWidth);
    alarmList_->setColumnWidth(1, 30);
    alarmList_->setColumnWidth(2, std::max(40, clientWidth - scrollBar - timeWidth - 70));
    alarmList_->setColumnWidth(3, 40);
    connect(alarmList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TimerSettingsDialog::onAlarmSelectionChanged);

    // The editing area.
    label("時間", 16, 252, 20, 13);
    alarmTime_ = picker(kAlarmTime, "alarmTime", "HH'：'mm'：'ss", 36, 252, 44, 12);
    label("(", 90, 252, 4, 13);
    alarmSeconds_ =
        number(kAlarmSeconds, kAlarmSecondsSpin, "alarmSeconds", 5, 0, 86399, 94, 252, 36, 12)
            .field;
    label("秒)", 132, 252, 12, 13);
    button(kSortAlarms, "sortAlarms", "ﾘｽﾄ整列", 160, 252, 40, 13);
    label("種類", 16, 268, 20, 10);
    radio(kAlarmKindSound, 6, "alarmSound", "Sound", 36, 268, 30, 10);
    radio(kAlarmKindVoice, 6, "alarmVoice", "Voice", 76, 268, 30, 10);
    radio(kAlarmKindCommand, 6, "alarmCommand", "Command", 116, 268, 40, 10);
    alarmTextCaption_ = label("ﾌｧｲﾙ", 16, 282, 20, 13);
    alarmTextCaption_->setObjectName(QStringLiteral("alarmTextCaption"));
    controls_[kAlarmTextCaption] = alarmTextCaption_;
    alarmText_ = new QComboBox(this);
    alarmText_->setEditable(true);
    alarmText_->setInsertPolicy(QComboBox::NoInsert);
    alarmText_->setCompleter(nullptr);
    new TypingLimit(alarmText_->lineEdit(), 200);
    alarmText_->setMaxVisibleItems(12);
    place(alarmText_, kAlarmText, "alarmText", 36, 282, 164, 13);
    chooseFile_ = button(kChooseFile, "chooseFile", "選択", 200, 282, 24, 13);
    placeholder_ = button(kPlaceholder, "placeholder", kPlaceholderText, 200, 282, 24, 13);
    placeholder_->hide();
    label("再生", 36, 297, 18, 12);
    radio(kPlayOnce, 7, "playOnce", "1回", 58, 297, 20, 12);
    radio(kPlayLoop, 7, "playLoop", "連続", 88, 297, 25, 12);
    loopSeconds_ =
        number(kLoopSeconds, kLoopSpin, "loopSeconds", 4, 0, 9999, 114, 297, 28, 12).field;
    label("秒", 146, 297, 8, 13);
    testButton_ = button(kTest, "testAlarm", kTestOn, 170, 297, 30, 13);
    button(kDeleteAlarm, "deleteAlarm", "削除", 212, 252, 30, 16);
    button(kRevertAlarm, "revertAlarm", "取消", 244, 252, 30, 16);
    button(kAddAlarm, "addAlarm", "追加", 244, 275, 30, 16);
    button(kUpdateAlarm, "updateAlarm", "更新", 244, 294, 30, 16);

    // Bottom.
    button(kSaveAndClose, "saveAndClose", "更新して閉じる", 178, 327, 50, 16);
    QPushButton* close = button(kClose, "close", "閉じる", 232, 327, 50, 16);
    close->setDefault(true);

    setFixedSize(units.x(290), units.y(350));

    // A file dropped anywhere on the alarm area, its fields included, is taken
    // by the dialog: the fields inside it do not take drops of their own.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) {
        const QPoint at = child->mapTo(this, QPoint(0, 0));
        if (child != area && area->geometry().contains(QRect(at, child->size())))
            child->setAcceptDrops(false);
    }

    auto* compact = new CompactControlStyle;
    compact->setParent(this);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QRadioButton*>(child) != nullptr ||
            qobject_cast<QCheckBox*>(child) != nullptr ||
            qobject_cast<QTimeEdit*>(child) != nullptr)
            child->setStyle(compact);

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

    auto clicked = [this](int id, auto method) {
        connect(static_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                method);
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
            revertAlarm(item, alarmList_->item(item, 0)->data(Qt::UserRole).toInt());
    });
    clicked(kDeleteAlarm, [this] { deleteAlarm(); });
    clicked(kAlarmKindSound, [this] { onAlarmKindClicked(kAlarmKindSound); });
    clicked(kAlarmKindVoice, [this] { onAlarmKindClicked(kAlarmKindVoice); });
    clicked(kAlarmKindCommand, [this] { onAlarmKindClicked(kAlarmKindCommand); });
    clicked(kChooseFile, [this] { chooseFile(); });
    clicked(kPlaceholder, [this] { insertPlaceholder(); });
    clicked(kPlayOnce, [this] { testAlarm(kPlayOnce); });
    clicked(kPlayLoop, [this] { testAlarm(kPlayLoop); });
    clicked(kTest, [this] { testAlarm(kTest); });
    clicked(kSaveAndClose, [this] { saveAndClose(); });
    clicked(kClose, [this] { closeThroughButton(); });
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
        for (int i = 1; i < names->count(); ++i)
            nameCombo_->addItem(names->itemText(i));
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
    const QString name = rowList != nullptr ? leftChars(rowList->currentText(), 63) : QString();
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

// ---- Display kind and alarm time controls

void TimerSettingsDialog::toggleDurationUnit() {
    UpDown* spin = durationSpin_;
    TypingLimit* limit = durationLimit_;
    const int value = unsignedNumber(duration_->text());
    if (durationUnit_->text() == q(kUnitSeconds)) {
        durationUnit_->setText(q(kUnitMinutes));
        limit->setMaxChars(4);
        spin->setRange(1, 1440);
        duration_->setText(QString::number((value + 59) / 60));
    } else {
        durationUnit_->setText(q(kUnitSeconds));
        limit->setMaxChars(5);
        spin->setRange(1, 86400);
        duration_->setText(QString::number(static_cast<long long>(value) * 60));
    }
}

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
    alarmTextCaption_->setText(q(sound ? "ﾌｧｲﾙ" : voice ? "音声" : "ｺﾏﾝﾄﾞ"));
    chooseFile_->setVisible(!voice);
    placeholder_->setVisible(voice);
    for (int control : {kPlayOnce, kPlayLoop, kLoopSeconds, kLoopSpin})
        this->control(control)->setEnabled(sound);
    testButton_->setEnabled(id != kAlarmKindCommand);
}

void TimerSettingsDialog::chooseFile() {
    QString proposal = leftChars(alarmText_->currentText(), 299);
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
    alarmText_->setEditText(leftChars(alarmText_->currentText(), 299) + q(kPlaceholderText));
}

bool TimerSettingsDialog::overAlarmArea(const QPointF& position) const {
    return control(kAlarmArea)->geometry().contains(position.toPoint());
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
        alarmText_->setEditText(leftChars(*path, 299));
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

void TimerSettingsDialog::appendAlarmItem(const QString& timeText, int seconds, QChar kind,
                                          const QString& text, const QString& loopText) {
    const int row = alarmList_->rowCount();
    alarmList_->insertRow(row);
    auto* time = new QTableWidgetItem(timeText);
    time->setData(Qt::UserRole, seconds);
    alarmList_->setItem(row, 0, time);
    auto* letter = new QTableWidgetItem(kind.isNull() ? QString() : QString(kind));
    letter->setTextAlignment(Qt::AlignCenter);
    alarmList_->setItem(row, 1, letter);
    alarmList_->setItem(row, 2, new QTableWidgetItem(text));
    auto* loop = new QTableWidgetItem(loopText);
    loop->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    alarmList_->setItem(row, 3, loop);
}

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
    const QTime shown = now();
    const QTime minute(shown.hour(), shown.minute(), 0);
    elapsedStart_->setTime(minute);
    remainingEnd_->setTime(minute);
    check(kKindClock + setting.type);
    check(setting.type2 == 1 ? kClockAhead : kClockBehind);
    check(setting.type2 == 1 ? kElapsedAtTime : kElapsedFromStart);
    check(setting.type2 == 1 ? kRemainingAtTime : kRemainingFromStart);
    duration_->setText(QStringLiteral("0"));
    const QTime stored = timeOfSeconds(setting.time);
    QTime offset(0, 0);
    if (setting.type == Clock) {
        offset = stored;
    } else if (setting.type == Elapsed && setting.type2 == 1) {
        elapsedStart_->setTime(stored);
        offset = stored;
    } else if (setting.type == Remaining && setting.type2 == 0) {
        duration_->setText(QString::number(setting.time));
        durationUnit_->setText(q(kUnitSeconds));
        durationLimit_->setMaxChars(5);
        durationSpin_->setRange(0, 86399);
    } else if (setting.type == Remaining) {
        remainingEnd_->setTime(stored);
    }
    clockOffset_->setTime(offset);
    if (setting.type == Clock)
        static_cast<QCheckBox*>(control(kAmPm))->setChecked(setting.type3);
    if (setting.type == Elapsed)
        static_cast<QCheckBox*>(control(kElapsedPast))->setChecked(setting.type3);
    check(kFormatHms + setting.fmt);

    // Emptying the list is no change of selection for the editing model.
    clearingList_ = true;
    alarmList_->clearSelection();
    alarmList_->setRowCount(0);
    clearingList_ = false;
    const QString shownText = alarmText_->currentText();
    alarmText_->clear();
    alarmText_->setEditText(shownText);

    for (const AlarmEntry& alarm : setting.alarms) {
        const QString text = q(alarm.text);
        appendAlarmItem(QString::asprintf("%02d：%02d：%02d", alarm.time / 3600,
                                          (alarm.time % 3600) / 60, alarm.time % 60),
                        alarm.time, QChar::fromLatin1(alarm.kind), text,
                        alarm.loopSeconds > 0 ? QString::number(alarm.loopSeconds) : QString());
        if (alarm.kind != kAlarmSystemSound)
            addRecentText(text, false);
    }
    if (alarmList_->rowCount() > 0)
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
    if (context_.options.alarmListBusy || clearingList_)
        return;
    auto rowsOf = [this](const QItemSelection& selection) {
        std::vector<int> rows;
        for (const QModelIndex& index : selection.indexes())
            if (index.isValid() && index.row() < alarmList_->rowCount() &&
                std::find(rows.begin(), rows.end(), index.row()) == rows.end())
                rows.push_back(index.row());
        return rows;
    };
    // The alarm that is left takes the controls first, then the new one is shown.
    for (int row : rowsOf(deselected))
        updateAlarm(row);
    for (int row : rowsOf(selected))
        revertAlarm(row, alarmList_->item(row, 0)->data(Qt::UserRole).toInt());
}

bool TimerSettingsDialog::checkAlarmText(QString& text) {
    text = leftChars(alarmText_->currentText(), 299);
    if (text.isEmpty()) {
        showMessage(this, MessageKind::Stop, q(kEnterAlarmText));
        return false;
    }
    addRecentText(text, true);
    return true;
}

QString TimerSettingsDialog::alarmKindLetter(const QString& text) const {
    if (checked(kAlarmKindSound))
        return isSystemSoundEntry(utf8(text)) ? QStringLiteral("S") : QStringLiteral("W");
    if (checked(kAlarmKindVoice))
        return QStringLiteral("V");
    return QStringLiteral("C");
}

void TimerSettingsDialog::writeAlarmColumns(int item, const QString& text) {
    const QString letter = alarmKindLetter(text);
    alarmList_->item(item, 1)->setText(letter);
    const int loop = unsignedNumber(loopSeconds_->text());
    const bool sound = letter == u"S" || letter == u"W";
    alarmList_->item(item, 3)->setText(
        sound && checked(kPlayLoop) && loop > 0 ? QString::number(loop) : QString());
    alarmList_->item(item, 2)->setText(text);
}

void TimerSettingsDialog::updateAlarm(int item) {
    QString text;
    if (!checkAlarmText(text))
        return;
    if (item < 0 || item >= alarmList_->rowCount())
        return;
    alarmList_->item(item, 0)->setText(leftChars(alarmTime_->text(), 63));
    alarmList_->item(item, 0)->setData(Qt::UserRole, unsignedNumber(alarmSeconds_->text()));
    writeAlarmColumns(item, text);
}

void TimerSettingsDialog::addAlarm() {
    bool& busy = context_.options.alarmListBusy;
    busy = true;
    alarmList_->clearSelection();
    busy = false;
    QString text;
    if (!checkAlarmText(text))
        return;
    busy = true;
    appendAlarmItem(leftChars(alarmTime_->text(), 63), unsignedNumber(alarmSeconds_->text()),
                    QChar(), QString(), QString());
    const int row = alarmList_->rowCount() - 1;
    alarmList_->selectRow(row);
    alarmList_->scrollToItem(alarmList_->item(row, 0));
    busy = false;
    writeAlarmColumns(row, text);
}

void TimerSettingsDialog::revertAlarm(int item, int itemData) {
    if (item < 0 || item >= alarmList_->rowCount())
        return;
    alarmSeconds_->setText(QString::number(itemData));
    const QString letter = alarmList_->item(item, 1)->text().left(1);
    const int kind = letter == u"C"   ? kAlarmKindCommand
                     : letter == u"V" ? kAlarmKindVoice
                                      : kAlarmKindSound;
    check(kind);
    onAlarmKindClicked(kind);
    alarmText_->setEditText(alarmList_->item(item, 2)->text());
    const int loop = parseInteger32(utf8(alarmList_->item(item, 3)->text()));
    if (loop > 0) {
        loopSeconds_->setText(QString::number(loop));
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
    alarmList_->removeRow(item);
    alarmList_->clearSelection();
    clearingList_ = false;
}

void TimerSettingsDialog::sortAlarmList() {
    struct Row {
        int data;
        int origin;
        std::array<QString, 4> texts;
    };
    std::vector<Row> rows;
    for (int i = 0; i < alarmList_->rowCount(); ++i) {
        Row row{alarmList_->item(i, 0)->data(Qt::UserRole).toInt(), i, {}};
        for (int c = 0; c < 4; ++c)
            row.texts[static_cast<std::size_t>(c)] = alarmList_->item(i, c)->text();
        rows.push_back(std::move(row));
    }
    const bool descending = checked(kKindRemaining);
    std::stable_sort(rows.begin(), rows.end(), [descending](const Row& a, const Row& b) {
        return descending ? a.data > b.data : a.data < b.data;
    });
    const int selected = selectedAlarm();
    // The selected alarm stays selected where it moves to; that is no change
    // of selection for the editing model.
    clearingList_ = true;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        alarmList_->item(i, 0)->setData(Qt::UserRole, row.data);
        for (int c = 0; c < 4; ++c)
            alarmList_->item(i, c)->setText(row.texts[static_cast<std::size_t>(c)]);
        if (row.origin == selected)
            alarmList_->selectRow(i);
    }
    clearingList_ = false;
}

// ---- Saving, deleting and ordering settings

bool TimerSettingsDialog::saveSetting() {
    TimerSetting setting;
    if (!rowMode()) {
        if (nameCombo_->count() > 99) {
            showMessage(this, MessageKind::Stop, q(kNoMoreNames));
            return false;
        }
        setting.name = trimmedName(nameCombo_->currentText());
        if (setting.name.empty()) {
            showMessage(this, MessageKind::Stop, q(kEnterName));
            return false;
        }
        // "Default" and the section that holds the options are never a setting.
        if (!isUsableSettingName(context_.store, setting.name)) {
            showMessage(this, MessageKind::Stop, q(kReservedName));
            return false;
        }
    } else {
        setting.name = utf8(leftChars(rowName_->currentText(), 63));
    }

    setting.type = checked(kKindRemaining) ? Remaining : checked(kKindElapsed) ? Elapsed : Clock;
    switch (setting.type) {
        case Clock:
            setting.type2 = checked(kClockAhead) ? 1 : 0;
            setting.type3 = checked(kAmPm);
            setting.time = clockOffset_->time().hour() * 3600 + clockOffset_->time().minute() * 60;
            break;
        case Elapsed:
            setting.type2 = checked(kElapsedAtTime) ? 1 : 0;
            setting.type3 = checked(kElapsedPast);
            setting.time = secondsOf(elapsedStart_->time());
            break;
        default:
            if (checked(kRemainingAtTime)) {
                setting.type2 = 1;
                setting.time = secondsOf(remainingEnd_->time());
            } else {
                setting.type2 = 0;
                const int minutes = durationUnit_->text() == q(kUnitMinutes) ? 60 : 1;
                setting.time = unsignedNumber(duration_->text()) * minutes;
            }
            setting.type3 = false;
            break;
    }
    setting.fmt = checked(kFormatSeconds)   ? Seconds
                  : checked(kFormatMinutes) ? Minutes
                  : checked(kFormatHours)   ? Hours
                                            : HMS;

    if (!alarmText_->currentText().isEmpty())
        updateAlarm(selectedAlarm());
    sortAlarmList();
    for (int i = 0; i < alarmList_->rowCount(); ++i) {
        AlarmEntry alarm;
        alarm.time = alarmList_->item(i, 0)->data(Qt::UserRole).toInt();
        const QString letter = alarmList_->item(i, 1)->text();
        alarm.kind = letter.isEmpty() ? '\0' : static_cast<char>(letter.at(0).toLatin1());
        alarm.loopSeconds = parseInteger32(utf8(alarmList_->item(i, 3)->text()));
        alarm.text = utf8(leftChars(alarmList_->item(i, 2)->text(), 279));
        setting.alarms.push_back(std::move(alarm));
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
    if (showMessage(this, MessageKind::YesNo, q(kConfirmDelete)) != MessageResult::Yes)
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
    for (QComboBox* list : context_.panelLists) {
        if (list == nullptr)
            continue;
        const QString remembered = leftChars(list->currentText(), 63);
        list->clear();
        list->addItem(q(kNoSetting));
        for (const std::string& name : names)
            list->addItem(q(name));
        list->setCurrentIndex(std::max(0, findIgnoringCase(list, remembered)));
    }
}

// ---- The alarm test

void TimerSettingsDialog::testAlarm(int callerId) {
    context_.outputs.stopSound();
    if (testButton_->text() == q(kTestOff)) {
        testTimer_.stop();
        testButton_->setText(q(kTestOn));
        return;
    }
    if (callerId != kTest)
        return;
    const QString text = leftChars(alarmText_->currentText(), 299);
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
                testButton_->setText(q(kTestOff));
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
    done(0);
}

void TimerSettingsDialog::reject() {
    // The close box: nothing is saved and the list of names stays as stored.
    closeDialog();
}

void TimerSettingsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TimerSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in an editable list is the dialog's Enter, as in any other field:
    // it presses "閉じる" and does not pick the typed entry.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton*>(control(kClose))->click();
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
