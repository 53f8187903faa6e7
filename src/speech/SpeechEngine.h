// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "speech/SpeechBackEnd.h"
#include "speech/SpeechSettings.h"

namespace tallyclock {

class SettingsStore;

// The program's one live text-to-speech engine and the only way it speaks.
// It dispatches by engine kind to a back end made by the factory registered
// for that kind; a kind without a factory fails to create and the engine runs
// as none, silently.
class SpeechEngine {
  public:
    SpeechEngine();
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // Registers how kind 4 or 5 is built; other kinds are ignored. A null
    // factory removes the registration.
    void setBackEndFactory(std::int32_t kind, SpeechBackEndFactory factory);

    // Remembers the store when one is given, reads the speech keys of its
    // current section, creates the engine and stores the kind it got. Does
    // not release: callers release first.
    void load(SettingsStore* store, SpeechParent parent = nullptr);

    // Creates the back end of settings.engineKind and returns that kind, or 0
    // when the creation fails; any kind but 4 and 5 is returned unchanged and
    // nothing is created. Neither releases nor sets engineKind.
    std::int32_t create(const SpeechSettings& settings, SpeechParent parent = nullptr);

    // Cuts off what is still speaking, then hands the text (up to its first
    // NUL) to the back end and returns at once: each text cuts off the one
    // before it. Returns 0 and does nothing when the kind is none.
    std::int32_t speak(std::string_view text);

    // Purges what is speaking or queued; nothing for kinds but 4 and 5.
    void stop();

    // Has the live back end made ahead of the first text (in the background
    // where it is made there); nothing when the kind is none.
    void prepare();

    // Stops, frees both back ends and sets the kind to none. Safe to repeat.
    void release();

    // None also once a back end made in the background has failed.
    std::int32_t engineKind() const;
    // For the speech dialog, which stores what create returned.
    void setEngineKind(std::int32_t kind) { engineKind_ = kind; }

    // The store given to the last load that had one; null before.
    SettingsStore* store() const { return store_; }

    // The live back end of kind 4 or 5, or null; the dialog asks it for more.
    SpeechBackEnd* backEnd(std::int32_t kind) const;

  private:
    std::unique_ptr<SpeechBackEnd>* slot(std::int32_t kind);
    SpeechBackEndFactory* factory(std::int32_t kind);

    SettingsStore* store_ = nullptr;
    std::int32_t engineKind_ = kEngineNone;
    std::unique_ptr<SpeechBackEnd> sapi4_;
    std::unique_ptr<SpeechBackEnd> sapi5_;
    SpeechBackEndFactory sapi4Factory_;
    SpeechBackEndFactory sapi5Factory_;
};

}  // namespace tallyclock
