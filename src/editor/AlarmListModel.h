// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "settings/TimerSetting.h"

namespace tallyclock {

// The editor's alarm list: the alarms of the setting being edited, one row
// each, in four columns (time, kind letter, text, seconds of continuous
// play). Each row also keeps the time text it shows, which is the picker's
// text when the alarm was written and can differ from its time in seconds
// (a time of 24 hours or more cannot be shown).
class AlarmListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { TimeColumn, KindColumn, TextColumn, LoopColumn, ColumnCount };

    explicit AlarmListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Qt::UserRole of the time column is the alarm's time in seconds.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<AlarmEntry>& alarms() const { return alarms_; }
    const AlarmEntry& alarm(int row) const { return alarms_.at(static_cast<std::size_t>(row)); }

    // Replaces every row by the alarms read from a setting, each showing its
    // stored time; a loop below 1 plays once.
    void setAlarms(std::vector<AlarmEntry> alarms);
    void append(AlarmEntry alarm, QString shownTime);
    void replace(int row, AlarmEntry alarm, QString shownTime);
    void remove(int row);
    // A stable sort by time, descending when asked; selected rows and other
    // persistent indexes follow their alarms.
    void sortByTime(bool descending);

  private:
    std::vector<AlarmEntry> alarms_;
    std::vector<QString> shownTimes_;
};

// "hh：mm：ss" of a time in seconds, the hours not bounded to a day.
QString alarmTimeText(int seconds);

}  // namespace tallyclock
