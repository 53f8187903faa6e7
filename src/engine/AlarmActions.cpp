// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmActions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "engine/AlarmKinds.h"
#include "settings/AppOptions.h"
#include "settings/Text.h"

namespace tallyclock {

namespace {

constexpr std::string_view kPlaceholder = "{%N}";
constexpr std::string_view kPlaceholderLower = "{%n}";

constexpr std::string_view kColon = "：";

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Words written in letters ("minutes") stand apart from their number and
// from each other; Japanese words ("分") join them.
bool spacedWord(std::string_view word) {
    return !word.empty() && isAsciiLetter(word.front());
}

// "1 minutes" reads wrong: a plural word in letters loses its final "s" after 1.
std::string_view wordFor(std::int64_t count, std::string_view word) {
    if (count == 1 && spacedWord(word) && word.size() > 1 && word.back() == 's')
        return word.substr(0, word.size() - 1);
    return word;
}

void appendCount(std::string& out, std::int64_t count, std::string_view word) {
    const bool spaced = spacedWord(word);
    if (spaced && !out.empty() && out.back() != ' ')
        out += ' ';
    out += std::to_string(count);
    if (spaced)
        out += ' ';
    out += wordFor(count, word);
}

// The number of the digits that make up all of `text`, or -1.
std::int64_t digitsValue(std::string_view text) {
    std::int64_t value = -1;
    if (text.empty() || !std::all_of(text.begin(), text.end(), isAsciiDigit))
        return -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The display's "hh：mm：ss" (a counted time after its sign, a clock after
// its am/pm) as the engine should read it: "4分59秒", "4 minutes 59 seconds".
// Any other text is not such a time and comes back empty.
std::string timeInWords(std::string_view display, const AppOptions& options) {
    std::string prefix;
    bool clock = true;
    if (display.starts_with(' ') || display.starts_with('-')) {
        prefix = display.substr(0, 1);
        display.remove_prefix(1);
        clock = false;
    } else if (display.starts_with("am") || display.starts_with("pm")) {
        prefix = display.substr(0, 2);
        display.remove_prefix(2);
    }
    bool trailingSpace = false;
    if (display.ends_with(' ')) {
        display.remove_suffix(1);
        trailingSpace = true;
    }
    // Hours of any length, then "：mm：ss".
    const std::size_t tail = 2 * (kColon.size() + 2);
    if (display.size() <= tail || display.substr(display.size() - tail, kColon.size()) != kColon ||
        display.substr(display.size() - 2 - kColon.size(), kColon.size()) != kColon)
        return {};
    const std::string_view minuteDigits = display.substr(display.size() - tail + kColon.size(), 2);
    const std::string_view secondDigits = display.substr(display.size() - 2);
    const std::int64_t hour = digitsValue(display.substr(0, display.size() - tail));
    const std::int64_t minute = digitsValue(minuteDigits);
    const std::int64_t second = digitsValue(secondDigits);
    if (hour < 0 || minute < 0 || second < 0)
        return {};

    std::string words = prefix;
    if (clock) {
        // A time of day: "13:05:09" in a language of letters, where engines
        // read it as a time; "13時5分9秒" in Japanese, the hour as 時 rather
        // than the duration's 時間.
        if (spacedWord(options.secondWord)) {
            if (!words.empty())
                words += ' ';
            words += std::to_string(hour) + ':' + std::string(minuteDigits) + ':' +
                     std::string(secondDigits);
            return words;
        }
        std::string_view hourWord = options.hourWord;
        if (hourWord.ends_with("時間"))
            hourWord.remove_suffix(std::string_view("間").size());
        appendCount(words, hour, hourWord);
        appendCount(words, minute, options.minuteWord);
        if (second > 0)
            appendCount(words, second, options.secondWord);
        return words;
    }
    // A counted time names only what is not zero, and "0 seconds" when
    // nothing is left.
    if (hour > 0)
        appendCount(words, hour, options.hourWord);
    if (minute > 0)
        appendCount(words, minute, options.minuteWord);
    if (second > 0 || (hour == 0 && minute == 0))
        appendCount(words, second, options.secondWord);
    // Words in letters keep the display's space before what follows.
    if (trailingSpace && spacedWord(options.secondWord))
        words += ' ';
    return words;
}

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
    // The display's full-width digits and colons are read as words.
    const std::string_view rest = alarmText.substr(at + kPlaceholder.size());
    if (std::string words = timeInWords(displayText, options); !words.empty()) {
        if (words.ends_with(' ') && (rest.empty() || rest.starts_with(' ')))
            words.pop_back();
        spoken += words;
        spoken += rest;
        return spoken;
    }
    spoken += displayText;
    // Only the hour, minute and second formats end in a unit; the clock forms
    // keep theirs.
    const auto replaceUnit = [&](std::size_t unitSize, std::string_view word) {
        const std::string_view number = displayText.substr(0, displayText.size() - unitSize);
        std::size_t digits = number.size();
        while (digits > 0 && number[digits - 1] == ' ')
            --digits;
        std::size_t first = digits;
        while (first > 0 && isAsciiDigit(number[first - 1]))
            --first;
        std::int64_t count = 0;
        std::from_chars(number.data() + first, number.data() + digits, count);
        spoken.replace(spoken.size() - unitSize, unitSize, wordFor(count, word));
    };
    if (displayText.ends_with("sec")) {
        replaceUnit(3, options.secondWord);
    } else if (displayText.ends_with("min")) {
        replaceUnit(3, options.minuteWord);
    } else if (displayText.ends_with("hour")) {
        replaceUnit(4, options.hourWord);
    }
    spoken += rest;
    return spoken;
}

bool isVoiceAlarm(const AlarmEntry& alarm) {
    const AlarmKindInfo* kind = findAlarmKind(alarm.kind);
    return kind != nullptr && kind->kind == AlarmKind::Voice && !alarm.text.empty();
}

bool isSoundAlarm(const AlarmEntry& alarm) {
    const AlarmKindInfo* kind = findAlarmKind(alarm.kind);
    return kind != nullptr &&
           (kind->kind == AlarmKind::SystemSound || kind->kind == AlarmKind::SoundFile) &&
           !alarm.text.empty();
}

void fireAlarm(const AppOptions& options, AlarmOutputs& outputs, const AlarmEntry& alarm,
               std::string_view displayText) {
    const AlarmKindInfo* kind = findAlarmKind(alarm.kind);
    if (alarm.text.empty() || kind == nullptr || (kind->needsSoundSwitch && !options.soundOn))
        return;
    kind->fire(options, outputs, alarm, displayText);
}

void AlarmActions::prepareSpeech() {
    if (options_.soundOn)
        outputs_.prepareSpeech();
}

void AlarmActions::prepareSound() {
    if (options_.soundOn)
        outputs_.prepareSound();
}

}  // namespace tallyclock
