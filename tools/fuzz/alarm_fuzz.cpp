// SPDX-License-Identifier: GPL-3.0-or-later
// Alarm values and numbers on arbitrary bytes: no crash, and decoding what
// was encoded gives the same alarm back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/TextHelpers.h"
#include "settings/TimerSetting.h"

using namespace tallyclock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view value(reinterpret_cast<const char*>(data), size);
    (void)parseInteger(value);
    (void)parseLeadingNumber(value, static_cast<int>(size % 40), size % 2 == 0);
    std::string text(value);
    (void)trimBlanks(kTrimBoth, text);

    AlarmEntry alarm = decodeAlarm(value);
    if (alarm.kind != '\0') {
        AlarmEntry again = decodeAlarm(encodeAlarm(alarm));
        if (!(again == alarm))
            std::abort();
    }
    return 0;
}
