// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/IniDocument.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextEncoding.h"
#include "support/TempProfile.h"

using namespace tallyclock;

TEST(IniDocument, NamesIgnoreCaseValuesAreTrimmedAfterTheFirstEquals) {
    IniDocument doc =
        IniDocument::parse("[Tea]\n  Alarm0 =  000060V0000a=b  \n[tea]\nX=shadowed\n");
    ASSERT_NE(doc.find("TEA", "alarm0"), nullptr);
    EXPECT_EQ(*doc.find("TEA", "alarm0"), "000060V0000a=b");
    EXPECT_EQ(doc.find("tea", "X"), nullptr);  // the first section of a name wins
    EXPECT_EQ(doc.find("Coffee", "Alarm0"), nullptr);
}

TEST(IniDocument, RewritesKeepUnknownLinesAndOrder) {
    const char* file =
        "; written by hand\n"
        "\n"
        "[Default]\n"
        "# a note\n"
        "Int = 200\n"
        "stray text\n"
        "Top=1\n"
        "\n"
        "[Tea]\n"
        "Type=2\n";
    IniDocument doc = IniDocument::parse(file);
    doc.set("default", "INT", "500");  // in place, key spelling kept
    doc.set("Default", "Wav", "0");    // after the last line of its section
    doc.set("New", "K", "v");          // a new section at the end
    EXPECT_EQ(doc.serialize(),
              "; written by hand\n"
              "\n"
              "[Default]\n"
              "# a note\n"
              "Int=500\n"
              "stray text\n"
              "Top=1\n"
              "Wav=0\n"
              "\n"
              "[Tea]\n"
              "Type=2\n"
              "\n"
              "[New]\n"
              "K=v\n");
    doc.remove("Default", "top");
    doc.removeSection("TEA");
    EXPECT_EQ(doc.serialize(),
              "; written by hand\n\n[Default]\n# a note\nInt=500\nstray text\nWav=0\n\n"
              "[New]\nK=v\n");
}

TEST(IniDocument, UnchangedTextIsWrittenBackByteForByte) {
    const char* file = "[Default]\r\nInt = 200 \r\n;c\r\n\r\n[A]\r\nK=v\r\n";
    IniDocument doc = IniDocument::parse(file);
    EXPECT_EQ(doc.serialize(), file);
    doc.set("A", "L", "w");
    EXPECT_EQ(doc.serialize(), "[Default]\r\nInt = 200 \r\n;c\r\n\r\n[A]\r\nK=v\r\nL=w\r\n");
}

TEST(SettingsStore, EveryNameAndTextRoundTrips) {
    const std::string names[] = {
        "a]b",
        "x=y",
        ";c",
        "[d",
        "#e",
        "]",
        "[]",
        "a]]",
        "お茶\u3000休憩",
        "\u3000x",
        "Tea ",
        "ﾃｨｰﾀｲﾑ",
        "ＡＢＣ１２３",
        std::string(16, 'n'),
        "あいうえおかきくけこさしすせそた",
    };
    TempProfile profile;
    SettingsStore store(profile.path());
    for (const std::string& name : names) {
        store.writeText("Value", name, name);
        store.writeText("Key", "[" + name + "]=" + name, name);
    }
    SettingsStore fresh(profile.path());
    for (const std::string& name : names) {
        // Surrounding blanks of a value are not kept, as in every profile reader.
        std::string expected = name == "Tea " ? "Tea" : name;
        EXPECT_EQ(fresh.readText("Value", "-", 300, name), expected) << name;
        EXPECT_EQ(fresh.readText("Key", "-", 300, name), "[" + name + "]=" + expected) << name;
    }
}

TEST(SettingsStore, LineBreaksCannotAddKeysOrSections) {
    TempProfile profile;
    SettingsStore store(profile.path());
    store.writeText("Name0", "evil\n[Default]\r\nInt=999", "Tea\nTop=0");
    store.writeText("K\nInt", "1");
    EXPECT_EQ(profile.read(), "[Tea Top=0]\nName0=evil [Default]  Int=999\n\n[Default]\nK Int=1\n");
    EXPECT_EQ(store.readText("Name0", "", 300, "Tea\nTop=0"), "evil [Default]  Int=999");
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 200);
}

TEST(SettingsStore, Cp932ProfileStaysCp932) {
    // [Default] Name0=お茶 RMin=分 ; コメント, in Shift-JIS.
    const std::string sjis =
        "; \x83\x52\x83\x81\x83\x93\x83\x67\r\n"
        "[Default]\r\n"
        "Name0=\x82\xa8\x92\x83\r\n"
        "RMin=\x95\xaa\r\n"
        "[\x82\xa8\x92\x83]\r\n"
        "Type=2\r\n";
    TempProfile profile;
    profile.write(sjis);
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
    EXPECT_EQ(store.readText("RMin", "", 24), "分");
    EXPECT_EQ(store.readInt("Type", "0", 0, 2, "お茶"), 2);

    store.writeText("RSec", "秒");
    EXPECT_EQ(profile.read(),
              "; \x83\x52\x83\x81\x83\x93\x83\x67\r\n"
              "[Default]\r\n"
              "Name0=\x82\xa8\x92\x83\r\n"
              "RMin=\x95\xaa\r\n"
              "RSec=\x95\x62\r\n"
              "[\x82\xa8\x92\x83]\r\n"
              "Type=2\r\n");
}

TEST(SettingsStore, TextThatCp932CannotHoldSwitchesTheFileToUtf8) {
    TempProfile profile;
    profile.write("[Default]\nName0=\x82\xa8\x92\x83\n");
    SettingsStore store(profile.path());
    store.writeText("Name1", "🍵");
    EXPECT_EQ(profile.read(), "[Default]\nName0=お茶\nName1=🍵\n");
    EXPECT_EQ(store.readText("Name1", "", 64), "🍵");
}

TEST(SettingsStore, ByteOrderMarkIsAcceptedAndKept) {
    TempProfile profile;
    profile.write("\xEF\xBB\xBF[Default]\nName0=お茶\n");
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
    store.writeText("Name1", "紅茶");
    EXPECT_EQ(profile.read(), "\xEF\xBB\xBF[Default]\nName0=お茶\nName1=紅茶\n");
}

TEST(TextEncoding, Detection) {
    EXPECT_EQ(decodeProfileBytes("plain").encoding, TextEncoding::Utf8);
    EXPECT_EQ(decodeProfileBytes("お茶").encoding, TextEncoding::Utf8);
    EXPECT_EQ(decodeProfileBytes("\x82\xa8\x92\x83").encoding, TextEncoding::Cp932);
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(isValidUtf8("\xE3\x81"));      // cut short
}
