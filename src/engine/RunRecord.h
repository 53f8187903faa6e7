// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyclock {

class SettingsStore;

// What a row counted from its Start needs to go on after the program ended:
// stored as one text per row, "<R|P>,<start>,<paused>,<seen>,<hash>,<name>".
struct RunRecord {
    bool paused = false;
    // The Start on the wall clock in milliseconds since the epoch, moved
    // later by every pause, so that now minus it is the counted time.
    std::int64_t startWallMs = 0;
    // A paused row: its counted time in milliseconds when the pause began.
    std::int64_t pausedMs = 0;
    // The wall clock up to which the alarms have had their turn: the last
    // alarm fired or reported, or the orderly end of the program; 0 when
    // nothing is known. What passed after it passed while not running.
    std::int64_t seenWallMs = 0;
    // A short hash of the setting's section as it was at Start.
    std::string hash;
    std::string name;

    bool operator==(const RunRecord&) const = default;
};

std::string encodeRunRecord(const RunRecord& record);
// Nothing for a text that is not a record.
std::optional<RunRecord> decodeRunRecord(std::string_view text);

// 16 hex digits over a section's keys and values in their stored order:
// any change to a setting changes it.
std::string sectionHash(const SettingsStore& store, std::string_view section);

}  // namespace tallyclock
