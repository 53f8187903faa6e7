// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace tallyclock {

class SoundPlayer;

// The alarm sound with its end: at most one alarm sound plays at a time. A sound with a
// loop time plays looping and a timer ends it after that many seconds; a sound without
// one plays once and arms no timer.
class AlarmSound : public QObject {
    Q_OBJECT
  public:
    explicit AlarmSound(SoundPlayer& player, QObject* parent = nullptr);

    // Ends the sound that plays and its timer, then plays this one: looping for
    // loopSeconds seconds when loopSeconds > 0, once otherwise.
    void playFile(const QString& path, int loopSeconds);
    void playAlias(const QString& alias, int loopSeconds);
    // Kills the timer and ends the sound at once (a row's Stop, the stop-sound command,
    // shutdown).
    void stop();

    bool timerActive() const { return stopTimer_.isActive(); }
    int timerIntervalMs() const { return stopTimer_.interval(); }

  private:
    void arm(int loopSeconds);

    SoundPlayer& player_;
    QTimer stopTimer_;
};

}  // namespace tallyclock
