// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/CommandLine.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

#include "AppIdentity.h"

namespace tallyclock {

namespace {

// Turns the program's arguments into a CommandLine, and builds the usage text and the option list
// for shell completions from the same two tables: kVerbs for the verbs and kOptions for the rest.
// parseCommandLine() runs one Parser; its option() sets the plain options and passes a name found
// in the verb table on to verb(). Both take values and names through the shared cursor next_, so a
// word used by an option is not seen again by the loop in parse(), and the first error ends the
// walk. Verbs are collected in the order written.
enum class OptionKind { Status, Json, Detach, Profile, Help, Version, QtOwn };

// The options that are not verbs (those come from the verb table).
struct OptionEntry {
    // Written without dashes, as optionName() returns it; the dashes are added for output.
    const char* name;
    const char* shortName;  // "" for none
    // Does two jobs: a non-empty text makes option() read a value, and the usage shows that text
    // between angle brackets.
    const char* valueName;  // "" for an option without a value
    const char* description;
    OptionKind kind;
};

// The parser, the usage and optionSyntax() all read this table, and its order is the order in the
// usage. Texts are stored untranslated and looked up when printed. A new option needs a kind, an
// entry here and a case in Parser::option(). Entries of kind QtOwn can leave the description empty
// because the usage and the completions skip them.
constexpr OptionEntry kOptions[] = {
    {"status", "", "",
     QT_TRANSLATE_NOOP("CommandLine", "各行の番号・設定名・状態・表示・超過を一行ずつ表示します"),
     OptionKind::Status},
    {"json", "", "", QT_TRANSLATE_NOOP("CommandLine", "--status の出力を JSON にします"),
     OptionKind::Json},
    {"detach", "", "",
     QT_TRANSLATE_NOOP("CommandLine",
                       "動いていないときは Tallyclock を後ろで起動して、すぐに戻ります"),
     OptionKind::Detach},
    {"profile", "", QT_TRANSLATE_NOOP("CommandLine", "ﾌｧｲﾙ"),
     QT_TRANSLATE_NOOP("CommandLine", "この設定ﾌｧｲﾙの Tallyclock を使います"), OptionKind::Profile},
    {"help", "h", "", QT_TRANSLATE_NOOP("CommandLine", "この説明を表示して終わります"),
     OptionKind::Help},
    {"version", "v", "", QT_TRANSLATE_NOOP("CommandLine", "版を表示して終わります"),
     OptionKind::Version},
    // Qt's own options, left in the arguments for the application object: a
    // session manager restores the program with "-session id", and a user
    // may choose the display platform with "-platform name".
    {"session", "", "id", "", OptionKind::QtOwn},
    {"platform", "", "name", "", OptionKind::QtOwn},
};

constexpr const char* kRowValue = QT_TRANSLATE_NOOP("CommandLine", "行");
// The inner brackets are part of the text because usageLine() adds only the outer pair: "<%1>"
// around it gives "<行> <設定名>".
constexpr const char* kRowAndNameValue = QT_TRANSLATE_NOOP("CommandLine", "行> <設定名");

// The name must not be empty: most entries have "" as their short name, so an empty name would
// match the first of them. Callers check optionName() for an empty result first. Long and short
// names are compared alike, whatever number of dashes was written.
const OptionEntry* findOption(const QString& name) {
    for (const OptionEntry& entry : kOptions)
        if (name == QLatin1String(entry.name) || name == QLatin1String(entry.shortName))
            return &entry;
    return nullptr;
}

const VerbSpec* findVerb(const QString& name) {
    for (const VerbSpec& info : kVerbs)
        if (name == QLatin1String(info.option))
            return &info;
    return nullptr;
}

// The option's name as written without its dashes and value: "start" for
// "--start=1" or "-start"; empty for a word that is no option.
QString optionName(const QString& argument) {
    if (argument.size() < 2 || argument.front() != QLatin1Char('-'))
        return {};
    // At most two dashes are cut off, so "---" gives "-" and not an empty name, while "--" gives
    // an empty one.
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

// Lets verb() tell a forgotten setting name from one that merely begins with a dash. Qt's own
// options and the short names count as known too, and a value after "=" does not matter:
// "--profile=x" is known.
bool isKnownOption(const QString& argument) {
    const QString name = optionName(argument);
    return !name.isEmpty() && (findVerb(name) != nullptr || findOption(name) != nullptr);
}

// "1", "2", "3" or "all" (0); -1 for anything else.
int parseRow(const QString& text) {
    // "all" is accepted in any letter case. The numbers are compared as text before toInt(), so
    // forms such as "01" or "+1" give -1 although they would convert to a valid row.
    if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return 0;
    if (text == QLatin1String("1") || text == QLatin1String("2") || text == QLatin1String("3"))
        return text.toInt();
    return -1;
}

// Columns a text takes on a terminal: the wide (full-width) forms take two.
int columns(const QString& text) {
    int width = 0;
    // Counting goes by code point, so a character stored as a surrogate pair is measured once. The
    // half-width katakana from U+FF61 on lie outside the ranges below: "ﾌｧｲﾙ" takes four columns,
    // "設定名" takes six.
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

// Builds the form used in error messages from the bare name: "h" becomes "-h", "profile" becomes
// "--profile", even if the user wrote "-profile".
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// A text of the tables above, marked for translation there.
QString translated(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

// Walks the arguments once, in order; the first error ends it.
class Parser {
  public:
    explicit Parser(const QStringList& arguments) : arguments_(arguments) {}

    CommandLine parse() {
        for (next_ = 1; next_ < arguments_.size() && result_.error.isEmpty();) {
            const QString& argument = arguments_.at(next_++);
            if (optionsEnded_ || optionName(argument).isEmpty()) {
                // Only the first extra word is kept, and it is reported after the loop, so a later
                // option error takes precedence over it and a later --help can still win.
                if (stray_.isEmpty())
                    stray_ = argument;
            } else if (argument == QLatin1String("--")) {
                optionsEnded_ = true;
            } else {
                option(argument);
            }
        }
        // Help and version skip the two checks below: "--help extra" shows the help instead of
        // complaining about the extra word. An error found during the walk is returned even then.
        if (!result_.error.isEmpty() || result_.help || result_.version)
            return result_;
        if (!stray_.isEmpty())
            result_.error =
                QCoreApplication::translate("CommandLine", "余分な引数です: %1").arg(stray_);
        else if (result_.json && !result_.status)
            result_.error =
                QCoreApplication::translate("CommandLine", "--json は --status と一緒に使います");
        return result_;
    }

  private:
    // The value written after "=" or the next word; none at the end.
    std::optional<QString> value(const QString& argument) {
        // Cuts at the first "=", so "--profile=a=b" gives "a=b". "--profile=" gives an empty
        // string, which counts as a value; only a missing word gives nullopt.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals >= 0)
            return argument.mid(equals + 1);
        // The next word is taken as it stands, also with a leading dash, and next_ moves past it.
        if (next_ < arguments_.size())
            return arguments_.at(next_++);
        return std::nullopt;
    }

    void option(const QString& argument) {
        const QString name = optionName(argument);
        if (const VerbSpec* info = findVerb(name))
            return verb(*info, argument);
        const OptionEntry* entry = findOption(name);
        if (entry == nullptr) {
            // The message shows the option with the dashes as typed but without its value:
            // "--foo=3" is reported as "--foo".
            result_.error = QCoreApplication::translate("CommandLine", "知らないオプションです: %1")
                                .arg(argument.section(QLatin1Char('='), 0, 0));
            return;
        }
        std::optional<QString> given;
        // Read before the switch so that options whose value is not used here consume it as well.
        if (*entry->valueName != '\0') {
            given = value(argument);
            if (!given) {
                result_.error = QCoreApplication::translate("CommandLine", "%1 には値が要ります")
                                    .arg(dashed(name));
                return;
            }
        }
        switch (entry->kind) {
            case OptionKind::Status:
                result_.status = true;
                break;
            case OptionKind::Json:
                result_.json = true;
                break;
            case OptionKind::Detach:
                result_.detach = true;
                break;
            case OptionKind::Profile:
                // The value is present because the table entry has a valueName; a repeated
                // --profile replaces the earlier one.
                result_.profile = *given;
                break;
            case OptionKind::Help:
                result_.help = true;
                break;
            case OptionKind::Version:
                result_.version = true;
                break;
            // Nothing is stored, but the value has been consumed above: without that, "offscreen"
            // in "-platform offscreen" would be reported as an extra argument.
            case OptionKind::QtOwn:
                break;
        }
    }

    // Reads the row first and the setting name second, each only if the verb's table entry asks
    // for it. With "=2" in the argument the row comes from there and the name is the very next
    // word.
    void verb(const VerbSpec& info, const QString& argument) {
        const QString name = QLatin1String(info.option);
        RemoteVerb verb;
        verb.kind = info.kind;
        if (info.takesRow) {
            const std::optional<QString> row = value(argument);
            if (!row) {
                result_.error = QCoreApplication::translate(
                                    "CommandLine", "%1 には行 (1, 2, 3 または all) が要ります")
                                    .arg(dashed(name));
                return;
            }
            // Row 0 stands for all rows, so only a negative result is an error.
            verb.row = parseRow(*row);
            if (verb.row < 0) {
                result_.error = QCoreApplication::translate("CommandLine",
                                                            "行は 1, 2, 3 または all です: %1 %2")
                                    .arg(dashed(name), *row);
                return;
            }
        }
        if (info.takesName) {
            // The name is the next word as written, so "---" (no setting) and
            // names with a leading dash need no "--"; a "--" before it is
            // still skipped.
            if (next_ + 1 < arguments_.size() && arguments_.at(next_) == QLatin1String("--"))
                ++next_;
            // A known option in this place means the name was left out: after row 2, a following
            // "--json" gives the error, while "---" or "-x" is accepted as a name.
            if (next_ >= arguments_.size() || isKnownOption(arguments_.at(next_))) {
                result_.error =
                    QCoreApplication::translate("CommandLine", "%1 には行と設定名が要ります")
                        .arg(dashed(name));
                return;
            }
            verb.name = arguments_.at(next_++);
        }
        // Reached only with every part read; on an error the incomplete verb is not added.
        result_.verbs.push_back(verb);
    }

    // Only a reference, so the list must outlive the parser. The members below build up during
    // parse(), so one Parser serves one command line.
    const QStringList& arguments_;
    qsizetype next_ = 1;
    bool optionsEnded_ = false;
    QString stray_;
    CommandLine result_;
};

QString usageLine(const QString& names, const char* valueName, const char* description) {
    QString line = names;
    if (*valueName != '\0')
        line += QStringLiteral(" <%1>").arg(translated(valueName));
    // Pads names and value to 28 terminal columns, not characters. Untranslated, "    --profile
    // <ﾌｧｲﾙ>" takes 20 columns and gets 8 spaces. Names of 28 columns or more still get one space,
    // which keeps them apart from the description.
    line += QString(std::max(1, 28 - columns(line)), QLatin1Char(' '));
    return QStringLiteral("  ") + line + translated(description) + QLatin1Char('\n');
}

}  // namespace

bool CommandLine::mayStartProgram() const {
    if (status)
        return false;
    // One verb that may not start the program decides for the whole list. With no verbs the result
    // is true, which lets a plain call open the window.
    return std::all_of(verbs.begin(), verbs.end(),
                       [](const RemoteVerb& verb) { return verbSpec(verb.kind).mayStartProgram; });
}

CommandLine parseCommandLine(const QStringList& arguments) {
    return Parser(arguments).parse();
}

// Must stay in step with parseRow(): the completion scripts offer these words, and the parser has
// to accept them.
QStringList rowArgumentWords() {
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("all")};
}

std::vector<OptionSyntax> optionSyntax() {
    std::vector<OptionSyntax> options;
    // The verbs first, from the verb table, then the other options.
    for (const VerbSpec& info : kVerbs) {
        OptionSyntax option;
        option.name = QString::fromLatin1(info.option);
        // takesName is looked at only together with takesRow; a verb with a name but no row would
        // be completed as a plain flag.
        if (info.takesRow)
            option.argument = info.takesName ? OptionSyntax::Argument::RowAndSetting
                                             : OptionSyntax::Argument::Row;
        option.description = QCoreApplication::translate("CommandLine", info.description);
        options.push_back(option);
    }
    for (const OptionEntry& entry : kOptions) {
        if (entry.kind == OptionKind::QtOwn)
            continue;
        OptionSyntax option;
        option.name = QString::fromLatin1(entry.name);
        option.shortName = QString::fromLatin1(entry.shortName);
        // Chosen by kind, not by valueName: another option with a value needs its own case here,
        // or the completions treat it as a plain flag.
        if (entry.kind == OptionKind::Profile)
            option.argument = OptionSyntax::Argument::File;
        if (*entry.description != '\0')
            option.description = QCoreApplication::translate("CommandLine", entry.description);
        options.push_back(option);
    }
    return options;
}

QString usageText() {
    // The options that do not start the program are named in this text by hand, not read from the
    // tables, so a change to a verb's mayStartProgram must be carried over here.
    QString text = QCoreApplication::translate(
        "CommandLine",
        "使い方: tallyclock [オプション]\n"
        "オプションなしで起動すると Tallyclock の窓を開きます。同じ設定ﾌｧｲﾙの Tallyclock が\n"
        "既に動いていれば、その窓を前に出して終わります。\n"
        "行を操作するオプションは動いている Tallyclock に送られ、書いた順に行われます。\n"
        "動いていなければ Tallyclock を起動してから行い、Tallyclock が終わるまで戻りません\n"
        "(--detach を付けるとすぐに戻ります)。--status, --stop-sound, --quit は起動しません。\n"
        "行は 1, 2, 3 または all (すべての行) で指定します。\n\n"
        "オプション:\n");
    for (const VerbSpec& info : kVerbs)
        text += usageLine(QStringLiteral("    --") + QLatin1String(info.option),
                          info.takesName  ? kRowAndNameValue
                          : info.takesRow ? kRowValue
                                          : "",
                          info.description);
    for (const OptionEntry& entry : kOptions) {
        if (entry.kind == OptionKind::QtOwn)
            continue;
        // The four spaces take the place of "-h, ", so the long names line up: "-h, --help" above
        // "    --json".
        const QString names =
            *entry.shortName != '\0'
                ? QStringLiteral("-%1, --%2")
                      .arg(QLatin1String(entry.shortName), QLatin1String(entry.name))
                : QStringLiteral("    --%1").arg(QLatin1String(entry.name));
        text += usageLine(names, entry.valueName, entry.description);
    }
    text += QCoreApplication::translate(
        "CommandLine",
        "\n--status の表示では、名前や表示の中のタブ・改行・制御文字・\\ を\n"
        "\\t, \\n, \\xNN, \\\\ と書きます (--json はそのまま)。\n"
        "終了コード: 0 成功、1 動いている Tallyclock がない・操作できない・応答しない、2 "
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
