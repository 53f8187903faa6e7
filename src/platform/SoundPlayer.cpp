// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <mutex>
#include <thread>

#include "platform/SoundModule.h"
#include "platform/SoundModuleLoader.h"
#include "platform/SoundRecorder.h"

namespace tallyclock {

struct SoundPlayer::Loading {
    std::mutex mutex;
    SoundPlayer* owner = nullptr;  // null once the player is gone
    const TallyclockSoundModule* module = nullptr;
    TallyclockSoundPlayer* stream = nullptr;  // made by the worker, not yet taken
};

SoundPlayer::SoundPlayer(SoundRecorder* recorder, QObject* parent)
    : SoundPlayer(recorder, SoundThemeDirs::fromEnvironment(), parent) {}

SoundPlayer::SoundPlayer(SoundRecorder* recorder, SoundThemeDirs themeDirs, QObject* parent)
    : QObject(parent), themeDirs_(std::move(themeDirs)), loading_(std::make_shared<Loading>()) {
    startLoading(recorder);
}

SoundPlayer::~SoundPlayer() {
    TallyclockSoundPlayer* untaken = nullptr;
    {
        std::lock_guard lock(loading_->mutex);
        loading_->owner = nullptr;
        std::swap(untaken, loading_->stream);
    }
    if (untaken != nullptr) {
        loading_->module->destroyPlayer(untaken);
    }
    if (stream_ != nullptr) {
        // Stops the stream and its threads: no event of it comes after this.
        module_->destroyPlayer(stream_);
    }
}

void SoundPlayer::startLoading(SoundRecorder* recorder) {
    loading_->owner = this;
    SoundRecorder::SinkMaker makeSink = recorder != nullptr ? recorder->sinkMaker() : nullptr;
    // Opening the module, starting GStreamer and making the first playbin take longer than a
    // frame: never on the user-interface thread.
    std::thread([loading = loading_, makeSink = std::move(makeSink), self = this] {
        const TallyclockSoundModule* module = soundModule();
        TallyclockSoundPlayer* stream = nullptr;
        if (module != nullptr) {
            TallyclockSoundSink* sink = makeSink ? makeSink(*module) : nullptr;
            // A player meant to record that cannot record stays silent, never loud.
            if (!makeSink || sink != nullptr) {
                stream = module->createPlayer(sink, &SoundPlayer::listen, self);
            }
        }
        std::lock_guard lock(loading->mutex);
        if (loading->owner == nullptr) {
            if (stream != nullptr) {
                module->destroyPlayer(stream);
            }
            return;
        }
        loading->module = module;
        loading->stream = stream;
        QMetaObject::invokeMethod(
            loading->owner, [self] { self->onLoaded(); }, Qt::QueuedConnection);
    }).detach();
}

void SoundPlayer::onLoaded() {
    {
        std::lock_guard lock(loading_->mutex);
        module_ = loading_->module;
        std::swap(stream_, loading_->stream);
    }
    loaded_ = true;
    if (waitingForBackEnd_) {
        waitingForBackEnd_ = false;
        beginStream();
    }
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
    endStream();
    playing_ = false;
}

void SoundPlayer::startDefault() {
    startFile(QString::fromStdString(findThemeSound(themeDirs_, kDefaultSoundName)), false, true);
}

void SoundPlayer::startFile(const QString& path, bool loop, bool isDefault) {
    endStream();
    playing_ = true;
    playingDefault_ = isDefault;
    looping_ = loop;
    currentFile_ = path;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        failed();
        return;
    }
    if (!loaded_) {
        waitingForBackEnd_ = true;
        return;
    }
    beginStream();
}

void SoundPlayer::beginStream() {
    if (stream_ == nullptr || module_->play(stream_, QFile::encodeName(currentFile_).constData(),
                                            looping_ ? 1 : 0, generation_) == 0) {
        failed();
        return;
    }
    emit started(currentFile_);
}

void SoundPlayer::failed() {
    if (playingDefault_) {
        endStream();
        playing_ = false;
        emit finished();
        return;
    }
    startDefault();
}

void SoundPlayer::endStream() {
    waitingForBackEnd_ = false;
    if (stream_ != nullptr) {
        module_->stop(stream_);
    }
    // Events of the stream just ended may still be queued; they must not touch the next one.
    ++generation_;
}

void SoundPlayer::listen(void* context, unsigned generation, int event) {
    // Called in GStreamer's threads; the event is handled on the player's thread.
    auto* self = static_cast<SoundPlayer*>(context);
    QMetaObject::invokeMethod(
        self, [self, generation, event] { self->onStreamEvent(generation, event); },
        Qt::QueuedConnection);
}

void SoundPlayer::onStreamEvent(unsigned generation, int event) {
    if (generation != generation_ || !playing_) {
        return;
    }
    if (event == kSoundEventError) {
        failed();
    } else if (event == kSoundEventEnded) {
        if (looping_) {
            // The seamless restart missed the end: start the file again.
            const QString file = currentFile_;
            startFile(file, true, playingDefault_);
            return;
        }
        endStream();
        playing_ = false;
        emit finished();
    }
}

}  // namespace tallyclock
