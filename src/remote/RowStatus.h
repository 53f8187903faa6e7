// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <limits>

class QDBusArgument;

namespace tallyclock::remote {

// One row as DetailedStatus() reports it; on the bus the structure (isssbxx).
struct RowStatus {
    // What the two numbers hold where they do not apply.
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();

    int row = 0;    // 1, 2 or 3
    QString name;   // the setting shown in the row's list ("---" for none)
    QString state;  // "stopped", "running" or "paused"
    QString text;   // the display text as shown
    bool overtime = false;
    // An elapsed or remaining row that runs or is paused: its counted value
    // in milliseconds, negative in overtime.
    qint64 valueMs = kNone;
    // A running countdown: the wall-clock instant it reaches zero, in
    // milliseconds since 1970-01-01 UTC.
    qint64 zeroAtMs = kNone;

    bool operator==(const RowStatus&) const = default;
};

using RowStatusList = QList<RowStatus>;

// The same row as Status() has always reported it, (isssb): scripts that read
// Status() keep working, and the two numbers come from DetailedStatus().
struct RowSummary {
    RowStatus row;
};

using RowSummaryList = QList<RowSummary>;

RowSummaryList summaries(const RowStatusList& rows);

// Makes the structures known to QtDBus; both sides call it before using them.
void registerRowStatusType();

// One line per row: row, name, state, text and "yes"/"no" for the overtime,
// separated by tabs (a name or a text may hold spaces); tabs, line breaks,
// control characters and backslashes in a field are escaped (\t, \n, \xNN, \\).
QString statusLines(const RowStatusList& rows);
// A JSON array of objects with the keys row, name, state, text, overtime,
// value_ms and zero_at (ISO 8601 with the local offset); the last two are
// null where they do not apply.
QString statusJson(const RowStatusList& rows);

}  // namespace tallyclock::remote

QDBusArgument& operator<<(QDBusArgument& argument, const tallyclock::remote::RowStatus& row);
const QDBusArgument& operator>>(const QDBusArgument& argument, tallyclock::remote::RowStatus& row);

QDBusArgument& operator<<(QDBusArgument& argument, const tallyclock::remote::RowSummary& summary);
const QDBusArgument& operator>>(const QDBusArgument& argument,
                                tallyclock::remote::RowSummary& summary);

Q_DECLARE_METATYPE(tallyclock::remote::RowStatus)
Q_DECLARE_METATYPE(tallyclock::remote::RowSummary)
