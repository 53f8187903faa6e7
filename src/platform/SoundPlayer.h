// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/SoundTheme.h"

typedef struct _GstElement GstElement;

namespace tallyclock {

class SoundRecorder;

// The program's one sound output. A new sound ends the one that plays; a looping sound
// plays until it is stopped; a sound that cannot be played (missing file, unknown alias,
// undecodable data) plays the default sound once instead. Nothing here waits for the
// playback: its end and its errors come back through the event loop.
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    // Plays on the system's audio output, or into the recorder when one is given
    // (the recorder must outlive the player).
    explicit SoundPlayer(SoundRecorder* recorder = nullptr, QObject* parent = nullptr);
    SoundPlayer(SoundRecorder* recorder, SoundThemeDirs themeDirs, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // A sound file of any format GStreamer decodes.
    void playFile(const QString& path, bool loop);
    // A system sound alias (".Default", "SystemAsterisk", ...).
    void playAlias(const QString& alias, bool loop);
    // Ends the sound at once; nothing when silent.
    void stop();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return playing_ && looping_; }
    // The file that plays now (after alias and default resolution); empty when silent.
    QString currentFile() const { return playing_ ? currentFile_ : QString(); }

  signals:
    void started(const QString& file);
    // A sound played once reached its end, or nothing could be played at all.
    void finished();

  private:
    void startFile(const QString& path, bool loop, bool isDefault);
    void startDefault();
    void failed();
    void endPipeline();
    void onBusEvent(unsigned generation, int messageType);
    struct Callbacks;  // GStreamer's entry points, run in its threads
    friend struct Callbacks;

    SoundThemeDirs themeDirs_;
    GstElement* playbin_ = nullptr;
    bool playing_ = false;
    bool playingDefault_ = false;
    QString currentFile_;

    // Shared with GStreamer's streaming threads.
    std::atomic<unsigned> generation_{0};
    std::atomic<bool> looping_{false};
    std::mutex loopMutex_;
    std::string loopUri_;
};

}  // namespace tallyclock
