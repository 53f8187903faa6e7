// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GstPlayer.h"

#include <gst/gst.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/GstRecordingSink.h"
#include "platform/StreamRole.h"

struct TallyclockSoundPlayer {
    GstElement* playbin = nullptr;
    TallyclockSoundListener listener = nullptr;
    void* context = nullptr;

    // Shared with GStreamer's streaming threads.
    std::atomic<unsigned> generation{0};
    std::atomic<bool> looping{false};
    std::mutex loopMutex;
    std::string loopUri;
};

namespace tallyclock::gst {
namespace {

// playbin's "flags": audio only, so a file with pictures opens no window. No software
// volume: nothing sets a volume, and playbin left each sound's volume element behind.
constexpr guint kPlayFlagAudio = 0x2;

GstBusSyncReply onSyncMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* player = static_cast<TallyclockSoundPlayer*>(data);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    // Runs in whichever thread posted; the listener hands it on to its own thread.
    if (type == GST_MESSAGE_ERROR) {
        player->listener(player->context, player->generation, kSoundEventError);
    } else if (type == GST_MESSAGE_EOS) {
        player->listener(player->context, player->generation, kSoundEventEnded);
    }
    // A message the handler drops is the handler's to release. Kept, each one
    // held its source and what that source held: some 150 KiB a sound.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void onAboutToFinish(GstElement* playbin, gpointer data) {
    auto* player = static_cast<TallyclockSoundPlayer*>(data);
    if (!player->looping) {
        return;
    }
    std::string uri;
    {
        std::lock_guard lock(player->loopMutex);
        uri = player->loopUri;
    }
    // Queued as the next stream, it follows the current one without a gap.
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
}

}  // namespace

TallyclockSoundPlayer* createPlayer(TallyclockSoundSink* sink, TallyclockSoundListener listener,
                                    void* context) {
    GstElement* playbin =
        listener != nullptr ? gst_element_factory_make("playbin", nullptr) : nullptr;
    if (playbin == nullptr) {
        destroySink(sink);
        return nullptr;
    }
    auto* player = new TallyclockSoundPlayer;
    player->playbin = GST_ELEMENT(gst_object_ref_sink(playbin));
    player->listener = listener;
    player->context = context;
    g_object_set(playbin, "flags", kPlayFlagAudio, nullptr);
    tagEventStreams(playbin);
    if (sink != nullptr) {
        g_object_set(playbin, "audio-sink", sink->element, nullptr);
        destroySink(sink);
    }
    g_signal_connect(playbin, "about-to-finish", G_CALLBACK(&onAboutToFinish), player);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, &onSyncMessage, player, nullptr);
    gst_object_unref(bus);
    return player;
}

void destroyPlayer(TallyclockSoundPlayer* player) {
    if (player == nullptr) {
        return;
    }
    stop(player);
    GstBus* bus = gst_element_get_bus(player->playbin);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    g_signal_handlers_disconnect_by_data(player->playbin, player);
    gst_object_unref(player->playbin);
    delete player;
}

int play(TallyclockSoundPlayer* player, const char* path, int loop, unsigned generation) {
    stop(player);
    gchar* uri = path != nullptr ? gst_filename_to_uri(path, nullptr) : nullptr;
    if (uri == nullptr) {
        return 0;
    }
    {
        std::lock_guard lock(player->loopMutex);
        player->loopUri = uri;
    }
    player->generation = generation;
    player->looping = loop != 0;
    g_object_set(player->playbin, "uri", uri, nullptr);
    g_free(uri);
    // Asynchronous from NULL: the stream starts in GStreamer's threads and reports on the bus.
    if (gst_element_set_state(player->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        stop(player);
        return 0;
    }
    return 1;
}

void stop(TallyclockSoundPlayer* player) {
    player->looping = false;
    // A change down to NULL is synchronous and quick: it only stops the streaming threads.
    gst_element_set_state(player->playbin, GST_STATE_NULL);
}

}  // namespace tallyclock::gst
