// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SpeechDialog.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <map>
#include <sstream>

#include "dialogkit/MessageBox.h"
#include "dialogs/SpeechDialogBackEnds.h"
#include "settings/SettingsStore.h"
#include "settings/UiLanguage.h"
#include "speech/AsyncSpeechBackEnd.h"
#include "speech/EspeakBackEnd.h"
#include "speech/SpeechEngine.h"
#include "support/PrivateSpeechService.h"
#include "support/RecordingSpeech.h"
#include "support/TempProfile.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
namespace id = tallyclock::speechdlg;

namespace {

// The wait for a stopped speech service, in place of the dialog's two seconds.
constexpr std::chrono::milliseconds kShortAnswerBound{250};

// Number of FakeToken objects alive, raised by the constructor and lowered by the destructor. The
// tests read it to see when the dialog lets go of a voice list: the three default voices give 3
// while listed and 0 once the list is released.
int liveTokens = 0;

// Carries the voice's name, so that FakeTrialVoice can tell which list entry it was handed.
class FakeToken : public SpeechVoiceToken {
  public:
    explicit FakeToken(std::string voiceName) : name(std::move(voiceName)) { ++liveTokens; }
    ~FakeToken() override { --liveTokens; }
    std::string name;
};

// A voice that keeps what it is given, starting at rate 0 and volume 100.
class FakeTrialVoice : public SpeechTrialVoice {
  public:
    explicit FakeTrialVoice(std::string& chosen) : chosen_(chosen) {}
    // Writes the choice to the caller's string, where it can be read while the dialog owns the
    // voice. The cast yields null for a null token and for a token of another type, so both are
    // recorded as "(default)".
    void setVoice(const SpeechVoiceToken* token) override {
        const auto* fake = dynamic_cast<const FakeToken*>(token);
        chosen_ = fake ? fake->name : "(default)";
    }
    void setRate(std::int32_t rate) override { rate_ = rate; }
    std::optional<std::int32_t> rate() override { return rate_; }
    void setVolume(std::int32_t volume) override { volume_ = volume; }
    std::optional<std::int32_t> volume() override { return volume_; }

  private:
    // Refers to FakeBackEnds::trialVoiceChosen, so the back ends must outlive each voice they
    // make.
    std::string& chosen_;
    std::int32_t rate_ = 0;
    std::int32_t volume_ = 100;
};

// Scripted replacement for the speech services. Its data members are public so that a test can
// make a kind fail, or work again, before a click or between two openings. With the defaults both
// kinds work.
class FakeBackEnds : public SpeechDialogBackEnds {
  public:
    // Each name holds its language in brackets, which sapi5Voices() cuts out for the entry.
    std::vector<std::string> sapi5 = {"Alpha (ja)", "Beta (en)", "Gamma (de)"};
    bool sapi5Starts = true;
    // An empty optional means the service gave no answer, which is not the same as a list with no
    // modes.
    std::optional<std::vector<std::string>> sapi4 = std::vector<std::string>{"mode-a", "mode-b"};
    // The numbers are speed, its minimum and maximum, volume, then pitch, its minimum and maximum.
    // Mode-a thus shows speed 5 in -100 to 100, volume 80, and pitch -20 in -50 to 50. The two
    // modes differ in every range and value, so a slider left over from the other mode is noticed.
    std::map<std::string, SpeechdProbe> probes = {{"mode-a", {5, -100, 100, 80, -20, -50, 50}},
                                                  {"mode-b", {0, -10, 10, 30, 2, 0, 9}}};
    std::optional<std::string> currentMode;
    std::string trialVoiceChosen;
    // The mode names in the order they were probed, failures included, so a test can count the
    // probes a click causes.
    std::vector<std::string> probed;

