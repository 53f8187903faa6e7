// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundPlayer.h"

#include <gst/gst.h>

#include <QFileInfo>
#include <QMetaObject>

#include "platform/SoundRecorder.h"
#include "platform/StreamRole.h"

namespace tallyclock {
namespace {

// playbin's "flags": audio and software volume only, so a file with pictures opens no window.
constexpr guint kPlayFlagAudio = 0x2;
constexpr guint kPlayFlagSoftVolume = 0x10;

}  // namespace

struct SoundPlayer::Callbacks {
    static GstBusSyncReply onSyncMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<SoundPlayer*>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_EOS) {
            // Runs in whichever thread posted; the answer is handled on the player's thread.
            const unsigned generation = self->generation_;
            QMetaObject::invokeMethod(
                self, [self, generation, type] { self->onBusEvent(generation, type); },
                Qt::QueuedConnection);
        }
        return GST_BUS_DROP;
    }

    static void onAboutToFinish(GstElement* playbin, gpointer data) {
        auto* self = static_cast<SoundPlayer*>(data);
        if (!self->looping_) {
            return;
        }
        std::string uri;
        {
            std::lock_guard lock(self->loopMutex_);
            uri = self->loopUri_;
        }
        // Queued as the next stream, it follows the current one without a gap.
        g_object_set(playbin, "uri", uri.c_str(), nullptr);
    }
};

SoundPlayer::SoundPlayer(SoundRecorder* recorder, QObject* parent)
    : SoundPlayer(recorder, SoundThemeDirs::fromEnvironment(), parent) {}

SoundPlayer::SoundPlayer(SoundRecorder* recorder, SoundThemeDirs themeDirs, QObject* parent)
    : QObject(parent), themeDirs_(std::move(themeDirs)) {
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        return;
    }
    playbin_ = gst_element_factory_make("playbin", nullptr);
    if (playbin_ == nullptr) {
        return;
    }
    gst_object_ref_sink(playbin_);
    g_object_set(playbin_, "flags", kPlayFlagAudio | kPlayFlagSoftVolume, nullptr);
    tagEventStreams(playbin_);
    if (recorder != nullptr) {
        if (GstElement* sink = recorder->takeSinkElement()) {
            g_object_set(playbin_, "audio-sink", sink, nullptr);
            gst_object_unref(sink);
        }
    }
    g_signal_connect(playbin_, "about-to-finish", G_CALLBACK(&Callbacks::onAboutToFinish), this);
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, &Callbacks::onSyncMessage, this, nullptr);
    gst_object_unref(bus);
}

SoundPlayer::~SoundPlayer() {
    if (playbin_ == nullptr) {
        return;
    }
    endPipeline();
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    g_signal_handlers_disconnect_by_data(playbin_, this);
    gst_object_unref(playbin_);
}

void SoundPlayer::playFile(const QString& path, bool loop) {
    startFile(path, loop, false);
}

void SoundPlayer::playAlias(const QString& alias, bool loop) {
    const std::string_view name = themeNameForAlias(alias.toStdString());
    if (name.empty()) {
        startDefault();
        return;
    }
    startFile(QString::fromStdString(findThemeSound(themeDirs_, name)), loop, false);
}

void SoundPlayer::stop() {
    endPipeline();
    playing_ = false;
}

void SoundPlayer::startDefault() {
    startFile(QString::fromStdString(findThemeSound(themeDirs_, kDefaultSoundName)), false, true);
}

void SoundPlayer::startFile(const QString& path, bool loop, bool isDefault) {
    endPipeline();
    playing_ = true;
    playingDefault_ = isDefault;
    currentFile_ = path;
    const QFileInfo info(path);
    if (playbin_ == nullptr || path.isEmpty() || !info.isFile() || !info.isReadable()) {
        failed();
        return;
    }
    gchar* uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    if (uri == nullptr) {
        failed();
        return;
    }
    {
        std::lock_guard lock(loopMutex_);
        loopUri_ = uri;
    }
    looping_ = loop;
    g_object_set(playbin_, "uri", uri, nullptr);
    g_free(uri);
    emit started(path);
    // Asynchronous from NULL: the stream starts in GStreamer's threads and reports on the bus.
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        failed();
    }
}

void SoundPlayer::failed() {
    if (playingDefault_) {
        endPipeline();
        playing_ = false;
        emit finished();
        return;
    }
    startDefault();
}

void SoundPlayer::endPipeline() {
    looping_ = false;
    if (playbin_ != nullptr) {
        // A change down to NULL is synchronous and quick: it only stops the streaming threads.
        gst_element_set_state(playbin_, GST_STATE_NULL);
    }
    // Messages of the stream just ended are still queued; they must not touch the next one.
    ++generation_;
}

void SoundPlayer::onBusEvent(unsigned generation, int messageType) {
    if (generation != generation_ || !playing_) {
        return;
    }
    if (messageType == GST_MESSAGE_ERROR) {
        failed();
    } else if (messageType == GST_MESSAGE_EOS) {
        if (looping_) {
            // The seamless restart missed the end: start the file again.
            const QString file = currentFile_;
            startFile(file, true, playingDefault_);
            return;
        }
        endPipeline();
        playing_ = false;
        emit finished();
    }
}

}  // namespace tallyclock
