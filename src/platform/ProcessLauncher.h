// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyclock {

// Splits a command line into words: blanks separate words, double quotes group them
// (and may stand inside a word), a backslash right before a double quote keeps the quote.
// Any other backslash is an ordinary character.
std::vector<std::string> splitCommandLine(std::string_view text);

// The file execve would run for a program word: the word itself when it names a path
// (has a '/'), else the first executable match along PATH. Empty when there is none.
std::string findProgram(std::string_view word);

// The program's one way to start a process. Starts a program detached and without a
// shell: standard input, output and error on /dev/null, no other descriptor inherited,
// signal dispositions and mask reset, in a session of its own, in this process's folder
// and environment. It is not our child (a middle child starts it and ends), so it never
// stays a zombie. False when the program does
// not exist, cannot be executed or the fork failed; nothing waits for the program itself.
bool spawnDetached(const std::vector<std::string>& words);

// Starts a program as spawnDetached does and has a watcher of its own (not our child
// either) wait for it. Returns a close-on-exec, non-blocking descriptor that becomes
// readable once the program ends and then holds its exit status as an int (the exit
// code, or 128 + the signal that ended it); -1 when the program could not be started.
// Closing the descriptor stops the watching; the program runs on regardless.
int spawnWatched(const std::vector<std::string>& words);

}  // namespace tallyclock
