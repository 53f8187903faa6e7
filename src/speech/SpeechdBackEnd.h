// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/SpeechBackEnd.h"
#include "speech/SpeechSettings.h"

namespace tallyclock {

// How to reach speech-dispatcher.
struct SpeechdOptions {
    // A unix socket path; empty: the user's own service (SPEECHD_ADDRESS or
    // the socket under XDG_RUNTIME_DIR).
    std::string socketPath;
    // Start the service when none answers, waiting at most this long for it.
    bool autospawn = true;
    int startTimeoutMs = 3000;
};

// One synthesis voice of the service.
struct SpeechdVoice {
    std::string name;  // as the service shows it
    std::string language;
    std::string variant;
};

// A voice's settings ranges and values, as the speech dialog shows them.
struct SpeechdProbe {
    std::int32_t speed = 0, speedMin = 0, speedMax = 0;
    std::int32_t volumePercent = 0;
    std::int32_t pitch = 0, pitchMin = 0, pitchMax = 0;
};

// The service's rate, volume and pitch all run over -100..100.
inline constexpr std::int32_t kSpeechdMin = -100;
inline constexpr std::int32_t kSpeechdMax = 100;

// Volume in percent (0..100, as stored) and the service's volume (-100..100).
std::int32_t speechdVolumeFromPercent(std::int32_t percent);
std::int32_t percentFromSpeechdVolume(std::int32_t volume);

// A connection to speech-dispatcher; closes on destruction.
class SpeechdConnection {
  public:
    // Null when the service cannot be reached (within the start bound).
    static std::unique_ptr<SpeechdConnection> open(const SpeechdOptions& options);
    ~SpeechdConnection();
    SpeechdConnection(const SpeechdConnection&) = delete;
    SpeechdConnection& operator=(const SpeechdConnection&) = delete;

    std::vector<SpeechdVoice> voices();
    bool setVoice(const std::string& name);
    bool setRate(std::int32_t rate);
    bool setVolume(std::int32_t volume);
    bool setPitch(std::int32_t pitch);
    std::int32_t rate();
    std::int32_t volume();
    std::int32_t pitch();
    // The message id, or -1.
    int say(const std::string& utf8);
    bool cancel();

  private:
    explicit SpeechdConnection(void* c) : handle_(c) {}
    void* handle_;  // the module's connection, kept out of this header
};

// The engine kind 4, served by the desktop's speech service. Its modes are
// the service's synthesis voices.
class SpeechdBackEnd : public SpeechBackEnd {
  public:
    // Null when the service cannot be reached. A stored voice that matches a
    // voice's name (ignoring the case of A to Z) selects it; otherwise the
    // default mode: the first voice of defaultVoiceLanguage(), Japanese when
    // the service has no voice for it.
    static std::unique_ptr<SpeechdBackEnd> create(const SpeechSettings& settings,
                                                  const SpeechdOptions& options = {});

    std::int32_t speak(std::string_view text) override;
    std::int32_t purge() override;

    // The voice the back end chose, or nothing when it left the service's own.
    std::optional<std::string> currentModeName() const { return voiceName_; }
    void setSpeed(std::int32_t speed);
    void setVolumePercent(std::int32_t percent);
    void setPitch(std::int32_t pitch);
    // The ranges and the values of this back end's own connection.
    SpeechdProbe currentValues();

    // For the speech dialog: the voices' names, fresh from the service, or
    // nothing when it cannot be reached.
    static std::optional<std::vector<std::string>> listModes(const SpeechdOptions& options = {});
    // The voices as last listed for that service (listing them once when
    // none were yet). The service can offer thousands of voices, which take
    // seconds to list, so creations and probes use this list.
    static std::vector<SpeechdVoice> knownVoices(const SpeechdOptions& options = {});
    // The ranges and the values a fresh connection gets with that voice, or
    // nothing when no voice has that name or the service cannot be reached.
    static std::optional<SpeechdProbe> probe(std::string_view modeName,
                                             const SpeechdOptions& options = {});

  private:
    explicit SpeechdBackEnd(std::unique_ptr<SpeechdConnection> connection)
        : connection_(std::move(connection)) {}

    std::unique_ptr<SpeechdConnection> connection_;
    std::optional<std::string> voiceName_;
    bool japanese_ = false;
};

}  // namespace tallyclock
