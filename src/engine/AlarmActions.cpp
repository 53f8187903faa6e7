// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmActions.h"

#include <algorithm>

#include "settings/AppOptions.h"
#include "settings/Text.h"

namespace tallyclock {

namespace {

constexpr std::string_view kPlaceholder = "{%N}";
constexpr std::string_view kPlaceholderLower = "{%n}";

}  // namespace

std::string composeVoiceText(std::string_view alarmText, std::string_view displayText,
                             const AppOptions& options) {
    std::size_t at = alarmText.find(kPlaceholder);
    if (at == std::string_view::npos)
        at = alarmText.find(kPlaceholderLower);
    if (at == std::string_view::npos)
        return std::string(alarmText);

    std::string spoken(alarmText.substr(0, at));
    if (!displayText.starts_with(' '))
        spoken += ' ';
    spoken += displayText;
    // Only the hour, minute and second formats end in a unit; the clock forms
    // keep theirs.
    if (displayText.ends_with("sec")) {
        spoken.replace(spoken.size() - 3, 3, options.secondWord);
    } else if (displayText.ends_with("min")) {
        spoken.replace(spoken.size() - 3, 3, options.minuteWord);
    } else if (displayText.ends_with("hour")) {
        spoken.replace(spoken.size() - 4, 4, options.hourWord);
    }
    spoken += alarmText.substr(at + kPlaceholder.size());
    return spoken;
}

bool isVoiceAlarm(const AlarmEntry& alarm) {
    return alarm.kind == kAlarmVoice && !alarm.text.empty();
}

void fireAlarm(const AppOptions& options, AlarmOutputs& outputs, const AlarmEntry& alarm,
               std::string_view displayText) {
    const std::string_view text = alarm.text;
    if (text.empty())
        return;

    switch (alarm.kind) {
        case kAlarmCommand:
            // A single word is a document, folder or URL; anything with a
            // space is a program with its arguments.
            if (text.find(' ') == std::string_view::npos) {
                outputs.shellOpen(text);
            } else {
                outputs.runCommand(text);
            }
            return;
        case kAlarmSystemSound:
        case kAlarmSoundFile: {
            if (!options.soundOn)
                return;
            // One alarm sound at a time: the new one replaces the old one and its timer.
            outputs.stopSound();
            const int loopFor = std::max(alarm.loopSeconds, 0);
            if (alarm.kind == kAlarmSoundFile) {
                outputs.playSound(text, AlarmOutputs::SoundSource::File, loopFor);
            } else {
                const std::size_t slash = text.find('/');
                const std::string_view alias =
                    slash == std::string_view::npos ? text : text.substr(slash + 1);
                outputs.playSound(alias, AlarmOutputs::SoundSource::SystemAlias, loopFor);
            }
            return;
        }
        case kAlarmVoice:
            if (!options.soundOn)
                return;
            outputs.speak(composeVoiceText(text, displayText, options));
            return;
        default:
            return;
    }
}

void AlarmActions::prepareSpeech() {
    if (options_.soundOn)
        outputs_.prepareSpeech();
}

}  // namespace tallyclock
