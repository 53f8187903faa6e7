// SPDX-License-Identifier: GPL-3.0-or-later
// An espeak-ng module of another interface version that would otherwise
// work: the program must not use it.
#include "speech/EspeakModule.h"

namespace {

void findData() {}
// Offers one voice, so a program that ignored the version would show a voice list that is not
// empty.
void listVoices(TallyclockEspeakVoiceVisit visit, void* user) {
    visit(user, "Japanese", "jpx/ja", "ja");
}
int start(const TallyclockEspeakSink*) {
    return 1;
}
int setVoice(const char*) {
    return 0;
}
void setRateAndVolume(int, int) {}
int synthesise(const char*, std::size_t, std::uintptr_t) {
    return 0;
}
int cancel() {
    return 0;
}
void synchronise() {}
int soundDeviceOpens() {
    return 1;
}

// The version is one too high while each call is a real function, which leaves the version as the
// only ground for refusing the module.
const TallyclockEspeakModule kModule{
    .version = kEspeakModuleVersion + 1,
    .findData = findData,
    .listVoices = listVoices,
    .start = start,
    .setVoice = setVoice,
    .setRateAndVolume = setRateAndVolume,
    .synthesise = synthesise,
    .cancel = cancel,
    .synchronise = synchronise,
    .soundDeviceOpens = soundDeviceOpens,
};

}  // namespace

// C linkage and default visibility keep the plain name findable by a symbol lookup at run time.
extern "C" __attribute__((visibility("default"))) const TallyclockEspeakModule*
tallyclock_espeak_module(void) {
    return &kModule;
}