    // Makes new tokens on each call and hands them over with the entries, so liveTokens follows
    // the caller's list and not this object.
    std::vector<SpeechVoiceEntry> sapi5Voices() override {
        std::vector<SpeechVoiceEntry> entries;
        // For "Beta (en)" the bracket is at index 5, so the two letters from index 6 give "en". A
        // name added to the list needs a bracket followed by a two-letter language.
        for (const std::string& name : sapi5)
            entries.push_back(
                {name, std::make_unique<FakeToken>(name), name.substr(name.find('(') + 1, 2)});
        return entries;
    }
    std::unique_ptr<SpeechTrialVoice> createSapi5Voice() override {
        if (!sapi5Starts)
            return nullptr;
        return std::make_unique<FakeTrialVoice>(trialVoiceChosen);
    }
    std::optional<std::vector<std::string>> sapi4Modes() override { return sapi4; }
    std::optional<std::string> sapi4CurrentModeName(const SpeechEngine&) override {
        return currentMode;
    }
    // Notes the name before looking it up, so a probe that finds nothing is counted as well.
    std::optional<SpeechdProbe> sapi4Probe(std::string_view modeName) override {
        probed.emplace_back(modeName);
        auto found = probes.find(std::string(modeName));
        if (found == probes.end())
            return std::nullopt;
        return found->second;
    }
};

// A profile, a live engine whose kinds 4 and 5 are fakes, and the dialog.
struct Fixture {
    // The order matters: the profile is written first, the factories are set next, and load()
    // comes last, so the engine reads the test's text and makes fakes for kinds 4 and 5. The
    // factories keep this pointer, so a Fixture must stay where it was built.
    explicit Fixture(std::string_view profileText = "") {
        profile.write(profileText);
        for (std::int32_t kind : {kEngineSapi4, kEngineSapi5})
            engine.setBackEndFactory(
                kind,
                [this](const SpeechSettings& s, SpeechParent) -> std::unique_ptr<SpeechBackEnd> {
                    // Keeps the settings of each back end made, which lets a test check both how
                    // often the engine was rebuilt and with what values.
                    created.push_back(s);
                    // What is said goes to the fixture's own list, so it can still be read after
                    // the engine has dropped the back end.
                    return std::make_unique<test::RecordingSpeech>(spoken);
                });
        engine.load(&store);
    }

    // Replaces the dialog of an earlier opening. The new one is built before the old one is
    // destroyed, and control pointers taken from the old one are invalid afterwards, which is why
    // the helpers below look controls up on each call.
    SpeechDialog& open() {
        dialog = std::make_unique<SpeechDialog>(nullptr, engine, store, backEnds, [] {
            // A fixed clock: the whole-number division cuts 1700000000 down to 19675 full days,
            // and the rest adds 14:07:42 in UTC. The test button's text can then be compared with
            // "14:07" at whatever time the tests run.
            return std::time_t{1700000000 / 86400 * 86400 + 14 * 3600 + 7 * 60 + 42};
        });
        dialog->show();
        return *dialog;
    }

