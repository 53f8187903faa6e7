// SPDX-License-Identifier: GPL-3.0-or-later
// The profile on arbitrary bytes: no crash; a file is written back byte for
// byte; set (new keys and in place), remove and removeSection do what they
// say after a round trip through bytes; batched writes through the store
// read back; alarms decoded from the file encode and decode the same.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "settings/IniDocument.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"

using namespace tallyclock;

namespace {

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Says which property broke, for the crash report.
#define check(condition)                                                           \
    do {                                                                           \
        if (!(condition)) {                                                        \
            std::fprintf(stderr, "broken at line %d: %s\n", __LINE__, #condition); \
            std::abort();                                                          \
        }                                                                          \
    } while (false)

// Text as the program hands it to the store: valid UTF-8, one line.
std::string textFrom(FuzzedDataProvider& input, std::size_t length) {
    return singleLine(utf16ToUtf8(utf8ToUtf16(input.ConsumeRandomLengthString(length))));
}

// What a text written into a file of this encoding reads back as: a few
// characters share one Shift-JIS code (U+301C and U+FF5E read back as U+FF5E).
std::string readBackAs(TextEncoding encoding, std::string_view text) {
    LineCodec codec(encoding);
    const std::string bytes = codec.encode(text).value_or(std::string(text));
    return codec.decode(bytes).value_or(bytes);
}

// A key or section name as the program uses them: no '=' or ']' in a key,
// not blank.
std::string nameFrom(FuzzedDataProvider& input, bool isKey) {
    std::string name = textFrom(input, 12);
    std::erase_if(name, [&](char c) {
        return isKey ? (c == '=' || c == ';' || c == '#' || c == '[') : c == ']';
    });
    name = std::string(trimmedBlanks(name));
    return name.empty() ? std::string(isKey ? "Key" : "Sec") : name;
}

// One temporary profile per process, in memory where the system has it.
const std::string& profilePath() {
    static const std::string path = [] {
        std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return dir + "/tallyclock-fuzz-" + std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

std::string readFile() {
    std::ifstream in(profilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void checkDocument(std::string_view file, FuzzedDataProvider& input) {
    IniDocument doc = IniDocument::parse(file);
    check(doc.serialize() == file);

    const std::string section = nameFrom(input, false);
    const std::string key = nameFrom(input, true);
    const std::string value = textFrom(input, 40);
    // Twice: the second one replaces in place.
    doc.set(section, key, "first");
    doc.set(section, key, value);
    if (doc.unencodableCharacter())
        return;
    IniDocument reread = IniDocument::parse(doc.serialize());
    // A file whose encoding was a near tie may tip over: then a written
    // line can read differently, though every byte is still as written.
    if (reread.encoding() != doc.encoding())
        return;
    const std::string* found = reread.find(section, key);
    check(found != nullptr);
    check(*found == readBackAs(doc.encoding(), trimmedBlanks(value)));

    reread.remove(section, key);
    reread = IniDocument::parse(reread.serialize());
    check(reread.find(section, key) == nullptr);
    reread.removeSection(section);
    check(IniDocument::parse(reread.serialize()).find(section, "Key") == nullptr);
}

void checkStore(std::string_view file, FuzzedDataProvider& input) {
    {
        std::ofstream out(profilePath(), std::ios::binary | std::ios::trunc);
        out << file;
    }
    SettingsStore store(profilePath());
    // Alarms and names as the program reads them.
    for (const std::string& name : readSettingNames(store)) {
        TimerSetting setting = loadTimerSetting(store, name);
        for (const AlarmEntry& alarm : setting.alarms) {
            if (alarm.kind != '\0')
                check(decodeAlarm(encodeAlarm(alarm)) == alarm);
        }
        // The stored order: by time, equal times as they were (loopSeconds
        // carries the original position here).
        std::vector<AlarmEntry> sorted = setting.alarms;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            sorted[i].loopSeconds = static_cast<std::int32_t>(i);
        sortAlarms(sorted, setting.displayKind);
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            const AlarmEntry& a = sorted[i - 1];
            const AlarmEntry& b = sorted[i];
            check(setting.displayKind == Remaining ? a.time >= b.time : a.time <= b.time);
            check(a.time != b.time || a.loopSeconds < b.loopSeconds);
        }
    }
    const std::string section = nameFrom(input, false);
    const std::string value = std::string(trimmedBlanks(textFrom(input, 40)));
    const bool refused = store.textRefusal(value + section).has_value();
    const TextEncoding encoding = IniDocument::parse(file).encoding();
    {
        SettingsStore::WriteBatch batch(store);
        store.writeText("A", value, section);
        store.writeInt("B", 7, section);
        store.removeKey("Name0");
    }
    SettingsStore fresh(profilePath());
    if (!refused && IniDocument::parse(readFile()).encoding() == encoding) {
        check(fresh.rawRead(section, "A", "-", 4096) == readBackAs(encoding, value));
        check(fresh.readInt("B", "0", 0, 9, section) == 7);
    }
    store.removeSection(section);
    check(SettingsStore(profilePath()).readInt("B", "0", 0, 9, section) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string choices = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 64));
    const std::string file = input.ConsumeRemainingBytesAsString();
    FuzzedDataProvider ops(reinterpret_cast<const std::uint8_t*>(choices.data()), choices.size());
    checkDocument(file, ops);
    checkStore(file, ops);
    return 0;
}
