// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeechEngine.h"

#include "settings/SettingsStore.h"

namespace tallyclock {

SpeechEngine::SpeechEngine() = default;

SpeechEngine::~SpeechEngine() {
    release();
}

std::unique_ptr<SpeechBackEnd>* SpeechEngine::slot(std::int32_t kind) {
    if (kind == kEngineSapi4)
        return &sapi4_;
    if (kind == kEngineSapi5)
        return &sapi5_;
    return nullptr;
}

SpeechBackEndFactory* SpeechEngine::factory(std::int32_t kind) {
    if (kind == kEngineSapi4)
        return &sapi4Factory_;
    if (kind == kEngineSapi5)
        return &sapi5Factory_;
    return nullptr;
}

SpeechBackEnd* SpeechEngine::backEnd(std::int32_t kind) const {
    if (kind == kEngineSapi4)
        return sapi4_.get();
    if (kind == kEngineSapi5)
        return sapi5_.get();
    return nullptr;
}

std::int32_t SpeechEngine::engineKind() const {
    const SpeechBackEnd* live = backEnd(engineKind_);
    return live && live->failed() ? kEngineNone : engineKind_;
}

void SpeechEngine::setBackEndFactory(std::int32_t kind, SpeechBackEndFactory newFactory) {
    if (SpeechBackEndFactory* f = factory(kind))
        *f = std::move(newFactory);
}

void SpeechEngine::load(SettingsStore* store, SpeechParent parent) {
    if (store)
        store_ = store;
    // Without any store the keys are all absent, so their defaults apply.
    SpeechSettings settings = store_ ? readSpeechSettings(*store_) : defaultSpeechSettings();
    engineKind_ = create(settings, parent);
}

std::int32_t SpeechEngine::create(const SpeechSettings& settings, SpeechParent parent) {
    std::unique_ptr<SpeechBackEnd>* target = slot(settings.engineKind);
    if (!target)
        return settings.engineKind;
    SpeechBackEndFactory* make = factory(settings.engineKind);
    std::unique_ptr<SpeechBackEnd> made = *make ? (*make)(settings, parent) : nullptr;
    // A back end of the same kind left by a caller that did not release is
    // freed here rather than leaked.
    *target = std::move(made);
    return *target ? settings.engineKind : kEngineNone;
}

std::int32_t SpeechEngine::speak(std::string_view text) {
    if (engineKind() == kEngineNone)
        return kSpeechOk;
    if (!slot(engineKind_))
        return kSpeechOk;  // 1..3 and others behave as none
    stop();
    // The engines take a NUL-terminated text: nothing past the first NUL.
    text = text.substr(0, text.find('\0'));
    SpeechBackEnd* live = backEnd(engineKind_);
    return live ? live->speak(text) : kSpeechNoInterface;
}

void SpeechEngine::stop() {
    if (SpeechBackEnd* live = backEnd(engineKind_))
        live->purge();
}

void SpeechEngine::prepare() {
    if (SpeechBackEnd* live = backEnd(engineKind()))
        live->prepare();
}

void SpeechEngine::release() {
    stop();
    sapi4_.reset();
    sapi5_.reset();
    engineKind_ = kEngineNone;
}

}  // namespace tallyclock
