// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AlarmNotices.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/CommandIds.h"
#include "core/Commands.h"
#include "core/MainFrame.h"
#include "core/TimerController.h"
#include "core/TimerPanel.h"
#include "desktop/DesktopNotifications.h"
#include "engine/AlarmKinds.h"
#include "engine/TimeSource.h"
#include "engine/TimerRow.h"
#include "settings/AppOptions.h"

namespace tallyclock {

namespace {

// A string_view need not end in a null byte, so the length is passed along with the pointer.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The display texts end in a space or start with the sign's space.
QString shown(std::string_view text) {
    return fromUtf8(text).trimmed();
}

}  // namespace

// The frame is the QObject parent and deletes this object; the notifications are held by reference
// only and must outlive its use of them.
AlarmNotices::AlarmNotices(MainFrame& frame, DesktopNotifications& notifications)
    : QObject(&frame), frame_(frame), notifications_(notifications) {
    connect(&notifications_, &DesktopNotifications::actionInvoked, this, &AlarmNotices::onAction);
    // A command may have stopped a row, so each one carried out is followed by a sweep for notices
    // that no longer apply.
    connect(&frame_, &MainFrame::commandCarriedOut, this, [this] { withdrawStopped(); });
}

QString AlarmNotices::alarmBody(const AppOptions& options, const AlarmEntry& alarm,
                                std::string_view displayText) {
    return shown(displayText) + QLatin1Char('\n') + alarmLine(options, alarm, displayText);
}

// Starts from the alarm's own text and replaces it only where the kind tells it differently. A
// kind that findAlarmKind does not know keeps the raw text.
QString AlarmNotices::alarmLine(const AppOptions& options, const AlarmEntry& alarm,
                                std::string_view displayText) {
    const std::string_view text = alarm.text;
    QString what = fromUtf8(text);
    if (const AlarmKindInfo* kind = findAlarmKind(alarm.kind)) {
        switch (kind->telling) {
            case AlarmTelling::SpokenText:
                what = shown(composeVoiceText(text, displayText, options));
                break;
            case AlarmTelling::SoundName:
                what = fromUtf8(systemSoundName(text));
                break;
            case AlarmTelling::FileName:
                // Only the last path component is told: "/home/user/bell.wav" becomes "bell.wav".
                what = QFileInfo(what).fileName();
                break;
            case AlarmTelling::Text:
                break;
        }
    }
    return what;
}

QString AlarmNotices::missedSummary(GapKind kind) {
    switch (kind) {
        case GapKind::Suspend:
            return QCoreApplication::translate("Notification", "スリープ中に過ぎたアラーム");
        case GapKind::ClockChange:
            return QCoreApplication::translate("Notification", "時刻の変更で過ぎたアラーム");
        case GapKind::NotRunning:
            return QCoreApplication::translate("Notification", "停止中に過ぎたアラーム");
        default:
            return QCoreApplication::translate("Notification", "処理の遅れで過ぎたアラーム");
    }
}

// One line per listed time, then the count of those left out, then the late-firing remark. With a
// total of 5 and 3 times listed, the fourth line counts 2 more; with all 5 listed that line is
// absent.
QString AlarmNotices::missedBody(const MissedAlarms& missed) {
    QStringList lines;
    for (const std::string& time : missed.shown)
        lines << shown(time);
    if (missed.total > missed.shown.size())
        lines << QCoreApplication::translate("Notification", "ほか%1件")
                     .arg(missed.total - missed.shown.size());
    if (missed.firedLate)
        lines << QCoreApplication::translate("Notification", "最後のアラームは遅れて鳴らしました");
    return lines.join(QLatin1Char('\n'));
}

QString AlarmNotices::settingName(int row) const {
    return frame_.controller().row(row).settingName;
}

// Shared by alarmFired and announceAlarm, so the notice and the screen reader leave out the same
// alarms.
bool AlarmNotices::tellsOf(const AlarmEntry& alarm) {
    return !alarm.text.empty() && findAlarmKind(alarm.kind) != nullptr;
}

// Unlike alarmFired, this depends neither on the notify option nor on whether the window is
// active. Setting "Tea", display "0:00" and text "Stretch" are announced as "Tea 0:00 Stretch".
void announceAlarm(MainFrame& frame, int row, const AlarmEntry& alarm,
                   std::string_view displayText) {
    if (!AlarmNotices::tellsOf(alarm))
        return;
    const QString body = AlarmNotices::alarmBody(frame.services().options, alarm, displayText);
    const QString setting = frame.controller().row(row).settingName;
    // One line: a reader speaks it as one message.
    frame.panel()->display(row)->announceAlarm(
        QString(setting + QLatin1Char(' ') + body).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void AlarmNotices::alarmFired(int row, const AlarmEntry& alarm, std::string_view displayText) {
    const AppOptions& options = frame_.services().options;
    // The row is checked before it indexes fired_. An alarm turned away here is not recorded
    // either, so a later notice of the same second does not list it.
    if (!options.notify || frame_.isActiveWindow() || !tellsOf(alarm) || row < 0 ||
        row >= command::kRowCount)
        return;
    // Alarms of one second come one by one within a tick; each notice
    // replaces the row's last, so it carries the earlier ones of its second.
    SecondFired& fired = fired_[static_cast<std::size_t>(row)];
    const QString display = shown(displayText);
    const std::int64_t second = frame_.services().clock.now();
    // The collected lines belong to one second and one display text; a change in either starts a
    // new list. If A and then B fire in second 100 with the same display, the second notice lists
    // B, then A; an alarm C in second 101 is listed alone.
    if (fired.second != second || fired.display != display) {
        fired.second = second;
        fired.display = display;
        fired.lines.clear();
    }
    fired.lines.prepend(alarmLine(options, alarm, displayText));
    notifications_.show(row, settingName(row),
                        display + QLatin1Char('\n') + fired.lines.join(QLatin1Char('\n')));
}

// Here the title gives the cause of the gap and the setting's name opens the body, while
// alarmFired has the name as title. An active window does not hold this notice back.
void AlarmNotices::alarmsMissed(int row, const MissedAlarms& missed) {
    if (!frame_.services().options.notify || missed.total == 0)
        return;
    notifications_.show(row, missedSummary(missed.kind),
                        settingName(row) + QLatin1Char('\n') + missedBody(missed));
}

// Rows without a notice are skipped, so calling this again after nothing has changed withdraws
// nothing.
void AlarmNotices::withdrawStopped() {
    for (int row = 0; row < command::kRowCount; ++row) {
        if (!frame_.services().rows[static_cast<std::size_t>(row)]->isRunning() &&
            notifications_.shown(row))
            notifications_.withdraw(row);
    }
}

void AlarmNotices::onAction(int row, const QString& action) {
    // The default action (a click on the notice) brings the window up, out
    // of the tray too, as the command line's --show.
    const CommandRow* command = action == QLatin1String(DesktopNotifications::kDefaultAction)
                                    ? &commandRow(CommandId::ShowMainWindow)
                                    : findCommandByName(action);
    // An action name that matches no command is ignored.
    if (command == nullptr)
        return;
    // Only a per-row command needs a valid row. Any other is dispatched with row 0, whichever
    // row's notice was clicked.
    if (command->perRow && (row < 0 || row >= command::kRowCount))
        return;
    frame_.dispatchCommand(command->id, command->perRow ? row : 0);
}

}  // namespace tallyclock
