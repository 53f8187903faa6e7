// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StreamRole.h"

#include <gst/gst.h>

namespace tallyclock {

namespace {

// Hooks a bin's deep-element-added signal, which fires for additions at any depth, and sets the
// event role on elements whose stream-properties property holds a GstStructure.
void tagSink(GstBin*, GstBin*, GstElement* element, gpointer) {
    GParamSpec* streamProperties =
        g_object_class_find_property(G_OBJECT_GET_CLASS(element), "stream-properties");
    if (streamProperties == nullptr || streamProperties->value_type != GST_TYPE_STRUCTURE)
        return;
    GstStructure* properties =
        gst_structure_new("properties", "media.role", G_TYPE_STRING, "event", nullptr);
    g_object_set(element, "stream-properties", properties, nullptr);
    // g_object_set does not take ownership of the structure, so it is freed here.
    gst_structure_free(properties);
}

}  // namespace

void tagEventStreams(GstElement* bin) {
    if (bin != nullptr && GST_IS_BIN(bin))
        g_signal_connect(bin, "deep-element-added", G_CALLBACK(&tagSink), nullptr);
}

}  // namespace tallyclock
