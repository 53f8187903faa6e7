// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredEntry.h"

#include "SettingsStore.h"
#include "Text.h"
#include "TextHelpers.h"
#include "UiLanguage.h"

namespace tallyclock {

// Typed entries pass their key, default and limits to the SettingsStore they are given, so reads
// and writes of one value agree on them. The entries keep no values themselves: each read asks the
// store again. Limits apply on reading, while writes pass values through, so callers use bound or
// fit first where a limit matters.
std::int32_t IntEntry::bound(std::int32_t value) const {
    return boundInt(value, min, max);
}

std::int32_t IntEntry::read(const SettingsStore& store, std::string_view section) const {
    return store.readInt(key, defaultText, min, max, section);
}

std::int32_t IntEntry::readOr(const SettingsStore& store, std::int32_t fallback) const {
    // The store takes its default as text, so the number is converted first; it goes in with the
    // same min and max.
    return store.readInt(key, std::to_string(fallback), min, max);
}

void IntEntry::write(SettingsStore& store, std::int32_t value, std::string_view section) const {
    store.writeInt(key, value, section);
}

bool FlagEntry::read(const SettingsStore& store, std::string_view section) const {
    return store.readFlag(key, defaultText, section);
}

void FlagEntry::write(SettingsStore& store, bool on, std::string_view section) const {
    store.writeFlag(key, on, section);
}

std::string_view TextEntry::defaultFor() const {
    // An entry without an English default falls through to defaultText in either language.
    if (!englishDefaultText.empty() && currentUiLanguage() == UiLanguage::English)
        return englishDefaultText;
    return defaultText;
}

std::string TextEntry::read(const SettingsStore& store, std::string_view section) const {
    // The size passed is one more than the characters wanted, so room 63 asks for 64.
    return store.readText(key, defaultFor(), room + 1, section);
}

std::string_view TextEntry::fit(std::string_view text) const {
    return utf8Prefix(text, room);
}

void TextEntry::write(SettingsStore& store, std::string_view text, std::string_view section) const {
    store.writeText(key, text, section);
}

std::optional<std::int64_t> OptionalIntEntry::read(const SettingsStore& store) const {
    const std::string text = store.readText(key, "", room + 1);
    if (text.empty())
        return std::nullopt;
    // Text without digits, such as "abc", gives 0 rather than no value; the result is not bounded.
    return parseInteger(text);
}

void OptionalIntEntry::write(SettingsStore& store, std::int32_t value) const {
    store.writeInt(key, value);
}

std::int32_t ColorEntry::read(const SettingsStore& store) const {
    return store.readColor(key, defaultColor);
}

void ColorEntry::write(SettingsStore& store, std::int32_t color) const {
    store.writeColor(key, color);
}

std::string numberedKey(std::string_view prefix, std::size_t index) {
    // The index is not padded: "Alarm" and 7 give "Alarm7".
    return std::string(prefix) + std::to_string(index);
}

}  // namespace tallyclock
