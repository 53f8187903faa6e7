// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <array>

#include "AppIdentity.h"

namespace tallyclock {

namespace {

// Turns an argument list into a CommandLine and writes the usage text, with one table of options
// behind both. parseCommandLine registers the table with a QCommandLineParser, then walks the
// options in the order they were typed, setting flags or appending verbs. Select takes its row as
// the option's value but its name from the positional arguments, so surplus arguments can be told
// only after the walk. Errors travel as text in the result, and nothing is printed here.
enum class OptionKind { Help, Version, Status, Json, Verb, Profile, QtOwn };

// The kind decides how the parsing loop treats an option. The verb is read only when the kind is
// Verb; the other entries fill it with Show, which has no effect there.
struct OptionEntry {
    const char* name;
    const char* shortName;  // "" for none
    const char* valueName;  // "" for an option without a value
    const char* description;
    OptionKind kind;
    RemoteVerb::Kind verb;
};

// The one table of options: the parser and the help text are both made from it.
constexpr std::array<OptionEntry, 14> kOptions = {{
    {"start", "", QT_TRANSLATE_NOOP("CommandLine", "行"),
     QT_TRANSLATE_NOOP("CommandLine", "行を Start します (動いている行はそのまま)"),
     OptionKind::Verb, RemoteVerb::Kind::Start},
    {"stop", "", QT_TRANSLATE_NOOP("CommandLine", "行"),
     QT_TRANSLATE_NOOP("CommandLine", "行を STOP します (止まっている行はそのまま)"),
     OptionKind::Verb, RemoteVerb::Kind::Stop},
    {"pause", "", QT_TRANSLATE_NOOP("CommandLine", "行"),
     QT_TRANSLATE_NOOP("CommandLine", "行を PAUSE し、PAUSE 中なら Restart します"),
     OptionKind::Verb, RemoteVerb::Kind::Pause},
    {"select", "", QT_TRANSLATE_NOOP("CommandLine", "行> <設定名"),
     QT_TRANSLATE_NOOP("CommandLine", "行の設定を選びます (動いている行は変えられません)"),
     OptionKind::Verb, RemoteVerb::Kind::Select},
    {"show", "", "",
     QT_TRANSLATE_NOOP("CommandLine", "ﾒｲﾝｳｨﾝﾄﾞｳを前に出します (ﾀｽｸﾄﾚｲや最小化から)"),
     OptionKind::Verb, RemoteVerb::Kind::Show},
    {"compact", "", "", QT_TRANSLATE_NOOP("CommandLine", "小さな窓を開く/閉じる (ｻｲｽﾞ変更と同じ)"),
     OptionKind::Verb, RemoteVerb::Kind::Compact},
    {"quit", "", "", QT_TRANSLATE_NOOP("CommandLine", "Tallyclock を終了します"), OptionKind::Verb,
     RemoteVerb::Kind::Quit},
    {"status", "", "",
     QT_TRANSLATE_NOOP("CommandLine", "各行の番号・設定名・状態・表示・超過を一行ずつ表示します"),
     OptionKind::Status, RemoteVerb::Kind::Show},
    {"json", "", "", QT_TRANSLATE_NOOP("CommandLine", "--status の出力を JSON にします"),
     OptionKind::Json, RemoteVerb::Kind::Show},
    {"help", "h", "", QT_TRANSLATE_NOOP("CommandLine", "この説明を表示して終わります"),
     OptionKind::Help, RemoteVerb::Kind::Show},
    {"version", "v", "", QT_TRANSLATE_NOOP("CommandLine", "版を表示して終わります"),
     OptionKind::Version, RemoteVerb::Kind::Show},
    {"profile", "", QT_TRANSLATE_NOOP("CommandLine", "ﾌｧｲﾙ"), "", OptionKind::Profile,
     RemoteVerb::Kind::Show},
    // Qt's own options, left in the arguments for the application object: a
    // session manager restores the program with "-session id", and a user
    // may choose the display platform with "-platform name".
    {"session", "", "id", "", OptionKind::QtOwn, RemoteVerb::Kind::Show},
    {"platform", "", "name", "", OptionKind::QtOwn, RemoteVerb::Kind::Show},
}};

// The result points into kOptions itself, and parseCommandLine relies on that when it turns the
// pointer into an index. Both spellings are compared because the parser reports an option by the
// name that was typed, "h" or "help".
const OptionEntry* findEntry(const QString& name) {
    for (const OptionEntry& entry : kOptions)
        if (name == QLatin1String(entry.name) || name == QLatin1String(entry.shortName))
            return &entry;
    return nullptr;
}

bool takesValue(const OptionEntry& entry) {
    return *entry.valueName != '\0';
}

// "1", "2", "3" or "all" (0); -1 for anything else.
int parseRow(const QString& text) {
    if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return 0;
    // Compared as text and not converted first, so "01", "+1" and "4" all end in -1.
    if (text == QLatin1String("1") || text == QLatin1String("2") || text == QLatin1String("3"))
        return text.toInt();
    return -1;
}

// Columns a text takes on a terminal: the wide (full-width) forms take two.
int columns(const QString& text) {
    int width = 0;
    // Counts code points instead of UTF-16 units, so a character stored as a surrogate pair is
    // measured once.
    for (const char32_t c : text.toUcs4()) {
        // Half-width katakana begin at U+FF61, just past the range ending at U+FF60, and so take
        // one column: "ﾌｧｲﾙ" measures 4, while "設定名" measures 6.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

// A single Quit anywhere among the verbs is enough to refuse, even beside a Start. With no verbs
// and no status query the answer is true.
bool CommandLine::mayStartProgram() const {
    if (status)
        return false;
    for (const RemoteVerb& verb : verbs)
        if (verb.kind == RemoteVerb::Kind::Quit)
            return false;
    return true;
}

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    QCommandLineParser parser;
    // Without this mode "-session id" would be read as a bundle of one-letter options. "-h" still
    // works, because it matches the registered short name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The name for --select is a positional argument, so in "--select 2 name --start 1" the
    // --start must still count as an option after it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const OptionEntry& entry : kOptions) {
        QStringList names{QString::fromLatin1(entry.name)};
        if (*entry.shortName != '\0')
            names.prepend(QString::fromLatin1(entry.shortName));
        // The word "value" only tells the parser that the option takes one, and an empty string
        // makes it a flag. The value names people see come from the table, in usageText.
        parser.addOption(
            QCommandLineOption(names, QCoreApplication::translate("CommandLine", entry.description),
                               takesValue(entry) ? QStringLiteral("value") : QString()));
    }

    // parse() reports a failure back, where process() would print a message and end the program,
    // so the text and exit code stay with the caller.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Named as it was typed, with one dash or two.
            QString typed = dashed(unknown.first());
            // The parser returns unknown names without dashes. For "-foo=3" the part before '='
            // equals "-foo" and is used; with no such match the "--foo" made by dashed stands.
            for (const QString& argument : arguments.mid(1))
                if (argument.section(QLatin1Char('='), 0, 0) == QLatin1Char('-') + unknown.first())
                    typed = argument.section(QLatin1Char('='), 0, 0);
            result.error =
                QCoreApplication::translate("CommandLine", "知らないオプションです: %1").arg(typed);
            return result;
        }
        // The only other failure: an option that needs a row came last.
        for (const QString& argument : arguments.mid(1)) {
            const QString name =
                argument.startsWith(QLatin1String("--")) ? argument.mid(2) : argument.mid(1);
            // A later match overwrites an earlier one, so the last row option is the one named:
            // "--start 1 --stop" complains about --stop.
            if (const OptionEntry* entry = findEntry(name);
                entry && takesValue(*entry) && entry->kind == OptionKind::Verb)
                result.error = QCoreApplication::translate(
                                   "CommandLine", "%1 には行 (1, 2, 3 または all) が要ります")
                                   .arg(dashed(name));
        }
        // A lone --profile without its value is not a row option and gets the parser's own
        // message.
        if (result.error.isEmpty())
            result.error = parser.errorText();
        return result;
    }

