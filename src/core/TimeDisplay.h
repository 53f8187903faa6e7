// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

namespace tallyclock {

class TimeSource;

// A row's time display as a screen reader meets it: its name and value are
// the time it shows, its description names the row and its setting. Readers
// hear of a new time at most once a second and not at all while its window is
// hidden, so a running row does not flood them; the last time is told once
// the second has passed or the window shows again.
class TimeDisplay : public QLabel {
    Q_OBJECT
  public:
    static constexpr std::int64_t kAnnounceIntervalMs = 1000;

    TimeDisplay(const TimeSource& clock, QWidget* parent);

    void showTime(const QString& text);
    // An alarm of this row fired: told to a reader that is listening, as an
    // alert on the display.
    void announceAlarm(const QString& message);
    // The last alarm told, read as the display's help text.
    const QString& lastAlarm() const { return lastAlarm_; }
    // A line shown while the display has no time to show (empty for none),
    // in a font small enough to fit; also its tool tip.
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void announce();

    const TimeSource& clock_;
    QTimer rest_;
    std::optional<std::int64_t> lastAnnounced_;
    bool pending_ = false;
    QString lastAlarm_;
    QString hint_;
};

}  // namespace tallyclock