    // Reads the raw bytes, so a comparison of two calls also notices changes in layout or in keys
    // the test does not name.
    std::string file() const {
        std::ifstream in(profile.path(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Gives "(absent)" for a key that is missing and for one stored empty, so the two cannot be
    // told apart here.
    std::string key(const char* name) const { return store.readText(name, "(absent)", 300); }

    QComboBox* voices() const { return dialog->control<QComboBox>(id::kVoiceList); }
    QSlider* slider(int controlId) const { return dialog->control<QSlider>(controlId); }
    QRadioButton* radio(int controlId) const { return dialog->control<QRadioButton>(controlId); }
    void click(int controlId) const {
        QTest::mouseClick(dialog->control<QAbstractButton>(controlId), Qt::LeftButton);
    }
    QStringList voiceTexts() const {
        QStringList texts;
        for (int i = 0; i < voices()->count(); ++i)
            texts << voices()->itemText(i);
        return texts;
    }

    // Members are built in this order and destroyed in reverse. The store needs the profile's
    // path, the engine's back ends write to the two lists above it, and the dialog uses the store,
    // the back ends and the engine, so it has to stay last.
    TempProfile profile;
    SettingsStore store{profile.path()};
    FakeBackEnds backEnds;
    std::vector<SpeechSettings> created;
    std::vector<std::string> spoken;
    SpeechEngine engine;
    std::unique_ptr<SpeechDialog> dialog;
};

// A QCOMPARE that fails in here marks the test as failed but returns from this helper only; the
// calling test goes on with its next line.
void compareSlider(QSlider* s, bool enabled, int min, int max, int value) {
    QCOMPARE(s->isEnabled(), enabled);
    QCOMPARE(s->minimum(), min);
    QCOMPARE(s->maximum(), max);
    QCOMPARE(s->value(), value);
}

// Discards the samples and phonemes, so the real espeak-ng can run in a test without a sound
// device.
class NullSink : public EspeakSink {
  public:
    void samples(const short*, int) override {}
    void phoneme(std::string_view) override {}
};

}  // namespace

// Tests the speech dialog from the outside: a test writes a profile, opens the dialog, clicks, and
// then compares the controls, the stored keys, the settings of the back ends made and the number
// of live tokens. Most tests use the Fixture and its fakes. The later ones run the real espeak-ng
// or a private speech-dispatcher and skip themselves where these are not available.
class SpeechDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and each data row. The message answer, the last message
    // request and the token count are shared by the whole program, so without this a test would
    // see what the one before it left.
    void init() {
        setNextMessageAnswer(MessageResult::None);
        clearLastMessageRequest();
        liveTokens = 0;
    }

    void templateTextsAndButtons() {
        Fixture f("[Default]\nSAPI=0\n");
        SpeechDialog& d = f.open();
        QCOMPARE(d.windowTitle(), QStringLiteral("音声合成の設定"));
        QCOMPARE(f.radio(id::kNoneRadio)->text(), QStringLiteral("なし"));
        // The ids speak of SAPI4 and SAPI5, but the engines behind kinds 4 and 5 are shown to the
        // user as speech-dispatcher and eSpeak NG.
        QCOMPARE(f.radio(id::kSapi4Radio)->text(), QStringLiteral("speech-dispatcher"));
        QCOMPARE(f.radio(id::kSapi5Radio)->text(), QStringLiteral("eSpeak NG"));
        QCOMPARE(d.control<QPushButton>(id::kTest)->text(), QStringLiteral("テスト"));
        QCOMPARE(d.control<QPushButton>(id::kOk)->text(), QStringLiteral("OK"));
        QCOMPARE(d.control<QPushButton>(id::kCancel)->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // Cancel is the default button, not OK, so a stray Enter stores nothing.
        QVERIFY(d.control<QPushButton>(id::kCancel)->isDefault());
        QStringList labels;
        // Takes the dialog's direct children only, which leaves out labels that sit inside other
        // controls.
        for (QLabel* l : d.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            labels << l->text();
        for (const char* text : {"ｴﾝｼﾞﾝ", "声", "速度", "音量", "ﾋﾟｯﾁ"})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        // The sliders stack under the voice list; the buttons share the bottom line.
        QVERIFY(f.voices()->geometry().bottom() < f.slider(id::kSpeedSlider)->y());
        QVERIFY(f.slider(id::kSpeedSlider)->geometry().bottom() <=
                f.slider(id::kVolumeSlider)->y());
        QVERIFY(f.slider(id::kVolumeSlider)->geometry().bottom() <=
                f.slider(id::kPitchSlider)->y());
        QCOMPARE(d.control(id::kOk)->y(), d.control(id::kCancel)->y());
        QVERIFY(d.control(id::kTest)->geometry().right() < d.control(id::kOk)->x());
        QVERIFY(d.control(id::kOk)->geometry().right() < d.control(id::kCancel)->x());
        QVERIFY(d.control(id::kCancel)->geometry().right() < d.width());
    }

    // With no stored voice the list shows the voice the engine takes: the
    // first one in Japanese, one of the user's language in English.
    void voiceShownWithoutAStoredOne_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("voice");
        QTest::newRow("Japanese") << false << QStringLiteral("Alpha (ja)");
        QTest::newRow("English") << true << QStringLiteral("Beta (en)");
    }
    void voiceShownWithoutAStoredOne() {
        QFETCH(bool, english);
        QFETCH(QString, voice);
        // A locale that names no language.
        const QByteArray locale = qgetenv("LC_ALL");
        // With no language in the locale, the interface language set next is what tells the two
        // rows apart.
        qputenv("LC_ALL", "C.UTF-8");
        setCurrentUiLanguage(english ? UiLanguage::English : UiLanguage::Japanese);
        Fixture f("[Default]\nSAPI=5\n");
        f.open();
        // Put back before the comparisons, because a QCOMPARE that fails leaves the function at
        // once and would carry the changed language and locale into later tests.
        setCurrentUiLanguage(UiLanguage::Japanese);
        qputenv("LC_ALL", locale);
        QCOMPARE(f.voices()->currentText(), voice);
        // Showing a voice must not store it: the key stays absent until the user confirms.
        QCOMPARE(f.key("Voice"), std::string("(absent)"));
    }

    void engineNoneShowsEverythingDisabledAtZero() {
        // Speed and volume are stored as 5 and 70, so the zeros expected below cannot come from
        // the profile.
        Fixture f("[Default]\nSAPI=0\nSpeed=5\nVolume=70\n");
        f.open();
        QVERIFY(f.radio(id::kNoneRadio)->isChecked());
        QVERIFY(!f.voices()->isEnabled());
        QCOMPARE(f.voices()->count(), 0);
        for (int s : {id::kSpeedSlider, id::kVolumeSlider, id::kPitchSlider})
            compareSlider(f.slider(s), false, 0, 0, 0);
        QCOMPARE(f.dialog->shownEngineKind(), 0);
    }

    void okWithNoneWritesZerosAndSapi5ThenShowsTheStoredVolume() {
        Fixture f("[Default]\nSAPI=5\nVoice=Beta (en)\nSpeed=3\nVolume=60\nPitch=4\n");
        f.open();
        QVERIFY(f.radio(id::kSapi5Radio)->isChecked());
        QCOMPARE(f.voices()->currentText(), QStringLiteral("Beta (en)"));
        // One token for each of the three listed voices, held as long as the SAPI5 list is shown.
        QCOMPARE(liveTokens, 3);
        f.click(id::kNoneRadio);
        QCOMPARE(liveTokens, 0);
        f.click(id::kOk);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.key("SAPI"), std::string("0"));
        QCOMPARE(f.key("Voice"), std::string("(absent)"));  // empty reads as the default
        // With no engine the sliders stand at 0, and OK stores them as they stand, so the earlier
        // 3, 60 and 4 are overwritten.
        QCOMPARE(f.key("Speed"), std::string("0"));
        QCOMPARE(f.key("Volume"), std::string("0"));
        QCOMPARE(f.key("Pitch"), std::string("0"));
        QCOMPARE(f.engine.engineKind(), 0);

        // Next opening: SAPI5 shows the stored volume 0 and speed 0.
        f.open();
        f.click(id::kSapi5Radio);
        compareSlider(f.slider(id::kSpeedSlider), true, -10, 10, 0);
        // A stored 0 counts as a value. Were it taken as missing, the fake voice's own volume of
        // 100 would appear here.
        compareSlider(f.slider(id::kVolumeSlider), true, 0, 100, 0);
        compareSlider(f.slider(id::kPitchSlider), false, 0, 0, 0);
        QCOMPARE(f.voices()->currentIndex(), 0);
    }

    void sapi5ShowsTheStoredValuesBoundedAndTheVoiceIgnoringCase() {
        // There is no SAPI key, so the kind falls back to 5. Speed 25 and volume 150 lie outside
        // the sliders' ranges and are shown as 10 and 100.
        Fixture f("[Default]\nVoice=gamma (DE)\nSpeed=25\nVolume=150\n");
        f.open();
        QVERIFY(f.radio(id::kSapi5Radio)->isChecked());
        QCOMPARE(f.voiceTexts(), QStringList({u"Alpha (ja)"_s, u"Beta (en)"_s, u"Gamma (de)"_s}));
        QCOMPARE(f.voices()->currentText(), QStringLiteral("Gamma (de)"));
        // The trial voice receives the token of the selected entry, so the name has the list's
        // spelling and not the profile's.
        QCOMPARE(f.backEnds.trialVoiceChosen, std::string("Gamma (de)"));
        compareSlider(f.slider(id::kSpeedSlider), true, -10, 10, 10);
        compareSlider(f.slider(id::kVolumeSlider), true, 0, 100, 100);
        compareSlider(f.slider(id::kPitchSlider), false, 0, 0, 0);
        // Without stored values the voice's own are shown.
        Fixture plain("[Default]\nVoice=Nobody\n");
        plain.open();
        // A stored voice that is not in the list selects the first entry.
        QCOMPARE(plain.voices()->currentIndex(), 0);
        compareSlider(plain.slider(id::kSpeedSlider), true, -10, 10, 0);
        compareSlider(plain.slider(id::kVolumeSlider), true, 0, 100, 100);
    }

    void switchingKindsRebuildsTheListAndReleasesTheOldOne() {
        Fixture f;
        // Set before the kind is switched, since the dialog asks for the current mode when it
        // fills the SAPI4 list. Mode-b is second, so a dialog that just took the first entry would
        // fail.
        f.backEnds.currentMode = "mode-b";
        f.open();
        QCOMPARE(liveTokens, 3);
        f.click(id::kSapi4Radio);
        // The SAPI4 list is made of plain names, so no token may remain after the switch.
        QCOMPARE(liveTokens, 0);
        QCOMPARE(f.voiceTexts(), QStringList({u"mode-a"_s, u"mode-b"_s}));
        QCOMPARE(f.voices()->currentText(), QStringLiteral("mode-b"));
        // The ranges and values come from mode-b's probe: speed 0 in -10 to 10, volume 30, and
        // pitch 2 in 0 to 9.
        compareSlider(f.slider(id::kSpeedSlider), true, -10, 10, 0);
        compareSlider(f.slider(id::kVolumeSlider), true, 0, 100, 30);
        compareSlider(f.slider(id::kPitchSlider), true, 0, 9, 2);

        // Another mode re-probes and re-ranges; so does a second click on SAPI4.
        f.voices()->setFocus();
        // Moves the selection from mode-b to mode-a by keyboard, as a user would; the list needs
        // the focus for that.
        QTest::keyClick(f.voices(), Qt::Key_Up);
        QCOMPARE(f.voices()->currentText(), QStringLiteral("mode-a"));
        compareSlider(f.slider(id::kSpeedSlider), true, -100, 100, 5);
        compareSlider(f.slider(id::kVolumeSlider), true, 0, 100, 80);
        compareSlider(f.slider(id::kPitchSlider), true, -50, 50, -20);
        const auto probes = f.backEnds.probed.size();
        f.click(id::kSapi4Radio);
        // Exactly one more probe: a click on the button that is already checked asks the service
        // again.
        QCOMPARE(f.backEnds.probed.size(), probes + 1);
        QCOMPARE(f.voiceTexts(), QStringList({u"mode-a"_s, u"mode-b"_s}));

        // A mode the finder cannot match disables the sliders where they stand.
        f.backEnds.probes.erase("mode-b");
        QTest::keyClick(f.voices(), Qt::Key_Down);
        // Still mode-a's ranges and values, although mode-b is now selected: a failed probe only
        // disables the sliders.
        compareSlider(f.slider(id::kSpeedSlider), false, -100, 100, 5);
        compareSlider(f.slider(id::kPitchSlider), false, -50, 50, -20);

        // Back to SAPI5: a fresh list with fresh tokens; cancel releases them.
        f.click(id::kSapi5Radio);
        QCOMPARE(liveTokens, 3);
        QCOMPARE(f.voices()->currentIndex(), 0);
        f.click(id::kCancel);
        QCOMPARE(liveTokens, 0);
    }

    void sapi4WithoutAKnownCurrentModeSelectsTheFirst() {
        Fixture f("[Default]\nSAPI=4\n");
        // Names a mode that is not in the list, so the selection falls back to the first entry.
        f.backEnds.currentMode = "gone";
        f.open();
        QVERIFY(f.radio(id::kSapi4Radio)->isChecked());
        QCOMPARE(f.voices()->currentText(), QStringLiteral("mode-a"));
        // Mode-a's probed speed, which shows that the fallback entry was also probed and not
        // merely selected.
        QCOMPARE(f.slider(id::kSpeedSlider)->value(), 5);
    }

    void testSpeaksTheTimeWithoutStoringAndCancelRestoresTheStoredEngine() {
        const char* stored = "[Default]\nSAPI=5\nVoice=Alpha (ja)\nSpeed=1\nVolume=90\n";
        Fixture f(stored);
        f.open();
        // Taken after opening, so the comparisons below cover just what the test button and Cancel
        // do to the file.
        const std::string before = f.file();
        // Forgets the back ends made while loading and opening, so the next entry is the one the
        // test button asks for.
        f.created.clear();
        f.voices()->setCurrentIndex(1);
        f.slider(id::kSpeedSlider)->setValue(-4);
        f.slider(id::kVolumeSlider)->setValue(35);
        f.click(id::kTest);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.spoken, std::vector<std::string>{"14:07"});
        QCOMPARE(f.created.size(), std::size_t{1});
        QCOMPARE(f.created[0].engineKind, 5);
        QCOMPARE(f.created[0].voiceName, std::string("Beta (en)"));
        QCOMPARE(f.created[0].speed, -4);
        QCOMPARE(int(f.created[0].volume), 35);
        // The trial settings count all three values as set, so the engine takes them from the
        // controls, pitch included, although SAPI5 has no pitch slider in use.
        QVERIFY(!f.created[0].speedUnset && !f.created[0].volumeUnset && !f.created[0].pitchUnset);
        QCOMPARE(f.engine.engineKind(), 5);
        QCOMPARE(f.file(), before);
        QCOMPARE(liveTokens, 3);  // the list keeps its tokens

        f.click(id::kCancel);
        QCOMPARE(f.file(), before);
        // Cancel makes a second back end, this time from the stored settings, because the test
        // button left the engine on Beta at speed -4.
        QCOMPARE(f.created.size(), std::size_t{2});
        QCOMPARE(f.created[1], readSpeechSettings(f.store));
        QCOMPARE(f.created[1].voiceName, std::string("Alpha (ja)"));
        QCOMPARE(liveTokens, 0);
        QVERIFY(!lastMessageRequest().has_value());
    }

