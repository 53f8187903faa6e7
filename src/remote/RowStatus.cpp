// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RowStatus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Turns the state of the timer rows into three outward forms: D-Bus structures, tab-separated
// lines and JSON. The stream operators fix the layout on the bus, and registerRowStatusType()
// makes them known to QtDBus, which has to happen before rows travel in a message. Both text
// writers take the same list of rows, but only the JSON carries the two millisecond numbers, with
// null where a row holds kNone.
QDBusArgument& operator<<(QDBusArgument& argument, const tallyclock::remote::RowStatus& row) {
    argument.beginStructure();
    argument << row.row << row.name << row.state << row.text << row.overtime << row.valueMs
             << row.zeroAtMs;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, tallyclock::remote::RowStatus& row) {
    argument.beginStructure();
    // Has to read the fields in the order operator<< writes them, since the structure carries no
    // field names.
    argument >> row.row >> row.name >> row.state >> row.text >> row.overtime >> row.valueMs >>
        row.zeroAtMs;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const tallyclock::remote::RowSummary& summary) {
    const tallyclock::remote::RowStatus& row = summary.row;
    argument.beginStructure();
    argument << row.row << row.name << row.state << row.text << row.overtime;
    argument.endStructure();
    return argument;
}

// The two numbers are not on the wire, so valueMs and zeroAtMs keep what they held: kNone in a
// fresh RowSummary.
const QDBusArgument& operator>>(const QDBusArgument& argument,
                                tallyclock::remote::RowSummary& summary) {
    tallyclock::remote::RowStatus& row = summary.row;
    argument.beginStructure();
    argument >> row.row >> row.name >> row.state >> row.text >> row.overtime;
    argument.endStructure();
    return argument;
}

namespace tallyclock::remote {

RowSummaryList summaries(const RowStatusList& rows) {
    RowSummaryList list;
    list.reserve(rows.size());
    for (const RowStatus& row : rows)
        list.append(RowSummary{row});
    return list;
}

namespace {

// One field of a line: a tab, a line break or a control character in it
// would split the line or reach the terminal, so it is written as \t, \n or
// \xNN, and a backslash as \\ so that the escapes can be read back.
QString escaped(const QString& field) {
    QString text;
    text.reserve(field.size());
    for (const QChar c : field) {
        const char16_t code = c.unicode();
        if (code == u'\\')
            text += QStringLiteral("\\\\");
        else if (code == u'\t')
            text += QStringLiteral("\\t");
        else if (code == u'\n')
            text += QStringLiteral("\\n");
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            text += QStringLiteral("\\x%1").arg(static_cast<uint>(code), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

}  // namespace

void registerRowStatusType() {
    // Each structure is registered before its list, because the list's signature is built from
    // that of its element.
    qDBusRegisterMetaType<RowStatus>();
    qDBusRegisterMetaType<RowStatusList>();
    qDBusRegisterMetaType<RowSummary>();
    qDBusRegisterMetaType<RowSummaryList>();
}

QString statusLines(const RowStatusList& rows) {
    QString text;
    // One arg() call with all five strings fills the places in a single pass, so a "%1" inside a
    // name stays as it is.
    for (const RowStatus& row : rows)
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                    .arg(QString::number(row.row), escaped(row.name), row.state, escaped(row.text),
                         row.overtime ? QStringLiteral("yes") : QStringLiteral("no"));
    return text;
}

namespace {

QJsonValue instantText(qint64 ms) {
    if (ms == RowStatus::kNone)
        return QJsonValue::Null;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // A date in plain local time prints without an offset; giving it the fixed offset valid at
    // that instant adds one. At UTC+9, 0 ms becomes 1970-01-01T09:00:00.000+09:00.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

}  // namespace

QString statusJson(const RowStatusList& rows) {
    QJsonArray array;
    // Names and texts go in unescaped, as QJsonDocument does the quoting.
    for (const RowStatus& row : rows)
        array.append(QJsonObject{{QStringLiteral("row"), row.row},
                                 {QStringLiteral("name"), row.name},
                                 {QStringLiteral("state"), row.state},
                                 {QStringLiteral("text"), row.text},
                                 {QStringLiteral("overtime"), row.overtime},
                                 {QStringLiteral("value_ms"), row.valueMs == RowStatus::kNone
                                                                  ? QJsonValue(QJsonValue::Null)
                                                                  : QJsonValue(row.valueMs)},
                                 {QStringLiteral("zero_at"), instantText(row.zeroAtMs)}});
    // Compact form keeps the output on one line; an empty list gives "[]" and the line break.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)) +
           QLatin1Char('\n');
}

}  // namespace tallyclock::remote
