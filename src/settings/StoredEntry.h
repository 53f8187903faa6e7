// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

class SettingsStore;

// Typed entries of the store: each names its key with its default and its
// bound, and reads and writes itself, so no caller spells a key, a default or
// a limit again. An empty section is the store's current section.

// A number, read bounded to min..max.
struct IntEntry {
    std::string_view key;
    std::string_view defaultText;
    std::int32_t min;
    std::int32_t max;

    std::int32_t bound(std::int32_t value) const;
    std::int32_t read(const SettingsStore& store, std::string_view section = {}) const;
    // For a default only the running program knows, such as a window's place.
    std::int32_t readOr(const SettingsStore& store, std::int32_t fallback) const;
    // Writes the value as it is; bound it first where it comes from the user.
    void write(SettingsStore& store, std::int32_t value, std::string_view section = {}) const;
};

// On when the stored number is 1 or more.
struct FlagEntry {
    std::string_view key;
    std::string_view defaultText;

    bool read(const SettingsStore& store, std::string_view section = {}) const;
    void write(SettingsStore& store, bool on, std::string_view section = {}) const;
};

// A text read with room for `room` characters.
struct TextEntry {
    std::string_view key;
    std::string_view defaultText;
    std::size_t room;
    // The default when the interface is English, where the stored form is a
    // free text that either language may hold; empty: defaultText for both.
    std::string_view englishDefaultText{};

    // The default of the interface language now shown.
    std::string_view defaultFor() const;
    std::string read(const SettingsStore& store, std::string_view section = {}) const;
    // The first `room` characters of text.
    std::string_view fit(std::string_view text) const;
    void write(SettingsStore& store, std::string_view text, std::string_view section = {}) const;
};

// A text that holds a number when it is not empty; written as a number.
struct OptionalIntEntry {
    std::string_view key;
    std::size_t room;

    // No value when the text is empty; otherwise the program's integer parse.
    std::optional<std::int64_t> read(const SettingsStore& store) const;
    void write(SettingsStore& store, std::int32_t value) const;
};

// A colour as a COLORREF (red in the low byte).
struct ColorEntry {
    std::string_view key;
    std::int32_t defaultColor;

    std::int32_t read(const SettingsStore& store) const;
    void write(SettingsStore& store, std::int32_t color) const;
};

// The key of entry `index` of a numbered list such as Alarm0, Alarm1, ...
std::string numberedKey(std::string_view prefix, std::size_t index);

}  // namespace tallyclock
