// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AlarmKinds.h"

#include <algorithm>
#include <array>

#include "engine/AlarmActions.h"

namespace tallyclock {

namespace {

// One alarm sound at a time: the new one replaces the old one and its timer.
void playSound(AlarmOutputs& outputs, std::string_view sound, AlarmOutputs::SoundSource source,
               const AlarmEntry& alarm) {
    outputs.stopSound();
    outputs.playSound(sound, source, std::max(alarm.loopSeconds, 0));
}

void fireSystemSound(const AppOptions&, AlarmOutputs& outputs, const AlarmEntry& alarm,
                     std::string_view) {
    playSound(outputs, systemSoundAlias(alarm.text), AlarmOutputs::SoundSource::SystemAlias, alarm);
}

void fireSoundFile(const AppOptions&, AlarmOutputs& outputs, const AlarmEntry& alarm,
                   std::string_view) {
    playSound(outputs, alarm.text, AlarmOutputs::SoundSource::File, alarm);
}

void fireVoice(const AppOptions& options, AlarmOutputs& outputs, const AlarmEntry& alarm,
               std::string_view displayText) {
    outputs.speak(composeVoiceText(alarm.text, displayText, options));
}

// A single word is a document, folder or URL; anything with a space is a
// program with its arguments. One whose stored text arrived cut would be
// another command than the one written: it never runs.
void fireCommand(const AppOptions&, AlarmOutputs& outputs, const AlarmEntry& alarm,
                 std::string_view) {
    const std::string_view text = alarm.text;
    if (alarm.cut) {
        outputs.refuseCutCommand(text);
        return;
    }
    if (text.find(' ') == std::string_view::npos) {
        outputs.shellOpen(text);
    } else {
        outputs.runCommand(text);
    }
}

using enum AlarmKind;
constexpr std::array<AlarmKindInfo, 4> kKinds = {{
    {SystemSound, 'S', "sound", AlarmTelling::SoundName, true, SystemSound, true, fireSystemSound},
    {SoundFile, 'W', "file", AlarmTelling::FileName, true, SystemSound, true, fireSoundFile},
    {Voice, 'V', "voice", AlarmTelling::SpokenText, true, Voice, false, fireVoice},
    {Command, 'C', "command", AlarmTelling::Text, false, Command, false, fireCommand},
}};

}  // namespace

const AlarmKindInfo* findAlarmKind(char letter) {
    const auto found = std::find_if(kKinds.begin(), kKinds.end(), [letter](const AlarmKindInfo& k) {
        return k.letter == letter;
    });
    return found == kKinds.end() ? nullptr : &*found;
}

const AlarmKindInfo& alarmKindInfo(AlarmKind kind) {
    return *std::find_if(kKinds.begin(), kKinds.end(),
                         [kind](const AlarmKindInfo& k) { return k.kind == kind; });
}

}  // namespace tallyclock
