// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The interface between the program and its espeak-ng module, which the
// program opens when the first voice speaks or the speech dialog lists the
// voices, so that espeak-ng and the sound libraries it brings are not loaded
// before. Plain C and versioned: a module of another version is not used.
// The module only passes calls through; voice order, rate and per-voice
// settings stay in the program.
extern "C" {

inline constexpr int kEspeakModuleVersion = 1;
inline constexpr const char* kEspeakModuleName = "tallyclock-espeak.so";
inline constexpr const char* kEspeakModuleEntry = "tallyclock_espeak_module";

// Where speech synthesised into memory goes; called on espeak-ng's thread.
struct TallyclockEspeakSink {
    void* user;
    // Zero once the text handed over with this tag is no longer wanted: its
    // synthesis then stops.
    int (*wanted)(void* user, std::uintptr_t tag);
    // A phoneme about to be spoken, by espeak-ng's mnemonic (not terminated).
    void (*phoneme)(void* user, const char* name, std::size_t length);
    void (*samples)(void* user, const short* data, int count);
};

// One installed voice: its name, what selects it, its first language.
using TallyclockEspeakVoiceVisit = void (*)(void* user, const char* name, const char* identifier,
                                            const char* language);

// Not thread-safe, as espeak-ng itself: the caller holds one lock around
// every call but the sink's.
struct TallyclockEspeakModule {
    int version;
    // Finds espeak-ng's data, which listing the voices needs; once.
    void (*findData)(void);
    void (*listVoices)(TallyclockEspeakVoiceVisit visit, void* user);
    // Starts the synthesiser once: to the sound card when the sink is null,
    // else into the sink (copied). Nonzero when it started.
    int (*start)(const TallyclockEspeakSink* sink);
    // Zero when the voice was chosen.
    int (*setVoice)(const char* identifier);
    void (*setRateAndVolume)(int wordsPerMinute, int volume);
    // Hands over a UTF-8 text of that many bytes (its NUL included); zero
    // when espeak-ng took it.
    int (*synthesise)(const char* utf8, std::size_t size, std::uintptr_t tag);
    // Zero when what was handed over is cut off.
    int (*cancel)(void);
    // Blocks until what was handed over is spoken.
    void (*synchronise)(void);
    // Nonzero when a sound device opens the way espeak-ng opens it; the
    // lookup messages of a failed attempt are dropped.
    int (*soundDeviceOpens)(void);
};

using TallyclockEspeakModuleEntry = const TallyclockEspeakModule* (*)(void);
}
