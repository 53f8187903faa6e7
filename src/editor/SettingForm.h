// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTime>

#include "engine/AlarmKinds.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

// What the editor's display-kind and format controls show. Each kind has a
// line of its own; all lines stay filled whatever kind is chosen.
struct SettingForm {
    DisplayKind kind = Clock;
    bool clockAhead = false;  // "＋" rather than "－"
    bool amPm = false;
    QTime clockOffset{0, 0};
    bool elapsedAtTime = false;  // from the start time rather than from Start
    QTime elapsedStart{0, 0};
    bool elapsedPast = false;
    bool remainingAtTime = false;  // to the end time rather than Start + duration
    QTime remainingEnd{0, 0};
    int duration = 0;  // the duration field's number
    bool durationInMinutes = false;
    DisplayFormat format = HMS;
};

// The setting the form describes, without name and alarms: only the line of
// the chosen kind is read.
TimerSetting settingOfForm(const SettingForm& form);

// The form showing a stored setting, from the form as it is shown: the start
// and end times take the current hour and minute unless the setting sets
// them, and the check box of a kind other than the setting's keeps its state.
SettingForm formOfSetting(const TimerSetting& setting, SettingForm shown, QTime now);

// Whether the setting's time goes into the duration field: loading it then
// shows the duration in seconds with the field's first range.
bool loadsDuration(const TimerSetting& setting);

// What the alarm editing controls show.
struct AlarmForm {
    int seconds = 0;
    AlarmKind kind = AlarmKind::SystemSound;  // the radio: a kind's shownAs
    QString text;
    bool loop = false;  // "連続" rather than "1回"
    int loopSeconds = 0;
};

// The alarm the controls describe: the kind letter follows the radio and the
// text (on the sound radio a system sound entry is a system sound, any other
// text a sound file); only a sound loops, and only for seconds above 0.
AlarmEntry alarmOfForm(const AlarmForm& form);
// The kind radio that shows an alarm's letter; a letter of no kind shows as
// the sound radio.
AlarmKind shownKindOfLetter(char letter);

}  // namespace tallyclock
