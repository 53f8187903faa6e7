// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AlarmSound.h"

#include <algorithm>
#include <limits>

#include "platform/SoundPlayer.h"

namespace tallyclock {

// Couples a sound player with a single-shot timer. Both play calls run stop() first, so an old
// timer can't cut off the new sound, and then arm the timer, whose timeout leads back to stop().
AlarmSound::AlarmSound(SoundPlayer& player, QObject* parent) : QObject(parent), player_(player) {
    stopTimer_.setTimerType(Qt::PreciseTimer);
    stopTimer_.setSingleShot(true);
    connect(&stopTimer_, &QTimer::timeout, this, &AlarmSound::stop);
}

void AlarmSound::playFile(const QString& path, int loopSeconds) {
    stop();
    player_.playFile(path, loopSeconds > 0);
    arm(loopSeconds);
}

void AlarmSound::playAlias(const QString& alias, int loopSeconds) {
    stop();
    player_.playAlias(alias, loopSeconds > 0);
    arm(loopSeconds);
}

void AlarmSound::stop() {
    stopTimer_.stop();
    player_.stop();
}

void AlarmSound::arm(int loopSeconds) {
    if (loopSeconds <= 0) {
        return;
    }
    // Kept within QTimer's int milliseconds.
    constexpr int kMaxSeconds = std::numeric_limits<int>::max() / 1000;
    // Capping before multiplying keeps the product in range: 3,000,000 seconds becomes 2,147,483,
    // hence 2,147,483,000 ms.
    stopTimer_.start(std::min(loopSeconds, kMaxSeconds) * 1000);
}

}  // namespace tallyclock
