// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The interface between the program and its kanji-reading module, which the
// program opens on first use so that the converter and its dictionary are not
// loaded before a Japanese voice speaks. Plain C and versioned: a module of
// another version is not used.
extern "C" {

inline constexpr int kReadingModuleVersion = 1;
inline constexpr const char* kReadingModuleName = "tallyclock-kakasi.so";
inline constexpr const char* kReadingModuleEntry = "tallyclock_reading_module";

struct TallyclockReadingModule {
    int version;
    // Sets the converter up (kanji to hiragana, EUC-JP in and out); nonzero
    // when it and its dictionary are ready. Called once, before read.
    int (*setUp)(void);
    // The reading of a NUL-terminated EUC-JP text, as a text the module
    // allocated, or null. Not thread-safe: the caller holds one lock.
    char* (*read)(char* euc);
    void (*release)(char* text);
};

using TallyclockReadingModuleEntry = const TallyclockReadingModule* (*)(void);
}
