// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tallyclock {

// One thing asked of the running instance, in the order it was given.
struct RemoteVerb {
    enum class Kind { Start, Stop, Pause, Select, Show, Compact, Quit };
    Kind kind = Kind::Show;
    int row = 0;   // 1, 2 or 3; 0 for all rows
    QString name;  // the setting chosen by Select
};

// What the command line asks for. Parsing needs no application object, so
// --help and --version answer before anything of Qt is started.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool status = false;
    bool json = false;
    std::vector<RemoteVerb> verbs;
    // The profile the launcher resolved, handed on to the window program; not
    // offered in the usage.
    QString profile;
    // A wrong command line: said with the usage, exit code 2.
    QString error;

    // Something is to be asked of the running instance.
    bool forInstance() const { return status || !verbs.empty(); }
    // Without a running instance the program starts and applies the verbs;
    // a status query or a quit never starts it.
    bool mayStartProgram() const;
};

// The arguments as main received them, the program's name first.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();
// The line printed after a wrong command line.
QString shortUsageText();
QString versionText();

}  // namespace tallyclock
