// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The interface between the program and its speech-dispatcher module, which
// the program opens on first use so that the service's client library is not
// loaded before the engine or the speech dialog needs it. Plain C and
// versioned: a module of another version is not used. The module never
// starts the service itself; the program does that through its own launcher.
extern "C" {

inline constexpr int kSpeechdModuleVersion = 1;
inline constexpr const char* kSpeechdModuleName = "tallyclock-speechd.so";
inline constexpr const char* kSpeechdModuleEntry = "tallyclock_speechd_module";

// A connection to the service, owned by the module.
struct TallyclockSpeechdConnection;

// One synthesis voice; every text is UTF-8 and never null.
struct TallyclockSpeechdVoice {
    char* name;
    char* language;
    char* variant;
};

struct TallyclockSpeechdModule {
    int version;
    // The unix socket of the user's own service (SPEECHD_ADDRESS or the one
    // under XDG_RUNTIME_DIR) as a text for releaseText, or null when its
    // address is of another kind or unknown.
    char* (*defaultSocket)(void);
    // Connects to the unix socket at socketPath, or to the user's own address
    // when socketPath is null; null when that fails.
    TallyclockSpeechdConnection* (*open)(const char* socketPath);
    void (*close)(TallyclockSpeechdConnection* connection);
    // The service's synthesis voices as an array for releaseVoices, with
    // their number in *count; null and 0 when there are none or the service
    // did not answer.
    TallyclockSpeechdVoice* (*listVoices)(TallyclockSpeechdConnection* connection, int* count);
    void (*releaseVoices)(TallyclockSpeechdVoice* voices, int count);
    // Each set call returns 0 on success. Values run over -100..100.
    int (*setVoice)(TallyclockSpeechdConnection* connection, const char* name);
    int (*setRate)(TallyclockSpeechdConnection* connection, int rate);
    int (*setVolume)(TallyclockSpeechdConnection* connection, int volume);
    int (*setPitch)(TallyclockSpeechdConnection* connection, int pitch);
    int (*rate)(TallyclockSpeechdConnection* connection);
    int (*volume)(TallyclockSpeechdConnection* connection);
    int (*pitch)(TallyclockSpeechdConnection* connection);
    // Queues a UTF-8 text; the message id, or -1.
    int (*say)(TallyclockSpeechdConnection* connection, const char* utf8);
    // Stops the message being spoken and those queued; 0 on success.
    int (*cancel)(TallyclockSpeechdConnection* connection);
    void (*releaseText)(char* text);
};

using TallyclockSpeechdModuleEntry = const TallyclockSpeechdModule* (*)(void);
}
