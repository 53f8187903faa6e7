// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "settings/IniDocument.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextEncoding.h"
#include "support/TempProfile.h"

using namespace tallyclock;

// Checks how profile text is parsed, edited and written back, first on IniDocument in memory, then
// through SettingsStore on a file in a TempProfile. The in-memory tests parse a string, change it
// with set, remove or removeSection, and compare serialize() with the exact bytes expected. The
// store tests put bytes or values in the file, read them back decoded, and compare the file as a
// whole, so a neighbouring line that changed by accident fails them too. Encoding is chosen from
// the file's content, which is why several inputs mix UTF-8 and Shift-JIS lines.
TEST(IniDocument, NamesIgnoreCaseValuesAreTrimmedAfterTheFirstEquals) {
    IniDocument doc =
        IniDocument::parse("[Tea]\n  Alarm0 =  000060V0000a=b  \n[tea]\nX=shadowed\n");
    // Asserted rather than expected, because the next line dereferences the pointer. The line
    // splits into Alarm0 and 000060V0000a=b: the second equals sign belongs to the value.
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
    // A line that is set is written anew as key=value, so the blanks of "Int = 200" go, while the
    // file's "Int" wins over the caller's "INT".
    doc.set("default", "INT", "500");  // in place, key spelling kept
    // The new key goes before the blank line that separates [Default] from [Tea]; after it, the
    // key would look like part of the next block.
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
    // The blank line after a section goes with it, so exactly one is left between Wav=0 and [New].
    doc.removeSection("TEA");
    EXPECT_EQ(doc.serialize(),
              "; written by hand\n\n[Default]\n# a note\nInt=500\nstray text\nWav=0\n\n"
              "[New]\nK=v\n");
}

TEST(IniDocument, UnchangedTextIsWrittenBackByteForByte) {
    const char* file = "[Default]\r\nInt = 200 \r\n;c\r\n\r\n[A]\r\nK=v\r\n";
    IniDocument doc = IniDocument::parse(file);
    EXPECT_EQ(doc.serialize(), file);
    // The added line takes the file's CRLF ending, and the odd blanks in "Int = 200 " survive
    // because that key was not set.
    doc.set("A", "L", "w");
    EXPECT_EQ(doc.serialize(), "[Default]\r\nInt = 200 \r\n;c\r\n\r\n[A]\r\nK=v\r\nL=w\r\n");
}

// The names hold characters that also have a meaning in the file, such as brackets, equals signs
// and comment marks, besides wide and half-width Japanese text. Each one serves as section name
// and as value.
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
    // A second store has no memory of the writes, so what it returns must come from the file.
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
    // Each CR and each LF becomes one blank, so the CRLF after [Default] turns into two. The
    // section name is treated the same way, giving [Tea Top=0].
    store.writeText("Name0", "evil\n[Default]\r\nInt=999", "Tea\nTop=0");
    store.writeText("K\nInt", "1");
    EXPECT_EQ(profile.read(), "[Tea Top=0]\nName0=evil [Default]  Int=999\n\n[Default]\nK Int=1\n");
    // The caller may look the section up by the name it wrote with, line break included.
    EXPECT_EQ(store.readText("Name0", "", 300, "Tea\nTop=0"), "evil [Default]  Int=999");
    // The default of 200 shows that neither write managed to create a key named Int in [Default].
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
    // Callers pass and receive UTF-8 whatever the file holds; the section name given to readInt
    // below is matched against a Shift-JIS header in the same way.
    EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
    EXPECT_EQ(store.readText("RMin", "", 24), "分");
    EXPECT_EQ(store.readInt("Type", "0", 0, 2, "お茶"), 2);

    // The new line follows the file in both encoding and line ending: 秒 is stored as the bytes 95
    // 62, followed by CRLF.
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

TEST(SettingsStore, ByteOrderMarkIsAcceptedAndKept) {
    TempProfile profile;
    profile.write("\xEF\xBB\xBF[Default]\nName0=お茶\n");
    SettingsStore store(profile.path());
    // Were the mark taken as text, the first line would not begin with a bracket and Name0 would
    // not be found in [Default].
    EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
    store.writeText("Name1", "紅茶");
    EXPECT_EQ(profile.read(), "\xEF\xBB\xBF[Default]\nName0=お茶\nName1=紅茶\n");
}

