// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechSettings.h"

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

namespace tallyclock {

// Found by argument lookup, so failures print the fields.
std::ostream& operator<<(std::ostream& out, const SpeechSettings& s) {
    // Takes the value as a long, so the eight-bit volume prints as a number and not as a
    // character.
    auto opt = [&](bool unset, long v) {
        if (unset) {
            out << "unset";
        } else {
            out << v;
        }
    };
    out << "{kind " << s.engineKind << ", voice \"" << s.voiceName << "\", speed ";
    opt(s.speedUnset, s.speed);
    out << ", volume ";
    opt(s.volumeUnset, s.volume);
    out << ", pitch ";
    opt(s.pitchUnset, s.pitch);
    return out << "}";
}

namespace {

// What a profile without any speech key reads as.
SpeechSettings absent() {
    // Speed, volume and pitch keep their initial values here; the flags say that no key was
    // stored. A missing SAPI key reads as kind 5.
    SpeechSettings s;
    s.engineKind = 5;
    s.speedUnset = s.volumeUnset = s.pitchUnset = true;
    return s;
}

// Applies a change to the settings of an empty profile, so a case names only the fields in which
// it differs, and the comparison still covers the others.
template <typename Change>
SpeechSettings absentWith(Change change) {
    SpeechSettings s = absent();
    change(s);
    return s;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits only.
struct KeyCase {
    const char* name;
    std::string profile;
    SpeechSettings expected;
};

class SpeechKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SpeechKeys, ReadFromTheCurrentSection) {
    TempProfile profile;
    profile.write(GetParam().profile);
    SettingsStore store(profile.path());
    EXPECT_EQ(readSpeechSettings(store), GetParam().expected);
}

// Longer than the 299 characters a voice name may have, so its last 11 are dropped.
const std::string kLongVoice(310, 'v');
// 20 characters of three bytes each: the limit counts characters.
std::string longJapaneseNumber() {
    // The speed is cut to 123456789012345. The pitch is cut to 15 characters too, and as it has no
    // digits it reads as 0 but counts as set.
    std::string s = "Speed=12345678901234567890\nPitch=";
    for (int i = 0; i < 20; ++i)
        s += "音";
    return s;
}

// SAPI is bounded to 0..5, so 9 gives the same kind as a missing key. For speed, volume and pitch
// an empty value means unset, while a value that is present but is no number means 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechKeys,
    ::testing::Values(
        KeyCase{"NoFile", "", absent()}, KeyCase{"NoSpeechKeys", "[Default]\nInt=200\n", absent()},
        KeyCase{"Sapi4", "[Default]\nSAPI=4\n", absentWith([](auto& s) { s.engineKind = 4; })},
        KeyCase{"SapiNone", "[Default]\nSAPI=0\n", absentWith([](auto& s) { s.engineKind = 0; })},
        KeyCase{"SapiAboveRangeBounded", "[Default]\nSAPI=9\n", absent()},
        KeyCase{"SapiBelowRangeBounded", "[Default]\nSAPI=-3\n",
                absentWith([](auto& s) { s.engineKind = 0; })},
        KeyCase{"SapiTwoKept", "[Default]\nSAPI=2\n",
                absentWith([](auto& s) { s.engineKind = 2; })},
        KeyCase{"SapiHex", "[Default]\nSAPI=0x4\n", absentWith([](auto& s) { s.engineKind = 4; })},
        // The store's integer read gives 0 for a key present with no value.
        KeyCase{"SapiEmptyReadsZero", "[Default]\nSAPI=\n",
                absentWith([](auto& s) { s.engineKind = 0; })},
        KeyCase{"Voice", "[Default]\nVoice=Japanese (ja)\n",
                absentWith([](auto& s) { s.voiceName = "Japanese (ja)"; })},
        KeyCase{"VoiceCutTo299", "[Default]\nVoice=" + kLongVoice + "\n",
                absentWith([](auto& s) { s.voiceName = std::string(299, 'v'); })},
        KeyCase{"EmptyValuesUnset", "[Default]\nSpeed=\nVolume=\nPitch=\n", absent()},
        KeyCase{"ZeroIsAValue", "[Default]\nSpeed=0\nVolume=0\nPitch=0\n",
                absentWith([](auto& s) { s.speedUnset = s.volumeUnset = s.pitchUnset = false; })},
        KeyCase{"SpeedNotBounded", "[Default]\nSpeed=25\n", absentWith([](auto& s) {
                    s.speedUnset = false;
                    // Kept as stored: reading does not bound the speed. The espeak-ng back end
                    // does that when it applies the rate, where 25 acts as 10.
                    s.speed = 25;
                })},
        KeyCase{"SpeedNegativeWithSpaces", "[Default]\nSpeed=  -30\n", absentWith([](auto& s) {
                    s.speedUnset = false;
                    // The blanks before the sign are skipped.
                    s.speed = -30;
                })},
        KeyCase{"SpeedNotANumberIsZero", "[Default]\nSpeed=fast\n",
                absentWith([](auto& s) { s.speedUnset = false; })},
        KeyCase{"Volume300KeepsLow8Bits", "[Default]\nVolume=300\n", absentWith([](auto& s) {
                    s.volumeUnset = false;
                    // Only the low eight bits are kept, as a signed number: 300 - 256 = 44.
                    s.volume = 44;
                })},
        KeyCase{"Volume200IsNegative", "[Default]\nVolume=200\n", absentWith([](auto& s) {
                    s.volumeUnset = false;
                    // 200 does not fit in a signed byte and becomes 200 - 256 = -56.
                    s.volume = -56;
                })},
        KeyCase{"Volume150IsNegative", "[Default]\nVolume=150\n", absentWith([](auto& s) {
                    s.volumeUnset = false;
                    // 150 - 256 = -106.
                    s.volume = -106;
                })},
        KeyCase{"VolumeBelowMinusWraps", "[Default]\nVolume=-129\n", absentWith([](auto& s) {
                    s.volumeUnset = false;
                    // One below the smallest signed byte comes round to the largest: -129 + 256 =
                    // 127.
                    s.volume = 127;
                })},
        KeyCase{"Volume100", "[Default]\nVolume=100\n", absentWith([](auto& s) {
                    s.volumeUnset = false;
                    s.volume = 100;
                })},
        KeyCase{"PitchHexNotBounded", "[Default]\nPitch=0x12345\n", absentWith([](auto& s) {
                    s.pitchUnset = false;
                    // Hexadecimal is accepted, and the value, 74565, is stored whole.
                    s.pitch = 0x12345;
                })},
        // Only the first 15 characters are read before parsing.
        KeyCase{"NumberTextCutTo15", "[Default]\n" + longJapaneseNumber() + "\n",
                absentWith([](auto& s) {
                    s.speedUnset = false;
                    // The fifteen digits exceed 32 bits, and the low 32 are kept as a signed
                    // number: 2249056121 - 4294967296 = -2045911175.
                    s.speed = static_cast<std::int32_t>(123456789012345LL & 0xFFFFFFFF);
                    s.pitchUnset = false;
                })},
        KeyCase{"RedirectedSection",
                "[Default]\nSection=Mine\nSAPI=0\nVoice=x\n[Mine]\nSAPI=4\nSpeed=3\n",
                absentWith([](auto& s) {
                    // Section=Mine moves the whole read to [Mine]. SAPI=0 and Voice=x in [Default]
                    // are ignored, and the voice stays empty although [Mine] has none: there is no
                    // falling back key by key.
                    s.engineKind = 4;
                    s.speedUnset = false;
                    s.speed = 3;
                })}),
    [](const auto& row) { return std::string(row.param.name); });

// Keeps the built-in defaults and the reader in step: whoever changes what a missing key means
// must change both. Nothing is written to the profile here, so the reader finds no key at all.
TEST(SpeechKeys, DefaultsMatchAnEmptyProfile) {
    TempProfile profile;
    SettingsStore store(profile.path());
    EXPECT_EQ(defaultSpeechSettings(), readSpeechSettings(store));
}

}  // namespace
}  // namespace tallyclock
