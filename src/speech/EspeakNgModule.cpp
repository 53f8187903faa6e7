// SPDX-License-Identifier: GPL-3.0-or-later
// The espeak-ng module: espeak-ng behind the program's speech interface.
#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstring>

#include "speech/EspeakModule.h"

namespace {

TallyclockEspeakSink sink{};

int onSynth(short* wav, int count, espeak_EVENT* events) {
    if (events && !sink.wanted(sink.user, reinterpret_cast<std::uintptr_t>(events->user_data)))
        return 1;  // abort: this text is no longer wanted
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_PHONEME)
            sink.phoneme(sink.user, e->id.string, strnlen(e->id.string, sizeof e->id.string));
    }
    if (wav && count > 0)
        sink.samples(sink.user, wav, count);
    return 0;
}

void findData() {
    espeak_ng_InitializePath(nullptr);
}

void listVoices(TallyclockEspeakVoiceVisit visit, void* user) {
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE* v = list[i];
        if (!v->name || !v->identifier)
            continue;
        // languages is a run of (priority byte, NUL-terminated name); the
        // first is the voice's main language.
        const char* language = v->languages && v->languages[0] ? v->languages + 1 : "";
        visit(user, v->name, v->identifier, language);
    }
}

int start(const TallyclockEspeakSink* memory) {
    // Small buffers in memory mode so that a purge cuts speech short and the
    // first samples come early; playback keeps espeak-ng's default.
    const int rate =
        espeak_Initialize(memory ? AUDIO_OUTPUT_RETRIEVAL : AUDIO_OUTPUT_PLAYBACK, memory ? 20 : 0,
                          nullptr, espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return 0;
    if (memory) {
        sink = *memory;
        espeak_SetSynthCallback(onSynth);
    }
    return 1;
}

int setVoice(const char* identifier) {
    return espeak_SetVoiceByName(identifier) == EE_OK ? 0 : 1;
}

void setRateAndVolume(int wordsPerMinute, int volume) {
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, volume, 0);
}

int synthesise(const char* utf8, std::size_t size, std::uintptr_t tag) {
    return espeak_Synth(utf8, size, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                        reinterpret_cast<void*>(tag)) == EE_OK
               ? 0
               : 1;
}

int cancel() {
    return espeak_Cancel() == EE_OK ? 0 : 1;
}

void synchronise() {
    espeak_Synchronize();
}

// A library espeak-ng brought in with it, or null when it did not.
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {}
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <typename Function>
    Function find(const char* symbol) const {
        return handle_ ? reinterpret_cast<Function>(dlsym(handle_, symbol)) : nullptr;
    }

  private:
    void* handle_;
};

// ALSA prints every step of a failed device lookup on standard error (eight
// lines on a machine without a sound card). Failing is an answer the probe
// expects, so its messages are dropped while it runs; ALSA's own handler is
// back afterwards for real errors.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
  public:
    QuietAlsa()
        : alsa_("libasound.so.2"),
          set_(alsa_.find<SetAlsaErrorHandler>("snd_lib_error_set_handler")) {
        if (set_)
            set_(dropAlsaMessage);
    }
    ~QuietAlsa() {
        if (set_)
            set_(nullptr);  // ALSA's default handler
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    LoadedLibrary alsa_;
    SetAlsaErrorHandler set_;
};

// pcaudiolib is the library espeak-ng plays through.
using CreateAudio = void* (*)(const char*, const char*, const char*);
using OpenAudio = int (*)(void*, int, std::uint32_t, std::uint8_t);
using AudioCall = void (*)(void*);
// The 16-bit little-endian format that espeak-ng itself opens the device with.
constexpr int kAudioFormatS16le = 2;

int soundDeviceOpens() {
    const LoadedLibrary pcaudio("libpcaudio.so.0");
    auto create = pcaudio.find<CreateAudio>("create_audio_device_object");
    auto open = pcaudio.find<OpenAudio>("audio_object_open");
    auto close = pcaudio.find<AudioCall>("audio_object_close");
    auto destroy = pcaudio.find<AudioCall>("audio_object_destroy");
    if (!create || !open || !close || !destroy)
        return 1;  // another audio layer: espeak-ng finds its own way
    QuietAlsa quiet;
    void* device = create(nullptr, "Tallyclock", "Tallyclock speech");
    if (!device)
        return 0;
    const bool opened = open(device, kAudioFormatS16le, 22050, 1) == 0;
    if (opened)
        close(device);
    destroy(device);
    return opened ? 1 : 0;
}

const TallyclockEspeakModule kModule{
    .version = kEspeakModuleVersion,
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

extern "C" __attribute__((visibility("default"))) const TallyclockEspeakModule*
tallyclock_espeak_module(void) {
    return &kModule;
}
