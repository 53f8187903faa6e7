// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AlarmListModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <numeric>

#include "editor/EditorControls.h"

namespace tallyclock {

// Presents alarms as a flat table and keeps attached views informed of changes. Two parallel
// vectors hold the rows, alarms_ and shownTimes_, and every change has to treat both alike, or a
// row would show another alarm's time. setAlarms() derives the shown times with alarmTimeText(),
// where 90061 seconds gives 25：01：01, while append() and replace() take the text from the caller.
// Changes are wrapped in the notifications that Qt's model rules require, so views and persistent
// indexes stay in step.
QString alarmTimeText(int seconds) {
    return QString::asprintf("%02d：%02d：%02d", seconds / 3600, (seconds % 3600) / 60,
                             seconds % 60);
}

AlarmListModel::AlarmListModel(QObject* parent) : QAbstractTableModel(parent) {}

int AlarmListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : static_cast<int>(alarms_.size());
}

int AlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AlarmListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AlarmEntry& entry = alarm(index.row());
    if (role == Qt::UserRole && index.column() == TimeColumn)
        return entry.time;
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == KindColumn)
            return int(Qt::AlignCenter);
        if (index.column() == LoopColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case TimeColumn:
            return shownTimes_[static_cast<std::size_t>(index.row())];
        case KindColumn:
            return entry.kind == '\0' ? QString() : QString(QChar::fromLatin1(entry.kind));
        case TextColumn:
            return editortext::shownAlarmText(entry.text);
        default:
            return entry.loopSeconds > 0 ? QString::number(entry.loopSeconds) : QString();
    }
}

QVariant AlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole) {
        if (section == KindColumn)
            return int(Qt::AlignCenter);
        if (section == LoopColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
        case TimeColumn:
            return QCoreApplication::translate("Editor", "時間");
        case KindColumn:
            return QCoreApplication::translate("Editor", "種");
        case TextColumn:
            return QCoreApplication::translate("Editor", "ファイル/音声/コマンド");
        case LoopColumn:
            return QCoreApplication::translate("Editor", "再生");
        default:
            return {};
    }
}

void AlarmListModel::setAlarms(std::vector<AlarmEntry> alarms) {
    beginResetModel();
    alarms_ = std::move(alarms);
    shownTimes_.clear();
    for (AlarmEntry& entry : alarms_) {
        entry.loopSeconds = std::max(0, entry.loopSeconds);
        shownTimes_.push_back(alarmTimeText(entry.time));
    }
    endResetModel();
}

void AlarmListModel::append(AlarmEntry alarm, QString shownTime) {
    // The new row's number is the old row count, and the views must be told of it before the
    // vectors grow.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    alarms_.push_back(std::move(alarm));
    shownTimes_.push_back(std::move(shownTime));
    endInsertRows();
}

void AlarmListModel::replace(int row, AlarmEntry alarm, QString shownTime) {
    // A row outside the list, such as -1 for no selection, changes nothing.
    if (row < 0 || row >= rowCount())
        return;
    alarms_[static_cast<std::size_t>(row)] = std::move(alarm);
    shownTimes_[static_cast<std::size_t>(row)] = std::move(shownTime);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void AlarmListModel::remove(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    alarms_.erase(alarms_.begin() + row);
    shownTimes_.erase(shownTimes_.begin() + row);
    endRemoveRows();
}

void AlarmListModel::sortByTime(bool descending) {
    // Row numbers are sorted instead of the alarms, so that the same order can then be applied to
    // the alarms, their shown times and the persistent indexes.
    std::vector<std::size_t> order(alarms_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Both comparisons are strict, so alarms with equal times keep their present order in
        // either direction. Reversing an ascending result would turn them round.
        return descending ? alarms_[a].time > alarms_[b].time : alarms_[a].time < alarms_[b].time;
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(order.size());
    std::vector<AlarmEntry> alarms;
    std::vector<QString> shownTimes;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The inverse of order, from old row to new. Times 30, 10, 20 sorted ascending give order
        // 1, 2, 0 and newRow 2, 0, 1: the first alarm moves to row 2.
        newRow[order[i]] = static_cast<int>(i);
        // Moving out is possible because the comparisons are over and each old row occurs once in
        // order.
        alarms.push_back(std::move(alarms_[order[i]]));
        shownTimes.push_back(std::move(shownTimes_[order[i]]));
    }
    alarms_ = std::move(alarms);
    shownTimes_ = std::move(shownTimes);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after << index(newRow[static_cast<std::size_t>(old.row())], old.column());
    // Must come before layoutChanged, when views start using their indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tallyclock
