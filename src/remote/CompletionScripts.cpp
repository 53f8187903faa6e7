// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/CompletionScripts.h"

#include <QStringList>

namespace tallyclock {

namespace {

using Argument = OptionSyntax::Argument;

// Writes the bash, zsh or fish completion script of a command by filling a fixed template per
// shell with words made from the option list. completionScript() chooses the writer, and each
// writer sorts the options by the kind of argument they take. An option without a description is
// offered only if it takes a file. Setting names are not part of the text: the finished script
// runs the command with --setting-names, and with the profile found on the line being completed,
// when the user asks for one.
QStringList dashedNames(const OptionSyntax& option) {
    QStringList names;
    if (!option.shortName.isEmpty())
        names << QLatin1Char('-') + option.shortName;
    names << QStringLiteral("--") + option.name;
    return names;
}

// Gives "1 2 3 all". The three scripts split this list at spaces, so a row word must not contain
// one.
QString rowWords() {
    return rowArgumentWords().join(QLatin1Char(' '));
}

// A word in single quotes for sh-like shells: ' closes, an escaped one, opens.
QString singleQuoted(QString text) {
    // "it's" becomes 'it'\''s': the quote is closed, an escaped one is added and the quoting
    // starts again, since a backslash has no effect inside single quotes there.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

// Sorts the options into one word list for "compgen -W" and three lists joined with "|" that
// become case patterns. At least one row option, one setting option and one file option must
// exist: an empty list would leave a case arm without a pattern, which bash rejects as a syntax
// error.
QString bashScript(const QString& command, const std::vector<OptionSyntax>& options) {
    QStringList all, rowOptions;
    for (const OptionSyntax& option : options) {
        // The usage's options; --profile too, which the launcher understands.
        if (!option.description.isEmpty() || option.argument == Argument::File)
            all << dashedNames(option);
        if (option.argument == Argument::Row || option.argument == Argument::RowAndSetting)
            rowOptions << QStringLiteral("--") + option.name;
    }
    QString selectOptions;
    for (const OptionSyntax& option : options)
        if (option.argument == Argument::RowAndSetting)
            selectOptions += (selectOptions.isEmpty() ? QString() : QStringLiteral("|")) +
                             QStringLiteral("--") + option.name;
    QString fileOptions;
    for (const OptionSyntax& option : options)
        if (option.argument == Argument::File)
            fileOptions += (fileOptions.isEmpty() ? QString() : QStringLiteral("|")) +
                           QStringLiteral("--") + option.name;
    // Works on a copy because replace() changes the string in place. "my-clock" gives the function
    // name "_my_clock".
    const QString function =
        QStringLiteral("_") + QString(command).replace(QLatin1Char('-'), QLatin1Char('_'));
    // The script looks at the word before the cursor first, then at the one before that. In
    // "--select 2 Te" the previous word "2" matches no option, and "--select" two words back leads
    // to the setting names starting with "Te". They are read line by line and escaped by printf,
    // so a name with spaces stays one word. All values go in through a single arg() call, so a
    // "%1" inside an inserted text is not replaced again; "%q" has no digit and is left alone.
    return QStringLiteral(
               "# bash completion for %1, written from its option table.\n"
               "%2() {\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "    local before= i name profile=()\n"
               "    (( COMP_CWORD >= 2 )) && before=${COMP_WORDS[COMP_CWORD-2]}\n"
               "    COMPREPLY=()\n"
               "    case $prev in\n"
               "        %3)\n"
               "            COMPREPLY=($(compgen -W '%4' -- \"$cur\"))\n"
               "            return ;;\n"
               "        %5)\n"
               "            compopt -o filenames 2>/dev/null\n"
               "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "            return ;;\n"
               "    esac\n"
               "    case $before in\n"
               "        %6)\n"
               "            # The setting names of the profile this command line uses.\n"
               "            for ((i = 1; i < COMP_CWORD - 1; i++)); do\n"
               "                case ${COMP_WORDS[i]} in %5) profile=(\"${COMP_WORDS[i]}\" "
               "\"${COMP_WORDS[i+1]}\") ;; esac\n"
               "            done\n"
               "            while IFS= read -r name; do\n"
               "                [[ $name == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' "
               "\"$name\")\")\n"
               "            done < <(\"${COMP_WORDS[0]}\" --setting-names \"${profile[@]}\" "
               "2>/dev/null)\n"
               "            return ;;\n"
               "    esac\n"
               "    COMPREPLY=($(compgen -W '%7' -- \"$cur\"))\n"
               "}\n"
               "complete -F %2 %1\n")
        .arg(command, function, rowOptions.join(QLatin1Char('|')), rowWords(), fileOptions,
             selectOptions, all.join(QLatin1Char(' ')));
}

// An _arguments description: brackets and colons would end it.
QString zshDescription(QString text) {
    // Backslashes have to be doubled first; done later, this would also double those added by the
    // replacements below. "a:b" becomes "a\:b".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('['), QStringLiteral("\\["));
    text.replace(QLatin1Char(']'), QStringLiteral("\\]"));
    text.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return text;
}

// Makes one _arguments specification per option, joined by line continuations, and a helper
// function that fetches the setting names.
QString zshScript(const QString& command, const std::vector<OptionSyntax>& options) {
    const QString names = QStringLiteral("_%1_setting_names").arg(command);
    // One argument with the message "row" and a fixed choice: ":row:(1 2 3 all)".
    const QString rows = QStringLiteral(":row:(%1)").arg(rowWords());
    QStringList specs;
    for (const OptionSyntax& option : options) {
        if (option.description.isEmpty() && option.argument != Argument::File)
            continue;
        QString arguments;
        switch (option.argument) {
            case Argument::None:
                break;
            case Argument::Row:
                arguments = rows;
                break;
            case Argument::RowAndSetting:
                // Two arguments in a row: the row words, then a setting completed by calling the
                // helper function named in names.
                arguments = rows + QStringLiteral(":setting:") + names;
                break;
            case Argument::File:
                arguments = QStringLiteral(":file:_files");
                break;
        }
        const QString description =
            (option.description.isEmpty()
                 ? QString()
                 : QLatin1Char('[') + zshDescription(option.description) + QLatin1Char(']')) +
            arguments;
        // Marks the options that get a leading "*", which lets zsh offer them again after use; the
        // parser accepts several verbs on one command line.
        const bool verb =
            option.argument == Argument::Row || option.argument == Argument::RowAndSetting;
        if (!option.shortName.isEmpty()) {
            const QStringList both = dashedNames(option);
            // Gives '(-h --help)'{-h,--help}'[...]'. The first part stops zsh from offering either
            // form once one is used. The braces must stay outside the quotes so that the shell
            // expands them into two specifications. No "*" is written here; optionSyntax() gives
            // verbs no short name.
            specs << singleQuoted(QLatin1Char('(') + both.join(QLatin1Char(' ')) +
                                  QLatin1Char(')')) +
                         QStringLiteral("{%1}").arg(both.join(QLatin1Char(','))) +
                         singleQuoted(description);
        } else {
            specs << singleQuoted((verb ? QStringLiteral("*--") : QStringLiteral("--")) +
                                  option.name + description);
        }
    }
    // In the helper, (I) gives the index of the last --profile or 0 for none, hence the test for i
    // > 0. The (f) flag splits the command's output at line ends only, so names with spaces stay
    // whole.
    return QStringLiteral(
               "#compdef %1\n"
               "# zsh completion for %1, written from its option table.\n"
               "\n"
               "# The setting names of the profile this command line uses.\n"
               "%2() {\n"
               "    local -a names profile\n"
               "    local i=${words[(I)--profile]}\n"
               "    (( i > 0 )) && profile=(--profile ${words[i+1]})\n"
               "    names=(${(f)\"$(${words[1]} --setting-names $profile 2>/dev/null)\"})\n"
               "    compadd -a names\n"
               "}\n"
               "\n"
               "_arguments -s \\\n    %3\n")
        .arg(command, names, specs.join(QStringLiteral(" \\\n    ")));
}

QString fishQuoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Writes one "complete" line per option and, apart from them, a rule for the setting name, which
// belongs to the second word after its option.
QString fishScript(const QString& command, const std::vector<OptionSyntax>& options) {
    const QString prefix = QStringLiteral("__%1_").arg(command);
    QString lines;
    for (const OptionSyntax& option : options) {
        if (option.description.isEmpty() && option.argument != Argument::File)
            continue;
        QString line = QStringLiteral("complete -c %1").arg(command);
        if (!option.shortName.isEmpty())
            line += QStringLiteral(" -s ") + option.shortName;
        line += QStringLiteral(" -l ") + option.name;
        switch (option.argument) {
            case Argument::None:
                break;
            case Argument::Row:
            case Argument::RowAndSetting:
                // Only the row is completed here, also for an option that takes a setting. -x asks
                // for a value and keeps file names out.
                line += QStringLiteral(" -x -a ") + fishQuoted(rowWords());
                break;
            case Argument::File:
                // -F brings file names back for this option, since the script turns them off for
                // the command as a whole with -f.
                line += QStringLiteral(" -r -F");
                break;
        }
        if (!option.description.isEmpty())
            line += QStringLiteral(" -d ") + fishQuoted(option.description);
        lines += line + QLatin1Char('\n');
    }
    // Joined with spaces, not "|", because they become the list that "contains" searches.
    QStringList selects;
    for (const OptionSyntax& option : options)
        if (option.argument == Argument::RowAndSetting)
            selects << QStringLiteral("--") + option.name;
    // "commandline -opc" gives the finished words before the cursor: for "tallyclock --select 2 "
    // there are three, and $words[-2] is "--select", so the condition holds. The call of the
    // setting_names function stands in single quotes so that fish runs it at completion time and
    // not while loading the script.
    return QStringLiteral(
               "# fish completion for %1, written from its option table.\n"
               "complete -c %1 -f\n"
               "\n"
               "# After \"%3 ROW\": the setting names of the profile this command line uses.\n"
               "function %2wants_setting\n"
               "    set -l words (commandline -opc)\n"
               "    test (count $words) -ge 3; and contains -- $words[-2] %3\n"
               "end\n"
               "function %2setting_names\n"
               "    set -l words (commandline -opc)\n"
               "    set -l profile\n"
               "    if set -l i (contains -i -- --profile $words); and set -q words[(math $i + "
               "1)]\n"
               "        set profile --profile $words[(math $i + 1)]\n"
               "    end\n"
               "    $words[1] --setting-names $profile 2>/dev/null\n"
               "end\n"
               "complete -c %1 -n %2wants_setting -f -a '(%2setting_names)'\n"
               "\n"
               "%4")
        .arg(command, prefix, selects.join(QLatin1Char(' ')), lines);
}

}  // namespace

QString completionScript(CompletionShell shell, const QString& command,
                         const std::vector<OptionSyntax>& options) {
    switch (shell) {
        case CompletionShell::Bash:
            return bashScript(command, options);
        case CompletionShell::Zsh:
            return zshScript(command, options);
        case CompletionShell::Fish:
            return fishScript(command, options);
    }
    // Reached only with a value outside the enumerators; the script is then empty. A new shell
    // needs a case above.
    return {};
}

}  // namespace tallyclock
