#include "AlarmActions.h"

#include "settings/AppOptions.h"

namespace tallyclock {

namespace {

constexpr std::string_view kPlaceholder = "{%N}";
constexpr std::string_view kPlaceholderLower = "{%n}";

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        bool ok = extra > 0;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            appendUtf16(out, cp);
            i += extra + 1;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
        }
    }
    return out;
}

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
            const bool loop = alarm.loopSeconds > 0;
            if (loop)
                outputs.armSoundStopTimer(static_cast<std::int64_t>(alarm.loopSeconds) * 1000);
            if (alarm.kind == kAlarmSoundFile) {
                outputs.playSound(text, AlarmOutputs::SoundSource::File, loop);
            } else {
                const std::size_t slash = text.find('/');
                const std::string_view alias =
                    slash == std::string_view::npos ? text : text.substr(slash + 1);
                outputs.playSound(alias, AlarmOutputs::SoundSource::SystemAlias, loop);
            }
            return;
        }
        case kAlarmVoice:
            if (!options.soundOn)
                return;
            outputs.speak(utf8ToUtf16(composeVoiceText(text, displayText, options)));
            return;
        default:
            return;
    }
}

}  // namespace tallyclock