    void okStoresTheControlsAndRebuildsTheEngine() {
        Fixture f("[Default]\nSAPI=0\n");
        f.open();
        f.click(id::kSapi4Radio);
        // Volume and pitch are moved away from mode-a's probed 80 and -20, while speed stays at
        // its probed 5. OK has to store all three, moved or not.
        f.slider(id::kVolumeSlider)->setValue(100);
        f.slider(id::kPitchSlider)->setValue(-33);
        f.created.clear();
        f.click(id::kOk);
        QCOMPARE(f.key("SAPI"), std::string("4"));
        QCOMPARE(f.key("Voice"), std::string("mode-a"));
        QCOMPARE(f.key("Speed"), std::string("5"));
        QCOMPARE(f.key("Volume"), std::string("100"));
        QCOMPARE(f.key("Pitch"), std::string("-33"));
        QCOMPARE(f.created.size(), std::size_t{1});
        // The rebuilt engine has the same settings a fresh read of the profile gives, so the live
        // engine and the next program start agree.
        QCOMPARE(f.created[0], readSpeechSettings(f.store));
        QCOMPARE(f.engine.engineKind(), 4);
    }

    void failedKindShowsItsMessageAndStaysDisabledUntilReopened_data() {
        QTest::addColumn<int>("kindRadio");
        QTest::addColumn<QString>("message");
        QTest::newRow("SAPI5") << id::kSapi5Radio << QString::fromUtf8(id::kSapi5Failed);
        QTest::newRow("SAPI4") << id::kSapi4Radio << QString::fromUtf8(id::kSapi4Failed);
    }
    void failedKindShowsItsMessageAndStaysDisabledUntilReopened() {
        QFETCH(int, kindRadio);
        QFETCH(QString, message);
        Fixture f("[Default]\nSAPI=0\n");
        // The voice list still has three entries; just the trial voice cannot be made. The token
        // count of 0 below therefore shows that no entries are kept after the failure.
        f.backEnds.sapi5Starts = false;
        f.backEnds.sapi4 = std::nullopt;
        f.open();
        // The message comes up during the click, so its answer has to be set beforehand.
        setNextMessageAnswer(MessageResult::Ok);
        f.click(kindRadio);
        QVERIFY(lastMessageRequest().has_value());
        QCOMPARE(lastMessageRequest()->kind, 4);
        QCOMPARE(lastMessageRequest()->text, message);
        QVERIFY(lastMessageRequest()->hadOwner);
        QVERIFY(f.radio(id::kNoneRadio)->isChecked());
        QVERIFY(!f.radio(kindRadio)->isEnabled());
        QVERIFY(!f.voices()->isEnabled());
        QCOMPARE(f.voices()->count(), 0);
        QCOMPARE(liveTokens, 0);
        for (int s : {id::kSpeedSlider, id::kVolumeSlider, id::kPitchSlider})
            compareSlider(f.slider(s), false, 0, 0, 0);

        // Still disabled after other switches; enabled again on the next opening.
        f.backEnds.sapi5Starts = true;
        f.backEnds.sapi4 = std::vector<std::string>{"mode-a"};
        const int other = kindRadio == id::kSapi5Radio ? id::kSapi4Radio : id::kSapi5Radio;
        f.click(other);
        f.click(id::kNoneRadio);
        QVERIFY(!f.radio(kindRadio)->isEnabled());
        f.click(id::kCancel);
        f.open();
        QVERIFY(f.radio(kindRadio)->isEnabled());
    }

