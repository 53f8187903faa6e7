// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "remote/CommandLine.h"

namespace tallyclock {

// The shell completions of the command, written from its option table at
// build time: the options, the row words after a row option, a file after
// --profile, and after "--select ROW" the setting names, which the scripts
// ask of the command itself (--setting-names reads them from the profile).
enum class CompletionShell { Bash, Zsh, Fish };

QString completionScript(CompletionShell shell, const QString& command,
                         const std::vector<OptionSyntax>& options);

}  // namespace tallyclock