TEST(TextEncoding, DetectionByMostLines) {
    // Plain ASCII is the same in both encodings, and the tie goes to UTF-8.
    EXPECT_EQ(detectProfileEncoding("plain"), TextEncoding::Utf8);
    EXPECT_EQ(detectProfileEncoding("お茶"), TextEncoding::Utf8);
    EXPECT_EQ(detectProfileEncoding("\x82\xa8\x92\x83"), TextEncoding::Cp932);
    // A stray byte that neither reads does not count.
    EXPECT_EQ(detectProfileEncoding("a=caf\xe9\nb=お茶\n"), TextEncoding::Utf8);
    // Two Shift-JIS lines outweigh one UTF-8 line.
    EXPECT_EQ(detectProfileEncoding("a=\x82\xa8\nb=お茶\nc=\x92\x83\n"), TextEncoding::Cp932);
    // ED A0 80 would decode to U+D800, C0 AF to a slash that fits in one byte, and E3 announces
    // three bytes where two are present.
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(isValidUtf8("\xE3\x81"));      // cut short
}

TEST(IniDocument, EveryFileIsWrittenBackByteForByte) {
    // The last entry passes its length of 12, since a plain literal would end at the NUL and lose
    // the b and the line break.
    const std::string files[] = {
        "",
        "no line break at the end",
        "[A]\nK=v",
        "[A]\r\nK=v\nL=w\r\r\n\r",
        "\r",
        "\xEF\xBB\xBF[A]\nK=v\n",
        "[A]\nBad=caf\xe9\nK=\x82\xa8\x92\x83\n",
        std::string("[A]\nNul=a\0b\n", 12),
    };
    for (const std::string& file : files) {
        EXPECT_EQ(IniDocument::parse(file).serialize(), file) << file;
        // A key added after a last line without a line break starts a line of its own.
        IniDocument doc = IniDocument::parse(file);
        doc.set("A", "New", "1");
        // Parsing again proves that the key stands alone: glued to a last line K=v it would be
        // read as the value "vNew=1".
        const IniDocument reread = IniDocument::parse(doc.serialize());
        const std::string* added = reread.find("A", "New");
        ASSERT_NE(added, nullptr) << file;
        EXPECT_EQ(*added, "1");
        // A new section after sections never looked at: they keep their lines.
        IniDocument appended = IniDocument::parse(file);
        appended.set("Z", "New", "1");
        const IniDocument again = IniDocument::parse(appended.serialize());
        ASSERT_NE(again.find("Z", "New"), nullptr) << file;
        const IniDocument original = IniDocument::parse(file);
        const std::string* before = original.find("A", "K");
        const std::string* after = again.find("A", "K");
        // Some inputs have no K at all. Requiring both lookups to agree first makes the
        // dereference of after below valid whenever before is set.
        ASSERT_EQ(before == nullptr, after == nullptr) << file;
        if (before != nullptr) {
            EXPECT_EQ(*after, *before) << file;
        }
    }
}

// Sections are read when first used: a change to one writes the others back
// as they were, whatever their line breaks and bytes.
TEST(IniDocument, UntouchedSectionsAreWrittenBackAsRead) {
    const std::string file =
        "; top\r\n[A]\r\nK=v\r\r\n\n[B]\nBad=caf\xe9\n[C] trailing\n x = y \n[D]\nL=w";
    IniDocument doc = IniDocument::parse(file);
    // "c" reaches "[C] trailing": the text behind the bracket is not part of the name, yet it is
    // kept. The indented " x = y " becomes "x=z".
    doc.set("c", "x", "z");
    EXPECT_EQ(doc.serialize(),
              "; top\r\n[A]\r\nK=v\r\r\n\n[B]\nBad=caf\xe9\n[C] trailing\nx=z\n[D]\nL=w");
    EXPECT_EQ(*doc.find("b", "bad"), "caf\xe9");
    // L=w ends the text without a line break, so M has to start a new line; keys() then lists both
    // in file order.
    doc.set("D", "M", "1");
    EXPECT_EQ(IniDocument::parse(doc.serialize()).keys("D"), (std::vector<std::string>{"L", "M"}));
}

