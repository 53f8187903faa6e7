// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GstPlayer.h"

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/GstRecordingSink.h"
#include "platform/StreamRole.h"

struct TallyclockSoundPlayer {
    GstElement* playbin = nullptr;
    TallyclockSoundListener listener = nullptr;
    void* context = nullptr;

    // Shared with GStreamer's streaming threads.
    std::atomic<unsigned> generation{0};
    // The sound that loops, 0 for none; changed under loopMutex.
    std::atomic<unsigned> loopingSound{0};

    // Held by the loop's seeks, so that none lands on the sound that follows.
    std::mutex loopMutex;
    unsigned sounds = 0;
    bool loopStarted = false;

    // Seeks queued and not yet done: the player outlives them.
    std::atomic<unsigned> pendingSeeks{0};
    std::mutex seeksMutex;
    std::condition_variable seeksDone;
};

namespace tallyclock::gst {
namespace {

// playbin's "flags": audio only, so a file with pictures opens no window. No software
// volume: nothing sets a volume, and playbin left each sound's volume element behind.
constexpr guint kPlayFlagAudio = 0x2;

// A loop runs through segment seeks: each round ends in SEGMENT_DONE instead of
// EOS and the next one is queued without a flush, so it follows without a gap.
// playbin's own next-stream switch (about-to-finish) is not used: a stop while
// it linked the next round deadlocked the stopping thread against the stream.
// The seeks are made on GStreamer's own worker threads, never on a streaming
// thread, and never while play or stop runs.
enum class LoopStep { Start, Next, Restart };

struct LoopSeek {
    TallyclockSoundPlayer* player;
    unsigned sound;
    LoopStep step;
};

void seekLoop(GstElement* playbin, gpointer data) {
    const auto* seek = static_cast<const LoopSeek*>(data);
    TallyclockSoundPlayer* player = seek->player;
    std::lock_guard lock(player->loopMutex);
    if (player->loopingSound != seek->sound) {
        return;
    }
    if (seek->step == LoopStep::Next) {
        gst_element_seek(playbin, 1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_SEGMENT, GST_SEEK_TYPE_SET, 0,
                         GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
        return;
    }
    // Prerolled (or ended where a segment seek was not kept): the loop starts
    // from the beginning, then plays.
    if (seek->step == LoopStep::Start) {
        if (player->loopStarted) {
            return;
        }
        player->loopStarted = true;
    }
    gst_element_seek(playbin, 1.0, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_SEGMENT),
                     GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
}

void seekDone(gpointer data) {
    auto* seek = static_cast<LoopSeek*>(data);
    {
        std::lock_guard lock(seek->player->seeksMutex);
        --seek->player->pendingSeeks;
    }
    seek->player->seeksDone.notify_all();
    delete seek;
}

// From the stream's threads: takes no lock, as a flushing seek holds loopMutex
// while it waits for those threads.
void queueLoopSeek(TallyclockSoundPlayer* player, unsigned sound, LoopStep step) {
    ++player->pendingSeeks;
    gst_element_call_async(player->playbin, &seekLoop, new LoopSeek{player, sound, step},
                           &seekDone);
}

GstBusSyncReply onSyncMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* player = static_cast<TallyclockSoundPlayer*>(data);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    const unsigned looping = player->loopingSound;
    // Runs in whichever thread posted; the listener hands it on to its own thread.
    if (type == GST_MESSAGE_ERROR) {
        player->listener(player->context, player->generation, kSoundEventError);
    } else if (type == GST_MESSAGE_EOS) {
        if (looping != 0) {
            queueLoopSeek(player, looping, LoopStep::Restart);
        } else {
            player->listener(player->context, player->generation, kSoundEventEnded);
        }
    } else if (looping != 0 && type == GST_MESSAGE_ASYNC_DONE) {
        queueLoopSeek(player, looping, LoopStep::Start);
    } else if (looping != 0 && type == GST_MESSAGE_SEGMENT_DONE) {
        queueLoopSeek(player, looping, LoopStep::Next);
    }
    // A message the handler drops is the handler's to release. Kept, each one
    // held its source and what that source held: some 150 KiB a sound.
    gst_message_unref(message);
    return GST_BUS_DROP;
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
    {
        // A queued seek still holds the player.
        std::unique_lock lock(player->seeksMutex);
        player->seeksDone.wait(lock, [player] { return player->pendingSeeks == 0; });
    }
    gst_object_unref(player->playbin);
    delete player;
}

int play(TallyclockSoundPlayer* player, const char* path, int loop, unsigned generation) {
    stop(player);
    gchar* uri = path != nullptr ? gst_filename_to_uri(path, nullptr) : nullptr;
    if (uri == nullptr) {
        return 0;
    }
    player->generation = generation;
    {
        std::lock_guard lock(player->loopMutex);
        ++player->sounds;
        // Never 0, which means no loop.
        if (player->sounds == 0) {
            ++player->sounds;
        }
        player->loopStarted = false;
        player->loopingSound = loop != 0 ? player->sounds : 0;
    }
    g_object_set(player->playbin, "uri", uri, nullptr);
    g_free(uri);
    // Asynchronous from NULL: the stream starts in GStreamer's threads and reports on the bus.
    // A loop is first prerolled: it starts playing once its first round is seeked to.
    const GstState target = loop != 0 ? GST_STATE_PAUSED : GST_STATE_PLAYING;
    if (gst_element_set_state(player->playbin, target) == GST_STATE_CHANGE_FAILURE) {
        stop(player);
        return 0;
    }
    return 1;
}

void stop(TallyclockSoundPlayer* player) {
    {
        std::lock_guard lock(player->loopMutex);
        player->loopingSound = 0;
    }
    // A change down to NULL is synchronous and quick: it only stops the streaming threads.
    gst_element_set_state(player->playbin, GST_STATE_NULL);
}

}  // namespace tallyclock::gst
