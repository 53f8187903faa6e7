// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GstRecordingSink.h"

#include <gst/app/gstappsink.h>

#include <cstdint>
#include <initializer_list>

namespace tallyclock::gst {
namespace {

// Builds a GStreamer bin that converts incoming audio to mono 16-bit samples and passes each
// buffer to a caller's callback. The callback, its context and the context's release function
// travel together in one heap object, which the appsink owns once its callbacks are set. Creation
// either returns a wrapper holding its own reference to the bin or releases everything, the
// context included, and returns null.
struct Receiver {
    TallyclockSamplesReceiver receive;
    void* context;
    void (*releaseContext)(void*);
};

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    const auto* receiver = static_cast<const Receiver*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr) {
        return GST_FLOW_OK;
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // The receiver gets a count of samples, not bytes: 960 mapped bytes are 480 samples. The
        // pointer is valid only during the call, since the buffer is unmapped right after it.
        receiver->receive(receiver->context, reinterpret_cast<const std::int16_t*>(map.data),
                          map.size / sizeof(std::int16_t));
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void deleteReceiver(gpointer data) {
    auto* receiver = static_cast<Receiver*>(data);
    if (receiver->releaseContext != nullptr) {
        receiver->releaseContext(receiver->context);
    }
    delete receiver;
}

}  // namespace

TallyclockSoundSink* createRecordingSink(int realtime, int rate, TallyclockSamplesReceiver receive,
                                         void* context, void (*releaseContext)(void* context)) {
    auto* receiver = new Receiver{receive, context, releaseContext};
    GstElement* bin = gst_bin_new("recorder");
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* appsink = gst_element_factory_make("appsink", nullptr);
    if (receive == nullptr || bin == nullptr || convert == nullptr || resample == nullptr ||
        appsink == nullptr) {
        // New elements start with a floating reference; ref_sink turns it into an owned one, so
        // the unref drops the last reference and frees the element.
        for (GstElement* e : {bin, convert, resample, appsink}) {
            if (e != nullptr) {
                gst_object_unref(gst_object_ref_sink(e));
            }
        }
        deleteReceiver(receiver);
        return nullptr;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, rate,
                                        "channels", G_TYPE_INT, 1, nullptr);
    // With sync on, the appsink delivers samples at their clock time; with it off, as fast as they
    // are decoded.
    g_object_set(appsink, "caps", caps, "sync", realtime ? TRUE : FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    // From here the appsink runs deleteReceiver when it lets go of the callbacks, so the receiver
    // must not be deleted here as well.
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, receiver, deleteReceiver);
    gst_bin_add_many(GST_BIN(bin), convert, resample, appsink, nullptr);
    gst_element_link_many(convert, resample, appsink, nullptr);
    // The ghost pad exposes the converter's input as the bin's own, which lets the bin be linked
    // like a single sink element.
    GstPad* pad = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    return new TallyclockSoundSink{GST_ELEMENT(gst_object_ref_sink(bin))};
}

void destroySink(TallyclockSoundSink* sink) {
    if (sink == nullptr) {
        return;
    }
    gst_object_unref(sink->element);
    delete sink;
}

}  // namespace tallyclock::gst
