// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TallyclockSoundModule;
struct TallyclockSoundSink;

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

    struct Store;

  private:
    friend class SoundPlayer;
    // Makes a new sink of the sound module that records into this recorder;
    // it may be called from any thread, also after the recorder is gone.
    using SinkMaker = std::function<TallyclockSoundSink*(const TallyclockSoundModule&)>;
    SinkMaker sinkMaker() const;

    std::shared_ptr<Store> store_;
    bool realtime_;
};

// Writes 16-bit mono PCM samples as a WAV file; false when it cannot be written.
bool writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int rate);

}  // namespace tallyclock
