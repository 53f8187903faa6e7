// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <array>

#include "dialogkit/TypingLimit.h"
#include "dialogkit/UpDown.h"
#include "settings/Text.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

namespace editortext {

namespace {

// The system sounds' names, in the order of kSystemSoundEntries.
constexpr std::array<const char*, kSystemSoundEntries.size()> kSystemSoundNames = {
    QT_TRANSLATE_NOOP("Editor", "ビープ音"),
    QT_TRANSLATE_NOOP("Editor", "メッセージ（情報）"),
    QT_TRANSLATE_NOOP("Editor", "メッセージ（問合わせ）"),
    QT_TRANSLATE_NOOP("Editor", "メッセージ（警告）"),
    QT_TRANSLATE_NOOP("Editor", "システムエラー"),
};

}  // namespace

QString shownAlarmText(std::string_view stored) {
    for (std::size_t i = 0; i < kSystemSoundEntries.size(); ++i) {
        if (stored != kSystemSoundEntries[i])
            continue;
        // The Japanese interface shows the stored text itself.
        const QString name = tx(kSystemSoundNames[i]);
        return name == QString::fromUtf8(kSystemSoundNames[i]) ? q(stored) : name;
    }
    return q(stored);
}

QString storedAlarmText(const QString& shown) {
    for (std::size_t i = 0; i < kSystemSoundEntries.size(); ++i) {
        const QString name = tx(kSystemSoundNames[i]);
        if (name != QString::fromUtf8(kSystemSoundNames[i]) && shown == name)
            return q(kSystemSoundEntries[i]);
    }
    return shown;
}

QString tx(const char* text) {
    return QCoreApplication::translate("Editor", text);
}

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString leftChars(const QString& text, qsizetype n) {
    qsizetype units = 0;
    for (qsizetype count = 0; units < text.size() && count < n; ++count)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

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

int findIgnoringCase(const QComboBox* combo, const QString& text) {
    const std::string wanted = utf8(text);
    for (int i = 0; i < combo->count(); ++i)
        if (equalsIgnoringCase(utf8(combo->itemText(i)), wanted))
            return i;
    return -1;
}

}  // namespace editortext

using editortext::q;
using editortext::tx;

QWidget* EditorControls::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

bool EditorControls::checked(int id) const {
    const auto* button = qobject_cast<QAbstractButton*>(control(id));
    return button != nullptr && button->isChecked();
}

void EditorControls::check(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
        button->setChecked(true);
}

EditorBuilder::EditorBuilder(QWidget& parent, EditorControls& controls)
    : parent_(parent), controls_(controls), units_(DialogUnits::of(parent.font())) {}

void EditorBuilder::placeWidget(QWidget* widget, int id, const char* name, Place at) {
    widget->setGeometry(units_.rect(at.x, at.y, at.w, at.h));
    widget->setObjectName(QString::fromLatin1(name));
    if (id > 0)
        controls_.add(id, widget);
}

QLabel* EditorBuilder::label(const char* text, Place at) {
    auto* widget = new QLabel(tx(text), &parent_);
    widget->setGeometry(units_.rect(at.x, at.y, at.w, at.h));
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return widget;
}

QPushButton* EditorBuilder::button(int id, const char* name, const char* text, Place at) {
    return place(new QPushButton(tx(text), &parent_), id, name, at);
}

QRadioButton* EditorBuilder::radio(int id, int groupId, const char* name, const char* text,
                                   Place at) {
    auto* widget = place(new QRadioButton(tx(text), &parent_), id, name, at);
    QButtonGroup*& group = groups_[groupId];
    if (group == nullptr) {
        group = new QButtonGroup(&parent_);
        group->setExclusive(true);
    }
    group->addButton(widget, id);
    return widget;
}

QCheckBox* EditorBuilder::check(int id, const char* name, const char* text, Place at) {
    return place(new QCheckBox(tx(text), &parent_), id, name, at);
}

QTimeEdit* EditorBuilder::picker(int id, const char* name, const char* format, Place at) {
    auto* widget = new QTimeEdit(&parent_);
    widget->setDisplayFormat(q(format));
    widget->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    return place(widget, id, name, at);
}

EditorBuilder::NumberField EditorBuilder::number(int id, int spinId, const char* name, int maxChars,
                                                 int low, int high, Place at) {
    auto* field = new QLineEdit(&parent_);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* limit = new TypingLimit(field, maxChars, true);
    place(field, id, name, at);
    auto* spin = new UpDown(field, low, high, false, &parent_);
    spin->setObjectName(QString::fromLatin1(name) + QStringLiteral("Spin"));
    controls_.add(spinId, spin);
    return {field, spin, limit};
}

QComboBox* EditorBuilder::editableList(int id, const char* name, int maxChars, Place at) {
    auto* combo = new QComboBox(&parent_);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(12);
    new TypingLimit(combo->lineEdit(), maxChars);
    return place(combo, id, name, at);
}

}  // namespace tallyclock
