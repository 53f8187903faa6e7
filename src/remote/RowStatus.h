// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QDBusArgument;

namespace tallyclock::remote {

// One row as Status() reports it; on the bus the structure (isssb).
struct RowStatus {
    int row = 0;    // 1, 2 or 3
    QString name;   // the setting shown in the row's list ("---" for none)
    QString state;  // "stopped", "running" or "paused"
    QString text;   // the display text as shown
    bool overtime = false;

    bool operator==(const RowStatus&) const = default;
};

using RowStatusList = QList<RowStatus>;

// Makes the structure known to QtDBus; both sides call it before using it.
void registerRowStatusType();

// One line per row: row, name, state, text and "yes"/"no" for the overtime,
// separated by tabs (a name or a text may hold spaces).
QString statusLines(const RowStatusList& rows);
// A JSON array of objects with the keys row, name, state, text and overtime.
QString statusJson(const RowStatusList& rows);

}  // namespace tallyclock::remote

QDBusArgument& operator<<(QDBusArgument& argument, const tallyclock::remote::RowStatus& row);
const QDBusArgument& operator>>(const QDBusArgument& argument, tallyclock::remote::RowStatus& row);

Q_DECLARE_METATYPE(tallyclock::remote::RowStatus)
