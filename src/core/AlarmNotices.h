// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/AlarmActions.h"

namespace tallyclock {

struct AppOptions;
class DesktopNotifications;
class MainFrame;

// What the desktop notifications say about the rows: an alarm that fired
// while the main window was not the active window, and the alarms a gap
// passed. One notification per row at a time; it goes when the row stops.
// Its buttons and its default action go through the main window's commands.
class AlarmNotices : public QObject {
    Q_OBJECT
  public:
    AlarmNotices(MainFrame& frame, DesktopNotifications& notifications);

    void alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText);
    void alarmsMissed(int row, const MissedAlarms& missed);
    // Withdraws the notifications of the rows that no longer run.
    void withdrawStopped();

    // The texts, for the notifications and their tests.
    static QString alarmBody(const AppOptions& options, const AlarmEntry& alarm,
                             std::string_view displayText);
    // What the alarm did, one line: the voice text as spoken, the sound's
    // name, the command.
    static QString alarmLine(const AppOptions& options, const AlarmEntry& alarm,
                             std::string_view displayText);
    static QString missedSummary(GapKind kind);
    static QString missedBody(const MissedAlarms& missed);
    // Whether the alarm does something the user hears of: an alarm with no
    // text, or of a kind that does nothing, is not told.
    static bool tellsOf(const AlarmEntry& alarm);

  private:
    void onAction(int row, const QString& action);
    QString settingName(int row) const;

    // The alarms a row fired in its current second, newest first: one
    // notification lists them all.
    struct SecondFired {
        std::int64_t second = -1;
        QString display;
        QStringList lines;
    };
    std::array<SecondFired, 3> fired_;

    MainFrame& frame_;
    DesktopNotifications& notifications_;
};

// Tells a screen reader that a row's alarm fired, on the row's display.
void announceAlarm(MainFrame& frame, int row, const AlarmEntry& alarm,
                   std::string_view displayText);

// A row's alarm handler: the alarm actions, then its notice, then whoever
// else watches the alarms (the session-bus signal, a screen reader).
class RowAlarms final : public AlarmHandler {
  public:
    using Observer =
        std::function<void(int row, const AlarmEntry& alarm, std::string_view displayText)>;

    RowAlarms(int row, AlarmHandler& actions) : row_(row), actions_(actions) {}
    void setNotices(AlarmNotices* notices) { notices_ = notices; }
    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

    void fireAlarm(const AlarmEntry& alarm, std::string_view displayText) override {
        actions_.fireAlarm(alarm, displayText);
        if (notices_)
            notices_->alarmFired(row_, alarm, displayText);
        for (const Observer& observer : observers_)
            observer(row_, alarm, displayText);
    }
    void reportMissed(int row, const MissedAlarms& missed) override {
        actions_.reportMissed(row, missed);
        if (notices_)
            notices_->alarmsMissed(row_, missed);
    }
    void prepareSpeech() override { actions_.prepareSpeech(); }
    void prepareSound() override { actions_.prepareSound(); }

  private:
    int row_;
    AlarmHandler& actions_;
    AlarmNotices* notices_ = nullptr;
    std::vector<Observer> observers_;
};

}  // namespace tallyclock