    void storedKindThatFailsOpensAsNone() {
        Fixture f;  // SAPI5 by default
        f.backEnds.sapi5Starts = false;
        // Here the failure happens while the dialog opens, so the answer must be ready before
        // open().
        setNextMessageAnswer(MessageResult::Ok);
        f.open();
        QCOMPARE(lastMessageRequest()->text, QString::fromUtf8(id::kSapi5Failed));
        QVERIFY(f.radio(id::kNoneRadio)->isChecked());
        QVERIFY(!f.radio(id::kSapi5Radio)->isEnabled());
        QCOMPARE(f.dialog->shownEngineKind(), 0);
        QCOMPARE(liveTokens, 0);
    }

    // The live engine is made on first use: the dialog has it made before it
    // shows the kind, so a stored kind that cannot start opens as none.
    void storedKindNotYetMadeIsMadeAndOpensAsNoneWhenItFails() {
        Fixture f("[Default]\nSAPI=4\n");
        int made = 0;
        // Replaces the fixture's fake for kind 4. The outer factory returns at once with an
        // AsyncSpeechBackEnd, and the inner one, which counts its calls and yields no back end,
        // runs only when the engine is really needed.
        f.engine.setBackEndFactory(kEngineSapi4, [&made](const SpeechSettings&, SpeechParent) {
            return std::unique_ptr<SpeechBackEnd>(std::make_unique<AsyncSpeechBackEnd>(
                [&made] {
                    ++made;
                    return std::unique_ptr<SpeechBackEnd>();
                },
                [] { return std::chrono::seconds(1); }));
        });
        // Loads a second time, so that the engine drops the fake and uses the new factory.
        f.engine.load(&f.store);
        // The engine still reports the stored kind, since nothing has tried to start it yet.
        QCOMPARE(f.engine.engineKind(), 4);
        QCOMPARE(made, 0);
        LinuxSpeechDialogBackEnds real;
        SpeechDialog d(nullptr, f.engine, f.store, real);
        // The constructor alone has started the engine, before the dialog is shown, and tried just
        // once.
        QCOMPARE(made, 1);
        QVERIFY(d.control<QRadioButton>(id::kNoneRadio)->isChecked());
        QCOMPARE(d.shownEngineKind(), 0);
        // No message here, unlike a kind that fails in the dialog's own back ends, such as SAPI5
        // in the test above.
        QVERIFY(!lastMessageRequest().has_value());
    }