    const QStringList positional = parser.positionalArguments();
    // Index of the next name for a Select to take; whatever remains from here on after the loop is
    // surplus.
    qsizetype nextPositional = 0;
    // Counts the uses of each table entry so far, so that the nth use of an option can be paired
    // with its nth value.
    std::array<qsizetype, kOptions.size()> seen{};
    for (const QString& name : parser.optionNames()) {
        const OptionEntry* entry = findEntry(name);
        if (entry == nullptr)
            continue;
        const auto index = static_cast<std::size_t>(entry - kOptions.data());
        const qsizetype occurrence = seen[index]++;
        switch (entry->kind) {
            case OptionKind::Help:
                result.help = true;
                break;
            case OptionKind::Version:
                result.version = true;
                break;
            case OptionKind::Status:
                result.status = true;
                break;
            case OptionKind::Json:
                result.json = true;
                break;
            case OptionKind::Profile:
                // The last --profile wins. The launcher appends its own after the typed words, so
                // the profile it resolved is the one kept.
                result.profile = parser.values(name).value(occurrence);
                break;
            case OptionKind::QtOwn:
                // Nothing to record: the option is registered so that it and its value are not
                // rejected as unknown or surplus.
                break;
            case OptionKind::Verb: {
                RemoteVerb verb;
                verb.kind = entry->verb;
                if (takesValue(*entry)) {
                    // values() lists the values of this option alone, in typed order. In "--start
                    // 1 --stop 2 --start 3" the second Start has occurrence 1 and reads "3".
                    const QString value = parser.values(name).value(occurrence);
                    verb.row = parseRow(value);
                    // Row 0 is valid and means all rows, so only a negative result is an error.
                    if (verb.row < 0) {
                        result.error = QCoreApplication::translate(
                                           "CommandLine", "行は 1, 2, 3 または all です: %1 %2")
                                           .arg(dashed(name), value);
                        // Verbs read before the bad one stay in the result, so a caller has to
                        // look at the error before using them.
                        return result;
                    }
                }
                if (verb.kind == RemoteVerb::Kind::Select) {
                    if (nextPositional >= positional.size()) {
                        result.error = QCoreApplication::translate(
                            "CommandLine", "--select には行と設定名が要ります");
                        return result;
                    }
                    // Names are handed out in the order of the Selects: "--select 1 a --select 2
                    // b" gives "a" to row 1 and "b" to row 2.
                    verb.name = positional.at(nextPositional++);
                }
                result.verbs.push_back(verb);
                break;
            }
        }
    }
    // Help and version skip the two checks below, so a stray argument beside them adds no error.
    if (result.help || result.version)
        return result;
    if (nextPositional < positional.size()) {
        result.error = QCoreApplication::translate("CommandLine", "余分な引数です: %1")
                           .arg(positional.at(nextPositional));
        return result;
    }
    if (result.json && !result.status)
        result.error =
            QCoreApplication::translate("CommandLine", "--json は --status と一緒に使います");
    return result;
}

