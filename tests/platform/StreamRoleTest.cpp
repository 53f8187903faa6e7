// SPDX-License-Identifier: GPL-3.0-or-later
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/StreamRole.h"

namespace {

std::string roleOf(GstElement* sink) {
    GstStructure* properties = nullptr;
    g_object_get(sink, "stream-properties", &properties, nullptr);
    if (properties == nullptr)
        return {};
    const gchar* role = gst_structure_get_string(properties, "media.role");
    std::string text = role ? role : "";
    gst_structure_free(properties);
    return text;
}

}  // namespace

// The sound servers' sinks appear deep inside the player's pipeline (playbin,
// its playsink, autoaudiosink) and only once a sound starts; each one must
// still carry the event role.
TEST(StreamRole, SinksAddedAtAnyDepthLaterAreTaggedAsEvents) {
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    GstElement* pipeline = gst_pipeline_new(nullptr);
    tallyclock::tagEventStreams(pipeline);
    GstElement* inner = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(pipeline), inner);

    int tagged = 0;
    for (const char* factory : {"pulsesink", "pipewiresink"}) {
        GstElement* sink = gst_element_factory_make(factory, nullptr);
        if (sink == nullptr)
            continue;
        gst_bin_add(GST_BIN(inner), sink);
        EXPECT_EQ(roleOf(sink), "event") << factory;
        ++tagged;
    }
    // A sink without stream properties is left as it is.
    gst_bin_add(GST_BIN(inner), gst_element_factory_make("fakesink", nullptr));
    gst_object_unref(pipeline);
    if (tagged == 0)
        GTEST_SKIP() << "no PulseAudio or PipeWire sink installed";
}
