// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundRecorder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace tallyclock {

struct SoundRecorder::Store {
    mutable std::mutex mutex;
    std::vector<std::int16_t> samples;
};

namespace {

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    auto* store = static_cast<std::shared_ptr<SoundRecorder::Store>*>(data)->get();
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr) {
        return GST_FLOW_OK;
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const std::size_t count = map.size / sizeof(std::int16_t);
        std::lock_guard lock(store->mutex);
        const std::size_t old = store->samples.size();
        store->samples.resize(old + count);
        std::memcpy(store->samples.data() + old, map.data, count * sizeof(std::int16_t));
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void deleteStoreRef(gpointer data) {
    delete static_cast<std::shared_ptr<SoundRecorder::Store>*>(data);
}

void putLittleEndian(std::FILE* f, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
    }
}

}  // namespace

SoundRecorder::SoundRecorder(bool realtime) : store_(std::make_shared<Store>()) {
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        return;
    }
    GstElement* bin = gst_bin_new("recorder");
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* appsink = gst_element_factory_make("appsink", nullptr);
    if (bin == nullptr || convert == nullptr || resample == nullptr || appsink == nullptr) {
        for (GstElement* e : {bin, convert, resample, appsink}) {
            if (e != nullptr) {
                gst_object_unref(e);
            }
        }
        return;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, kRate,
                                        "channels", G_TYPE_INT, 1, nullptr);
    g_object_set(appsink, "caps", caps, "sync", realtime ? TRUE : FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks,
                               new std::shared_ptr<Store>(store_), deleteStoreRef);
    gst_bin_add_many(GST_BIN(bin), convert, resample, appsink, nullptr);
    gst_element_link_many(convert, resample, appsink, nullptr);
    GstPad* pad = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    sink_ = GST_ELEMENT(gst_object_ref_sink(bin));
}

SoundRecorder::~SoundRecorder() {
    if (sink_ != nullptr) {
        gst_object_unref(sink_);
    }
}

double SoundRecorder::recordedSeconds() const {
    std::lock_guard lock(store_->mutex);
    return static_cast<double>(store_->samples.size()) / kRate;
}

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

GstElement* SoundRecorder::takeSinkElement() {
    return sink_ != nullptr ? GST_ELEMENT(gst_object_ref(sink_)) : nullptr;
}

}  // namespace tallyclock