// A UTF-8 profile with one stray byte stays UTF-8: the Japanese names read
// right, the stray byte is kept, and a rewrite changes only what was written.
TEST(SettingsStore, StrayByteKeepsTheRestOfTheFileUtf8) {
    const std::string file =
        "[Default]\nName0=お茶\nName1=休憩\nRMin=分\n\n[Bad]\nBad=caf\xe9\n\n[お茶]\nType=2\n";
    TempProfile profile;
    profile.write(file);
    {
        SettingsStore store(profile.path());
        EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
        EXPECT_EQ(store.readText("Name1", "", 64), "休憩");
        // The byte E9 is valid here in neither encoding, so it is handed out unchanged instead of
        // being replaced or dropped.
        EXPECT_EQ(store.readText("Bad", "", 64, "Bad"), "caf\xe9");
        EXPECT_EQ(store.readInt("Type", "0", 0, 2, "お茶"), 2);
        store.writeText("Save", "1");
        store.writeText("RSec", "秒");
    }
    EXPECT_EQ(
        profile.read(),
        "[Default]\nName0=お茶\nName1=休憩\nRMin=分\nSave=1\nRSec=秒\n\n[Bad]\nBad=caf\xe9\n\n"
        "[お茶]\nType=2\n");
}

TEST(SettingsStore, LineInTheOtherEncodingRoundTripsByteForByte) {
    // お茶 in Shift-JIS, and in UTF-8.
    const std::string sjis = "\x82\xa8\x92\x83";
    struct Case {
        const char* name;
        std::string file;
        std::string written;  // RSec=秒 in the file's encoding
    };
    // In both files two lines in the file's own encoding stand against one in the other, which
    // settles the detection.
    const Case cases[] = {
        {"Shift-JIS file, one UTF-8 line",
         "[Default]\r\nName0=" + sjis + "\r\nName1=紅茶\r\nRMin=\x95\xaa\r\n", "RSec=\x95\x62\r\n"},
        {"UTF-8 file, one Shift-JIS line", "[Default]\nName0=" + sjis + "\nName1=紅茶\nRMin=分\n",
         "RSec=秒\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProfile profile;
        profile.write(c.file);
        SettingsStore store(profile.path());
        // In the second file this is the odd line, so it has to be decoded by itself and not by
        // the encoding of the file.
        EXPECT_EQ(store.readText("Name0", "", 64), "お茶");
        store.writeText("RSec", "秒");
        EXPECT_EQ(profile.read(), c.file + c.written);
        EXPECT_EQ(SettingsStore(profile.path()).readText("RSec", "", 64), "秒");
    }
}

// An emoji in a Shift-JIS profile: refused with the character and the
// encoding named, and nothing of the write reaches the file.
TEST(SettingsStore, TextTheEncodingCannotHoldIsRefused) {
    // Keeps the reported lines for counting and searching. It is declared before the store that
    // gets a pointer to it, so it outlives that store.
    struct RecordingReporter : ProblemReporter {
        std::vector<std::string> lines;
        void reportProblem(const std::string& line) override { lines.push_back(line); }
    } reporter;
    const std::string file = "[Default]\nName0=\x82\xa8\x92\x83\n";
    TempProfile profile;
    profile.write(file);
    SettingsStore store(profile.path());
    store.setProblemReporter(&reporter);
    EXPECT_EQ(store.textRefusal("紅茶"), std::nullopt);
    EXPECT_EQ(store.textRefusal("お茶🍵"),
              "「🍵」(U+1F375) は設定ファイルの文字コード Shift_JIS (CP932) で保存できません。");
    {
        // The batch writes when it goes out of scope, as a unit: the emoji in Name2 also stops
        // Name1, which the encoding could hold.
        SettingsStore::WriteBatch batch(store);
        store.writeText("Name1", "紅茶");
        store.writeText("Name2", "🍵");
    }
    EXPECT_EQ(profile.read(), file);
    // A refused write is forgotten, unlike one that fails on disk, whose value stays readable for
    // the session.
    EXPECT_EQ(store.readText("Name1", "", 64), "");
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_NE(reporter.lines[0].find("🍵"), std::string::npos);
    // A UTF-8 profile holds everything.
    TempProfile utf8;
    utf8.write("[Default]\nName0=お茶\n");
    EXPECT_EQ(SettingsStore(utf8.path()).textRefusal("🍵"), std::nullopt);
}