// Translates at the time of the call, the table's strings included, since QT_TRANSLATE_NOOP only
// marks them. Translators have to be installed before this runs.
QString usageText() {
    QString text = QCoreApplication::translate(
        "CommandLine",
        "使い方: tallyclock [オプション]\n"
        "オプションなしで起動すると Tallyclock の窓を開きます。同じ設定ﾌｧｲﾙの Tallyclock が\n"
        "既に動いていれば、その窓を前に出して終わります。\n"
        "行を操作するオプションは動いている Tallyclock に送られ、書いた順に行われます。\n"
        "動いていなければ Tallyclock を起動してから行います (--status と --quit は起動しません)。\n"
        "行は 1, 2, 3 または all (すべての行) で指定します。\n\n"
        "オプション:\n");
    for (const OptionEntry& entry : kOptions) {
        if (entry.kind == OptionKind::Profile || entry.kind == OptionKind::QtOwn)
            continue;
        // An option without a short name gets four spaces, the width of "-h, ", so that the long
        // names line up.
        QString names = *entry.shortName != '\0'
                            ? QStringLiteral("-%1, --%2")
                                  .arg(QLatin1String(entry.shortName), QLatin1String(entry.name))
                            : QStringLiteral("    --%1").arg(QLatin1String(entry.name));
        // The brackets are added around the whole value name, which is why the entry for select
        // holds "行> <設定名": it comes out as "<行> <設定名>".
        if (takesValue(entry))
            names += QStringLiteral(" <%1>").arg(
                QCoreApplication::translate("CommandLine", entry.valueName));
        // Pads to 28 terminal columns, with at least one space after a longer name. "    --start
        // <行>" takes 16 columns and gets 12 spaces; counting characters would give 13 and push its
        // description out of line.
        names += QString(std::max(1, 28 - columns(names)), QLatin1Char(' '));
        text += QStringLiteral("  ") + names +
                QCoreApplication::translate("CommandLine", entry.description) + QLatin1Char('\n');
    }
    text += QCoreApplication::translate(
        "CommandLine",
        "\n終了コード: 0 成功、1 動いている Tallyclock がない・操作できない、2 "
        "コマンドラインの誤り\n");
    return text;
}

QString shortUsageText() {
    return QCoreApplication::translate(
        "CommandLine", "使い方: tallyclock [オプション] (詳しくは tallyclock --help)\n");
}

QString versionText() {
    return QStringLiteral("Tallyclock %1\n").arg(QString::fromUtf8(kVersion));
}

}  // namespace tallyclock
