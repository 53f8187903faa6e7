// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "speech/SpeechSettings.h"

namespace tallyclock {

// Result codes of speaking and purging, in the platform's HRESULT values so
// that every back end reports alike.
inline constexpr std::int32_t kSpeechOk = 0;
inline constexpr std::int32_t kSpeechNoInterface = static_cast<std::int32_t>(0x80004002u);
inline constexpr std::int32_t kSpeechFailed = static_cast<std::int32_t>(0x80004005u);

// The window under which a back end may create helper windows: a QWidget* in
// the Qt build, null where there is none. Opaque here to keep this code Qt-free.
using SpeechParent = void*;

// One live text-to-speech engine of one kind. A factory creates it from a
// SpeechSettings record; destroying it releases everything it holds.
class SpeechBackEnd {
  public:
    virtual ~SpeechBackEnd() = default;

    // Hands the text to the engine and returns at once; speaking goes on in
    // the engine.
    virtual std::int32_t speak(std::string_view text) = 0;
    // Discards what the engine is speaking or has queued.
    virtual std::int32_t purge() = 0;
    // A back end made in the background says here that it never came up;
    // the engine then runs as none.
    virtual bool failed() const { return false; }
    // A back end made in the background starts making itself now, without
    // waiting, so that the first text does not wait for it.
    virtual void prepare() {}
};

// Builds a back end from the settings, or returns null when the platform
// cannot give one; a failed creation leaves nothing allocated.
using SpeechBackEndFactory =
    std::function<std::unique_ptr<SpeechBackEnd>(const SpeechSettings&, SpeechParent)>;

}  // namespace tallyclock
