// SPDX-License-Identifier: GPL-3.0-or-later
// The kanji-reading module: libkakasi behind the program's reading interface.
#include <cstdlib>

extern "C" {
#include <libkakasi.h>
}

#include "speech/ReadingModule.h"

namespace {

// The options are writable arrays because kakasi takes non-const char pointers. Its 0 for success
// is turned into the nonzero that converter() tests for.
int setUp() {
    char arg0[] = "kakasi";
    char arg1[] = "-JH";
    char arg2[] = "-ieuc";
    char arg3[] = "-oeuc";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    return kakasi_getopt_argv(4, argv) == 0 ? 1 : 0;
}

char* read(char* euc) {
    return kakasi_do(euc);
}

// What read returned was allocated by kakasi, so kakasi has to free it.
void release(char* text) {
    kakasi_free(text);
}

const TallyclockReadingModule kModule{kReadingModuleVersion, setUp, read, release};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallyclockReadingModule*
tallyclock_reading_module(void) {
    return &kModule;
}
