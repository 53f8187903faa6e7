// SPDX-License-Identifier: GPL-3.0-or-later
// A speech-dispatcher module of a later interface version: the program must
// not call into it (every call it offers is null).
#include "speech/SpeechdModule.h"

namespace {

const TallyclockSpeechdModule kModule{kSpeechdModuleVersion + 1,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallyclockSpeechdModule*
tallyclock_speechd_module(void) {
    return &kModule;
}
