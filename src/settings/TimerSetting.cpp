// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimerSetting.h"

#include <algorithm>
#include <cstdio>

#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

// Converts an alarm to and from one line of text, splits system sound entries at their slash, and
// orders alarms for display. The stored line has fixed positions: six characters of time, one of
// kind, four of loop seconds, then free text.
bool isSystemSoundEntry(std::string_view text) {
    return std::find(kSystemSoundEntries.begin(), kSystemSoundEntries.end(), text) !=
           kSystemSoundEntries.end();
}

std::string_view systemSoundName(std::string_view entry) {
    // Without a slash, find gives npos and substr returns the whole entry.
    return entry.substr(0, entry.find('/'));
}

std::string_view systemSoundAlias(std::string_view entry) {
    const std::size_t slash = entry.find('/');
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

std::string encodeAlarm(const AlarmEntry& alarm) {
    char head[32];
    // The width is a minimum, so time must fit six digits for the kind to stay seventh. Time 3600,
    // kind S and loop 5 give "003600S0005".
    std::snprintf(head, sizeof head, "%06d", alarm.time);
    std::string value(head);
    // A blank holds the place of a missing kind; it decodes as ' ', not '\0'.
    value += alarm.kind == '\0' ? ' ' : alarm.kind;
    std::snprintf(head, sizeof head, "%04d", alarm.loopSeconds);
    value += head;
    value += alarm.text;
    return value;
}

AlarmEntry decodeAlarm(std::string_view value) {
    AlarmEntry alarm;
    alarm.time = static_cast<std::int32_t>(parseLeadingNumber(value, 6));
    // In a short value this is its full length, leaving rest empty and the later fields at 0 and
    // "".
    std::size_t kindAt = utf8PrefixBytes(value, 6);
    std::string_view rest = value.substr(kindAt);
    if (!rest.empty()) {
        std::size_t kindBytes = utf8PrefixBytes(rest, 1);
        // Only a one-byte character can be an action letter.
        alarm.kind = kindBytes == 1 ? rest[0] : '?';
        rest.remove_prefix(kindBytes);
    }
    alarm.loopSeconds = static_cast<std::int32_t>(parseLeadingNumber(rest, 4));
    alarm.text = std::string(rest.substr(utf8PrefixBytes(rest, 4)));
    return alarm;
}

void sortAlarms(std::vector<AlarmEntry>& alarms, std::int32_t displayKind) {
    if (displayKind == Remaining) {
        // Alarms with equal times keep their relative order.
        std::stable_sort(alarms.begin(), alarms.end(),
                         [](const AlarmEntry& a, const AlarmEntry& b) { return a.time > b.time; });
    } else {
        std::stable_sort(alarms.begin(), alarms.end(),
                         [](const AlarmEntry& a, const AlarmEntry& b) { return a.time < b.time; });
    }
}

}  // namespace tallyclock
