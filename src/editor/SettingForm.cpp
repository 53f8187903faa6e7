// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SettingForm.h"

#include <cstdint>

namespace tallyclock {

namespace {

// Converts between the values of the editor's controls and the stored records, without touching a
// widget. A timer setting holds one time in seconds, and settingOfForm and formOfSetting both read
// its meaning from the display kind and the atTimeOfDay flag, so a change to one needs the
// matching change in the other. The alarm functions map between the kind radio and the stored kind
// letter.
int secondsOf(const QTime& time) {
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

// Splits seconds since midnight: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so
// 01:02:05. The hour does not wrap, so the result is a valid time only for 0 to 86399.
QTime timeOfSeconds(int seconds) {
    return QTime(seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

}  // namespace

TimerSetting settingOfForm(const SettingForm& form) {
    TimerSetting setting;
    setting.displayKind = form.kind;
    switch (form.kind) {
        case Clock:
            setting.atTimeOfDay = form.clockAhead ? 1 : 0;
            setting.amPmOrPast = form.amPm;
            // Only hours and minutes count for the offset: 01:30 is stored as 5400.
            setting.time = form.clockOffset.hour() * 3600 + form.clockOffset.minute() * 60;
            break;
        case Elapsed:
            setting.atTimeOfDay = form.elapsedAtTime ? 1 : 0;
            setting.amPmOrPast = form.elapsedPast;
            setting.time = secondsOf(form.elapsedStart);
            break;
        case Remaining:
            if (form.remainingAtTime) {
                setting.atTimeOfDay = 1;
                setting.time = secondsOf(form.remainingEnd);
            } else {
                setting.atTimeOfDay = 0;
                // The unit itself is not stored: 5 minutes become 300, which formOfSetting later
                // shows as 300 seconds.
                const std::int64_t unit = form.durationInMinutes ? 60 : 1;
                setting.time = static_cast<std::int32_t>(form.duration * unit);
            }
            // This kind has no such check box, so the value is fixed instead of carrying over one
            // from another kind's line.
            setting.amPmOrPast = false;
            break;
    }
    setting.displayFormat = form.format;
    return setting;
}

bool loadsDuration(const TimerSetting& setting) {
    return setting.displayKind == Remaining && setting.atTimeOfDay == 0;
}

SettingForm formOfSetting(const TimerSetting& setting, SettingForm shown, QTime now) {
    SettingForm form = std::move(shown);
    // Drops the seconds: 14:25:37 fills the start and end fields with 14:25:00.
    const QTime minute(now.hour(), now.minute(), 0);
    form.elapsedStart = minute;
    form.remainingEnd = minute;
    form.kind = static_cast<DisplayKind>(setting.displayKind);
    const bool second = setting.atTimeOfDay == 1;
    form.clockAhead = second;
    form.elapsedAtTime = second;
    form.remainingAtTime = second;
    form.duration = 0;
    const QTime stored = timeOfSeconds(setting.time);
    form.clockOffset = QTime(0, 0);
    if (setting.displayKind == Clock) {
        form.clockOffset = stored;
        form.amPm = setting.amPmOrPast;
    } else if (setting.displayKind == Elapsed) {
        if (second) {
            form.elapsedStart = stored;
            form.clockOffset = stored;
        }
        form.elapsedPast = setting.amPmOrPast;
    } else if (loadsDuration(setting)) {
        form.duration = setting.time;
        form.durationInMinutes = false;
    } else {
        form.remainingEnd = stored;
    }
    form.format = static_cast<DisplayFormat>(setting.displayFormat);
    return form;
}

AlarmEntry alarmOfForm(const AlarmForm& form) {
    AlarmEntry alarm;
    alarm.time = form.seconds;
    alarm.text = form.text.toStdString();
    // The sound radio shows both sound kinds: the text tells which it is.
    AlarmKind kind = form.kind;
    if (alarmKindInfo(kind).shownAs == AlarmKind::SystemSound)
        kind = isSystemSoundEntry(alarm.text) ? AlarmKind::SystemSound : AlarmKind::SoundFile;
    // Looked up again because the kind may just have changed from the radio's to the one the text
    // implies.
    const AlarmKindInfo& info = alarmKindInfo(kind);
    alarm.kind = info.letter;
    if (info.loops && form.loop && form.loopSeconds > 0)
        alarm.loopSeconds = form.loopSeconds;
    return alarm;
}

AlarmKind shownKindOfLetter(char letter) {
    const AlarmKindInfo* kind = findAlarmKind(letter);
    return kind == nullptr ? AlarmKind::SystemSound : kind->shownAs;
}

}  // namespace tallyclock
