// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRecord.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "settings/SettingsStore.h"

namespace tallyclock {

namespace {

// Takes the number before the next comma off the front of text: "12,34,x" gives 12 and leaves
// "34,x". The whole field must parse, so an empty field, "12a" or a value beyond 64 bits fails,
// and text then stays where it was.
bool takeNumber(std::string_view& text, std::int64_t& value) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    const std::string_view field = text.substr(0, comma);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size())
        return false;
    text.remove_prefix(comma + 1);
    return true;
}

}  // namespace

// The name goes last because it may hold commas itself; the hash must not, since decodeRunRecord
// ends it at the first comma. A running record named "a,b" may read "R,5000,0,7000,<hash>,a,b".
std::string encodeRunRecord(const RunRecord& record) {
    std::string text = record.paused ? "P," : "R,";
    for (std::int64_t value : {record.startWallMs, record.pausedMs, record.seenWallMs}) {
        text += std::to_string(value);
        text += ',';
    }
    text += record.hash;
    text += ',';
    text += record.name;
    return text;
}

std::optional<RunRecord> decodeRunRecord(std::string_view text) {
    RunRecord record;
    if (text.size() < 2 || (text[0] != 'R' && text[0] != 'P') || text[1] != ',')
        return std::nullopt;
    record.paused = text[0] == 'P';
    text.remove_prefix(2);
    // The calls run left to right, each moving text past its field, so their order must match
    // encodeRunRecord's.
    if (!takeNumber(text, record.startWallMs) || !takeNumber(text, record.pausedMs) ||
        !takeNumber(text, record.seenWallMs))
        return std::nullopt;
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0)
        return std::nullopt;
    record.hash = text.substr(0, comma);
    // Everything left is the name, later commas included.
    record.name = text.substr(comma + 1);
    if (record.name.empty())
        return std::nullopt;
    return record;
}

std::string sectionHash(const SettingsStore& store, std::string_view section) {
    // FNV-1a, 64 bits.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // Without this mark, key "ab" with value "c" would hash like "a" with "bc". UTF-8 text
        // never contains this byte.
        hash ^= 0xFF;  // ends the field
        hash *= 1099511628211ull;
    };
    const SettingsStore::ReadSnapshot snapshot(store);
    for (const std::string& key : store.keyNames(section)) {
        mix(key);
        mix(store.rawRead(section, key, "", 4096));
    }
    // Sixteen zero-padded digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace tallyclock
