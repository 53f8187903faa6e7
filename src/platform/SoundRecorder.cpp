// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundRecorder.h"

#include <cstdio>
#include <mutex>

#include "platform/SoundModule.h"

namespace tallyclock {

// Collects the samples a recording sink receives and hands them out as a copy, a duration or a WAV
// file. The sink's callbacks append to a store that the recorder and each sink own jointly, so a
// sink may outlive the recorder. The store's mutex guards the samples, since they arrive on the
// module's threads while others read them.
struct SoundRecorder::Store {
    mutable std::mutex mutex;
    std::vector<std::int16_t> samples;
};

namespace {

// The context is a heap-allocated shared_ptr, hence the double dereference; it keeps the store
// alive until releaseStoreRef deletes it.
void appendSamples(void* context, const std::int16_t* samples, std::size_t count) {
    auto& store = **static_cast<std::shared_ptr<SoundRecorder::Store>*>(context);
    std::lock_guard lock(store.mutex);
    store.samples.insert(store.samples.end(), samples, samples + count);
}

void releaseStoreRef(void* context) {
    delete static_cast<std::shared_ptr<SoundRecorder::Store>*>(context);
}

// Shifting out the lowest byte first makes the file the same on any host: 16000 (0x3E80) in 2
// bytes is written as 80 3E.
void putLittleEndian(std::FILE* f, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
    }
}

}  // namespace

SoundRecorder::SoundRecorder(bool realtime)
    : store_(std::make_shared<Store>()), realtime_(realtime) {}

SoundRecorder::~SoundRecorder() = default;

double SoundRecorder::recordedSeconds() const {
    std::lock_guard lock(store_->mutex);
    return static_cast<double>(store_->samples.size()) / kRate;
}

// Returns a copy made under the lock, so writeWav does its slow file work without holding up the
// sink.
std::vector<std::int16_t> SoundRecorder::samples() const {
    std::lock_guard lock(store_->mutex);
    return store_->samples;
}

void SoundRecorder::clear() {
    std::lock_guard lock(store_->mutex);
    store_->samples.clear();
}

bool SoundRecorder::writeWav(const std::string& path) const {
    return writeWavFile(path, samples(), kRate);
}

bool writeWavFile(const std::string& path, const std::vector<std::int16_t>& data, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const auto bytes = static_cast<std::uint32_t>(data.size() * sizeof(std::int16_t));
    const auto rateBits = static_cast<std::uint32_t>(rate);
    std::fputs("RIFF", f);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. One second at 16000 Hz has 32000 data bytes and gives 32036.
    putLittleEndian(f, 36 + bytes, 4);
    std::fputs("WAVEfmt ", f);
    putLittleEndian(f, 16, 4);
    putLittleEndian(f, 1, 2);  // PCM
    putLittleEndian(f, 1, 2);  // mono
    putLittleEndian(f, rateBits, 4);
    putLittleEndian(f, rateBits * 2, 4);
    putLittleEndian(f, 2, 2);
    putLittleEndian(f, 16, 2);
    std::fputs("data", f);
    putLittleEndian(f, bytes, 4);
    for (std::int16_t s : data) {
        putLittleEndian(f, static_cast<std::uint16_t>(s), 2);
    }
    return std::fclose(f) == 0;
}

SoundRecorder::SinkMaker SoundRecorder::sinkMaker() const {
    // Captures the store and the flag by value, never this, so the maker works after the recorder
    // is gone.
    return [store = store_, realtime = realtime_](const TallyclockSoundModule& module) {
        // Each sink holds the store for as long as it lives.
        return module.createRecordingSink(realtime ? 1 : 0, kRate, appendSamples,
                                          new std::shared_ptr<Store>(store), releaseStoreRef);
    };
}

}  // namespace tallyclock
