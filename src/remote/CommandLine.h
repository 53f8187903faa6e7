// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "remote/Verbs.h"

namespace tallyclock {

// What the command line asks for. Parsing needs no application object, so
// --help and --version answer before anything of Qt is started.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool status = false;
    bool json = false;
    // With no instance running, the program is started in the background and
    // the command returns at once.
    bool detach = false;
    std::vector<RemoteVerb> verbs;
    // The profile to use (the launcher hands the one it resolved on to the
    // window program); empty for the default.
    QString profile;
    // A wrong command line: said with the usage, exit code 2.
    QString error;

    // Something is to be asked of the running instance.
    bool forInstance() const { return status || !verbs.empty(); }
    // Without a running instance the program starts and applies the verbs;
    // a status query or a quit never starts it.
    bool mayStartProgram() const;
};

// An option as a shell completes it, from the same table as the parser.
struct OptionSyntax {
    enum class Argument { None, Row, RowAndSetting, File };
    QString name;       // without the dashes
    QString shortName;  // empty for none
    Argument argument = Argument::None;
    QString description;  // translated; empty for one the usage does not offer
};
std::vector<OptionSyntax> optionSyntax();
// What a row option takes: "1", "2", "3" and "all".
QStringList rowArgumentWords();

// The arguments as main received them, the program's name first.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();
// The line printed after a wrong command line.
QString shortUsageText();
QString versionText();

}  // namespace tallyclock
