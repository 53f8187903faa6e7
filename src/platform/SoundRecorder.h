// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _GstElement GstElement;

namespace tallyclock {

// An audio sink that keeps what it is given (mono, 16-bit, kRate samples per second)
// in place of a loudspeaker: give it to a SoundPlayer and read back what was played.
// A realtime recorder takes samples at the speed of playback; one that is not takes
// them as fast as they decode (for sounds played once).
class SoundRecorder {
  public:
    static constexpr int kRate = 16000;

    explicit SoundRecorder(bool realtime = true);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Seconds of sound recorded so far, over every sound played.
    double recordedSeconds() const;
    std::vector<std::int16_t> samples() const;
    void clear();
    // The recording as a WAV file; false when it cannot be written.
    bool writeWav(const std::string& path) const;

    // A new reference to the sink element, for the player (null if GStreamer is missing).
    GstElement* takeSinkElement();

    struct Store;

  private:
    std::shared_ptr<Store> store_;
    GstElement* sink_ = nullptr;
};

// Writes 16-bit mono PCM samples as a WAV file; false when it cannot be written.
bool writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int rate);

}  // namespace tallyclock