    void closeBoxAsksAndEnterPressesCancel_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << int(MessageResult::Yes) << true;
        QTest::newRow("no") << int(MessageResult::No) << false;
    }
    void closeBoxAsksAndEnterPressesCancel() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        Fixture f("[Default]\nSAPI=5\n");
        f.open();
        f.click(id::kNoneRadio);
        setNextMessageAnswer(static_cast<MessageResult>(answer));
        // close() takes the path of the window's close box, which asks whether to save; the Cancel
        // button does not ask.
        f.dialog->close();
        QCOMPARE(lastMessageRequest()->kind, 2);
        QCOMPARE(lastMessageRequest()->text, QStringLiteral("設定を保存しますか？"));
        QVERIFY(!f.dialog->isVisible());
        // "Yes" stores the chosen none as 0, while "no" leaves the 5 from the profile.
        QCOMPARE(f.key("SAPI"), std::string(saved ? "0" : "5"));
        QCOMPARE(f.engine.engineKind(), saved ? 0 : 5);
        QCOMPARE(liveTokens, 0);

        // Enter with the focus on a radio button is ｷｬﾝｾﾙ: no question, nothing stored.
        clearLastMessageRequest();
        f.open();
        f.click(id::kNoneRadio);
        f.radio(id::kNoneRadio)->setFocus();
        QTest::keyClick(f.radio(id::kNoneRadio), Qt::Key_Return);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(!lastMessageRequest().has_value());
        // In the "no" row the file still says 5 while the dialog shows none, so a store made by
        // Enter would show here.
        QCOMPARE(f.key("SAPI"), std::string(saved ? "0" : "5"));
        // Enter with the focus on another push button presses that button.
        f.open();
        f.click(id::kSapi5Radio);
        // Cleared so that the count of 1 below belongs to this one press of the test button.
        f.spoken.clear();
        auto* testButton = f.dialog->control<QPushButton>(id::kTest);
        testButton->setFocus();
        QTest::keyClick(testButton, Qt::Key_Return);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.spoken.size(), std::size_t{1});
        // Escape cancels as ｷｬﾝｾﾙ does: no question, nothing stored.
        clearLastMessageRequest();
        f.open();
        f.click(id::kNoneRadio);
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(!lastMessageRequest().has_value());
        QCOMPARE(f.key("SAPI"), std::string(saved ? "0" : "5"));
    }

    void slidersShowTheirValueAboveWhileDragged() {
        Fixture f;
        f.open();
        // The positions compared below are screen positions, so the window must really be on the
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        auto* speed = qobject_cast<ValueTipSlider*>(f.slider(id::kSpeedSlider));
        QVERIFY(speed);
        QVERIFY(!speed->valueTip()->isVisible());
        // Speed 0 in -10 to 10 places the handle in the middle, so a press there grabs the handle
        // and not the groove beside it.
        const QPoint middle(speed->width() / 2, speed->height() / 2);
        QTest::mousePress(speed, Qt::LeftButton, {}, middle);
        QVERIFY(speed->isSliderDown());
        QVERIFY(speed->valueTip()->isVisible());
        QCOMPARE(speed->valueTip()->text(), QStringLiteral("0"));
        QTest::mouseMove(speed, QPoint(speed->width() - 2, speed->height() / 2));
        // Compared with the slider's own position and not a fixed number, as the value under a
        // pixel depends on the style and the width.
        QCOMPARE(speed->valueTip()->text(), QString::number(speed->sliderPosition()));
        QVERIFY(speed->sliderPosition() > 0);
        const QRect tip = speed->valueTip()->geometry();
        // The tip's geometry is in screen coordinates, so the slider's top edge has to be mapped
        // to them before the two are compared.
        QVERIFY(tip.bottom() < speed->mapToGlobal(QPoint(0, 0)).y());
        QTest::mouseRelease(speed, Qt::LeftButton, {}, QPoint(speed->width() - 2, middle.y()));
        QVERIFY(!speed->valueTip()->isVisible());
    }

    // The real espeak-ng, into memory: its voices fill the list and an
    // unknown stored voice selects the first listed.
    void realEspeakVoicesAndAnUnknownStoredVoice() {
        // The options hold a pointer to the sink and are copied into the factory and the back
        // ends. Being static, the sink outlives all of them.
        static NullSink sink;
        const EspeakOptions memory{EspeakOutput::Memory, &sink};
        const std::vector<EspeakVoiceItem> listed = espeakVoiceList();
        // The second voice is looked up further down, and it must not be the first, which is also
        // what an unknown name selects.
        if (listed.size() < 2)
            QSKIP("espeak-ng lists fewer than two voices here");
        Fixture f("[Default]\nSAPI=5\nVoice=No Such Voice\nVolume=40\n");
        // Kind 5 becomes the real engine, with its output going to memory, so OK below builds an
        // EspeakBackEnd that can be inspected.
        f.engine.setBackEndFactory(kEngineSapi5, [memory](const SpeechSettings& s, SpeechParent) {
            return std::unique_ptr<SpeechBackEnd>(EspeakBackEnd::create(s, memory));
        });
        LinuxSpeechDialogBackEnds real(memory);
        SpeechDialog d(nullptr, f.engine, f.store, real);
        auto* list = d.control<QComboBox>(id::kVoiceList);
        QCOMPARE(list->count(), int(listed.size()));
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->currentText(), QString::fromStdString(listed[0].description));
        QCOMPARE(d.control<QSlider>(id::kSpeedSlider)->value(), 0);
        QCOMPARE(d.control<QSlider>(id::kVolumeSlider)->value(), 40);

        // A stored voice in another letter case is found, and OK stores it as listed.
        const std::string second = listed[1].description;
        QString upper = QString::fromStdString(second).toUpper();
        // Changes the store behind the open dialog. Leaving the kind and coming back makes the
        // dialog read the voice again.
        f.store.writeText("Voice", upper.toStdString());
        QTest::mouseClick(d.control<QRadioButton>(id::kNoneRadio), Qt::LeftButton);
        QTest::mouseClick(d.control<QRadioButton>(id::kSapi5Radio), Qt::LeftButton);
        QCOMPARE(list->currentText(), QString::fromStdString(second));
        QTest::mouseClick(d.control<QPushButton>(id::kOk), Qt::LeftButton);
        // The listed spelling replaces the upper-case text written to the store above.
        QCOMPARE(f.key("Voice"), second);
        QCOMPARE(f.engine.engineKind(), 5);
        auto* live = dynamic_cast<EspeakBackEnd*>(f.engine.backEnd(kEngineSapi5));
        QVERIFY(live);
        // The engine speaks with the voice the list showed, so the list's texts and the engine's
        // descriptions must stay the same strings.
        QCOMPARE(live->voice().description, second);
        QCOMPARE(live->volume(), 40);
    }

    // A speech-dispatcher that stops answering costs the dialog its answer
    // after a short wait, never the program.
    void stoppedSpeechServiceFailsWithinABound() {
        PrivateService service;
        if (!service.start())
            QSKIP("speech-dispatcher could not be started here");
        // A stopped process keeps its socket but does not answer, so the calls below run into the
        // time limit and not into a connection error.
        kill(service.pid(), SIGSTOP);
        LinuxSpeechDialogBackEnds real({}, SpeechdOptions{service.socketPath(), false, 0},
                                       kShortAnswerBound);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!real.sapi4Modes());
        QVERIFY(!real.sapi4Probe("anything"));
        // Two waits of 250 ms come to about half a second; 6000 ms leaves room for a slow machine
        // and still catches a call that hangs.
        QVERIFY2(waited.elapsed() < 6000, qPrintable(QString::number(waited.elapsed())));
        // The abandoned calls finish once it answers again; they do before the
        // service goes.
        kill(service.pid(), SIGCONT);
        // The count is static, so calls left over from this test would also be seen by the next
        // one. It must fall to 0 while the service still exists.
        QTRY_COMPARE_WITH_TIMEOUT(LinuxSpeechDialogBackEnds::asksInFlight(), 0, 10000);
    }

    // While the dialog waits for a stopped speech-dispatcher, the program's
    // event loop keeps running (the tick is a timer like this one); the kind
    // then fails as a failing kind does.
    void stoppedSpeechServiceLeavesTheEventLoopRunning() {
        PrivateService service;
        if (!service.start())
            QSKIP("speech-dispatcher could not be started here");
        kill(service.pid(), SIGSTOP);
        LinuxSpeechDialogBackEnds real({}, SpeechdOptions{service.socketPath(), false, 0},
                                       kShortAnswerBound);
        // Supplies just the engine and the store; the dialog gets the real back ends in place of
        // the fakes.
        Fixture f("[Default]\nSAPI=0\n");
        SpeechDialog d(nullptr, f.engine, f.store, real);
        d.show();
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        // At 20 ms a wait of 250 ms has room for about 12 ticks, and the test needs only one.
        tick.start(20);
        clearLastMessageRequest();
        setNextMessageAnswer(MessageResult::Ok);
        QTest::mouseClick(d.control<QRadioButton>(id::kSapi4Radio), Qt::LeftButton);
        // The click spans the whole wait, so a count above 0 shows that timers ran during it. A
        // wait that blocked the thread would leave it at 0.
        QVERIFY(ticks > 0);
        QVERIFY(lastMessageRequest().has_value());
        QCOMPARE(lastMessageRequest()->text, QString::fromUtf8(id::kSapi4Failed));
        QVERIFY(d.control<QRadioButton>(id::kNoneRadio)->isChecked());
        QVERIFY(!d.control<QRadioButton>(id::kSapi4Radio)->isEnabled());
        tick.stop();
        QTest::mouseClick(d.control<QPushButton>(id::kCancel), Qt::LeftButton);
        // The service has to run again before the abandoned calls can finish, so this comes before
        // the wait for the count.
        kill(service.pid(), SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(LinuxSpeechDialogBackEnds::asksInFlight(), 0, 10000);
    }
};

QTEST_MAIN(SpeechDialogTest)
#include "SpeechDialogTest.moc"
