// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/SoundTheme.h"

struct TallyclockSoundModule;
struct TallyclockSoundPlayer;

namespace tallyclock {

class SoundRecorder;

// The program's one sound output. A new sound ends the one that plays; a looping sound
// plays until it is stopped; a sound that cannot be played (missing file, unknown alias,
// undecodable data) plays the default sound once instead. Nothing here waits for the
// playback: its end and its errors come back through the event loop.
//
// The sound back end is a module that a new player opens (and makes its stream in) on a
// worker thread. Until it is ready a sound counts as playing and starts when it is; a stop
// or a new sound before then means that sound is never heard. Without the module every
// sound fails as an unplayable one does, and in the end nothing plays.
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

    // The back end has been opened and its stream made: a sound now begins at once.
    bool isReady() const { return loaded_ && stream_ != nullptr; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return playing_ && looping_; }
    // The file that plays now (after alias and default resolution); empty when silent.
    QString currentFile() const { return playing_ ? currentFile_ : QString(); }

  signals:
    // The stream of the file begins (once the back end is ready).
    void started(const QString& file);
    // A sound played once reached its end, or nothing could be played at all.
    void finished();

  private:
    struct Loading;  // shared with the worker that opens the back end

    void startLoading(SoundRecorder* recorder);
    void onLoaded();
    void startFile(const QString& path, bool loop, bool isDefault);
    void startDefault();
    void beginStream();
    void failed();
    void endStream();
    void onStreamEvent(unsigned generation, int event);
    static void listen(void* context, unsigned generation, int event);

    SoundThemeDirs themeDirs_;
    std::shared_ptr<Loading> loading_;
    bool loaded_ = false;
    const TallyclockSoundModule* module_ = nullptr;
    TallyclockSoundPlayer* stream_ = nullptr;

    bool playing_ = false;
    bool playingDefault_ = false;
    bool looping_ = false;
    bool waitingForBackEnd_ = false;  // playing_ but not begun: the back end is not ready
    QString currentFile_;
    unsigned generation_ = 0;  // of the stream that plays; older events are dropped
};

}  // namespace tallyclock
