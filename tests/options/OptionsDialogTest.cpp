// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "OptionsTestSupport.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/SignedEdit.h"
#include "dialogkit/UpDown.h"
#include "options/ColorSwatch.h"
#include "settings/OptionSchema.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using namespace tallyclock::test;
namespace id = tallyclock::optionsdlg;

namespace {

// One opening of the dialog over a profile, as the user sees it.
struct Session {
    // Reads the record from the store before the dialog is built on both, then shows the dialog so
    // that mouse and key events reach its controls. The profile is only borrowed and must outlive
    // the session.
    explicit Session(Profile& profile)
        : options(profile.store()), dialog(nullptr, profile.store(), options, host) {
        dialog.show();
    }

    QLineEdit* edit(int controlId) { return dialog.control<QLineEdit>(controlId); }
    QAbstractButton* button(int controlId) { return dialog.control<QAbstractButton>(controlId); }
    // Sends a mouse press and release to the control, so the click takes the same path as a
    // user's.
    void click(int controlId) { QTest::mouseClick(button(controlId), Qt::LeftButton); }

    // The order of these three members matters. The dialog works on the record and the host, so it
    // is built after them and destroyed before them.
    AppOptions options;
    RecordingHost host;
    OptionsDialog dialog;
};

}  // namespace

// Most tests follow one path: a Profile supplies a settings file, a Session opens the dialog over
// it, and the test types, clicks and leaves through OK, Cancel, Escape or the close box.
// Afterwards it compares the profile's keys or bytes, the live AppOptions record and the calls
// noted by the RecordingHost. Answers for the colour chooser and the message box are set before
// the action that asks for them.
class OptionsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The autostart entry goes to a folder of the test's own, never the real
    // ~/.config.
    void initTestCase() {
        QVERIFY(configHome_.isValid());
        // Set once before the first test, because any dialog opened later may look up the
        // autostart entry under this folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
    }

    // Runs before each test and each data row. Clearing the last message is what lets a test take
    // an empty lastMessageRequest() as proof that nothing was asked.
    void init() {
        clearNextChosenColor();
        setNextMessageAnswer(MessageResult::None);
        clearLastMessageRequest();
    }

    void templateCaptionAndControls() {
        Profile profile;
        Session s(profile);
        QCOMPARE(s.dialog.windowTitle(), QStringLiteral("Tallyclock設定"));
        QCOMPARE(s.button(id::kOk)->text(), QStringLiteral("OK"));
        QCOMPARE(s.button(id::kCancel)->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // Cancel and not OK is the default button, which is why Enter in an edit closes the dialog
        // without storing. cancelAndEnterCloseWithoutStoring relies on this.
        QVERIFY(s.dialog.control<QPushButton>(id::kCancel)->isDefault());
        QVERIFY(!s.dialog.control<QPushButton>(id::kOk)->isDefault());
        QCOMPARE(s.button(id::kCornerButton)->text(), QStringLiteral("右下座標"));
        auto* list = s.dialog.control<QComboBox>(id::kAlignmentList);
        // The order of the entries is part of the file format, since the row index is what OK
        // stores as MPos: 右下合わせ is row 3 and is saved as 3.
        const QStringList texts = {u"移動なし"_s, u"左上合わせ"_s, u"右上合わせ"_s, u"右下合わせ"_s,
                                   u"左下合わせ"_s};
        QCOMPARE(list->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(list->itemText(i), texts[i]);
        // Swatch 1031 + 3 x column + row sits in its column and row of the grid.
        const QRect first = s.dialog.control(id::kFirstSwatch)->geometry();
        // Ids run down a column first, so +1 is the next row and +3 the next column.
        const QRect nextRow = s.dialog.control(id::kFirstSwatch + 1)->geometry();
        const QRect nextColumn = s.dialog.control(id::kFirstSwatch + 3)->geometry();
        QCOMPARE(nextRow.x(), first.x());
        QVERIFY(nextRow.y() > first.y());
        QCOMPARE(nextColumn.y(), first.y());
        QVERIFY(nextColumn.x() > first.x());
        // OK left of Cancel on the bottom line; the dialog's width holds both.
        QVERIFY(s.dialog.control(id::kOk)->geometry().right() <
                s.dialog.control(id::kCancel)->geometry().left());
        QVERIFY(s.dialog.control(id::kCancel)->geometry().right() < s.dialog.width());
        // The ids from first to last swatch must have no gap, because tests and table indexes
        // reach a swatch as kFirstSwatch plus an offset.
        for (int controlId = id::kFirstSwatch; controlId <= id::kLastSwatch; ++controlId)
            QVERIFY(s.dialog.control(controlId) != nullptr);
    }

    // An empty profile shows the defaults and the main window's position.
    void fillsDefaults() {
        Profile profile;
        // Set in the profile while the text colours below are set in the record, so the expected
        // table shows which source each swatch reads.
        profile.set("BColor10", "0x112233");
        AppOptions options(profile.store());
        // Gives each slot its own colour, from 0x010000 for slot 0 to 0x060000 for slot 5, so a
        // swap between two swatches would show.
        for (int slot = 0; slot < 6; ++slot)
            options.textColors[static_cast<std::size_t>(slot)] = 0x010000 * (slot + 1);
        RecordingHost host;
        // Built by hand and not through Session, because the record has to be changed after it is
        // read and before the dialog takes its colours.
        OptionsDialog dialog(nullptr, profile.store(), options, host);
        const auto text = [&](int controlId) {
            return dialog.control<QLineEdit>(controlId)->text();
        };
        const auto checked = [&](int controlId) {
            return dialog.control<QAbstractButton>(controlId)->isChecked();
        };
        QCOMPARE(text(id::kXEdit), QStringLiteral("100"));
        QCOMPARE(text(id::kYEdit), QStringLiteral("100"));
        QCOMPARE(text(id::kActiveAlphaEdit), QStringLiteral("255"));
        QCOMPARE(text(id::kInactiveAlphaEdit), QStringLiteral("255"));
        QCOMPARE(text(id::kFontSizeEdit), QStringLiteral("16"));
        QVERIFY(checked(id::kBoldCheck));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // The default compact position puts the window against the right side of the work area.
        // With an area that starts at 0 and is 1920 wide, the edit shows 1920 - 80 = 1840.
        QCOMPARE(text(id::kCompactXEdit), QString::number(work.x() + work.width() - 80));
        QCOMPARE(text(id::kCompactYEdit), QStringLiteral("0"));
        QVERIFY(checked(id::kRelativePositionRadio));
        QVERIFY(!checked(id::kFixedPositionRadio));
        QCOMPARE(dialog.control<QComboBox>(id::kAlignmentList)->currentIndex(), 0);
        QCOMPARE(text(id::kTickEdit), QStringLiteral("200"));
        QVERIFY(checked(id::kTopmostCheck));
        QVERIFY(checked(id::kSoundCheck));
        QVERIFY(!checked(id::kResidentCheck));
        QCOMPARE(text(id::kHourWordEdit), QStringLiteral("時間"));
        QCOMPARE(text(id::kMinuteWordEdit), QStringLiteral("分"));
        QCOMPARE(text(id::kSecondWordEdit), QStringLiteral("秒"));
        QVERIFY(!checked(id::kSaveCheck));
        QVERIFY(!checked(id::kAutoCheck));
        // Auto depends on Save, which is off in an empty profile, so the check box starts
        // disabled.
        QVERIFY(!dialog.control(id::kAutoCheck)->isEnabled());
        QVERIFY(!checked(id::kCloseToTrayCheck));

        // Text colours from the record (normal then overtime per row), backgrounds from the store.
        const OptionsDialog::ColorTable expected = {0x010000, 0x030000, 0x050000, 0xFFFFFF,
                                                    0x112233, 0xFFFFFF, 0x020000, 0x040000,
                                                    0x060000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        QCOMPARE(dialog.dialogColors(), expected);
    }

    // OK writes every key, changes the record's live fields and leaves the
    // switches of the current run alone.
    void okStoresEverything() {
        Profile profile;
        Session s(profile);
        retype(s.edit(id::kXEdit), u"-20"_s);
        retype(s.edit(id::kYEdit), u"30"_s);
        retype(s.edit(id::kInactiveAlphaEdit), u"128"_s);
        // Below the smallest font size, so the profile is expected to hold 9 and not 5.
        retype(s.edit(id::kFontSizeEdit), u"5"_s);
        s.click(id::kBoldCheck);
        retype(s.edit(id::kCompactXEdit), u"-50"_s);
        // A compact position far off the screen is accepted as typed; OK does not pull it back
        // into the work area.
        retype(s.edit(id::kCompactYEdit), u"9999"_s);
        // Above the arrows' maximum of 60000, yet stored unchanged, because that maximum limits
        // stepping only.
        retype(s.edit(id::kTickEdit), u"99999"_s);
        s.click(id::kTopmostCheck);
        s.click(id::kSoundCheck);
        s.click(id::kResidentCheck);
        s.click(id::kCloseToTrayCheck);
        s.click(id::kSaveCheck);
        retype(s.edit(id::kHourWordEdit), u"じかん"_s);
        // An emptied word is a valid choice. It has to reach the file and the record as empty and
        // must not turn back into the default 分.
        retype(s.edit(id::kMinuteWordEdit), u""_s);
        s.click(id::kOk);

        QVERIFY(!s.dialog.isVisible());
        // OK ends the dialog with 0, so the result cannot be used to tell whether options were
        // stored.
        QCOMPARE(s.dialog.result(), 0);
        QCOMPARE(profile.get("X"), "-20");
        QCOMPARE(profile.get("Y"), "30");
        // One key holds both opacities side by side, the active one first: 255 and 128 give
        // 255128.
        QCOMPARE(profile.get("Alpha"), "255128");
        QCOMPARE(profile.get("FSize"), "9");
        QCOMPARE(profile.get("FBold"), "0");
        QCOMPARE(profile.get("MPos"), "0");
        QCOMPARE(profile.get("MPosX"), "-50");
        QCOMPARE(profile.get("MPosY"), "9999");
        QCOMPARE(profile.get("Int"), "99999");
        QCOMPARE(profile.get("Top"), "0");
        QCOMPARE(profile.get("Wav"), "0");
        QCOMPARE(profile.get("TSR"), "1");
        QCOMPARE(profile.get("Close"), "1");
        QCOMPARE(profile.get("Save"), "1");
        QCOMPARE(profile.get("Auto"), "0");
        QCOMPARE(profile.get("RHour"), "じかん");
        QCOMPARE(profile.get("RMin"), "");
        QCOMPARE(profile.get("RSec"), "秒");
        SettingsStore& store = profile.store();
        // The 7 differs from both expected colours, so a fallback value could not pass for a
        // stored one.
        QCOMPARE(store.readColor("TColor01", 7), 0);
        QCOMPARE(store.readColor("BColor21", 7), 0xFFFFFF);

        QCOMPARE(s.options.inactiveAlpha, 128);
        QCOMPARE(s.options.hourWord, std::string("じかん"));
        QCOMPARE(s.options.minuteWord, std::string());
        // Top, Wav and TSR wait for the next start; the close box follows
        // Close at once.
        QVERIFY(s.options.topmost);
        QVERIFY(s.options.soundOn);
        QVERIFY(s.options.closeToTray);

        // Comparing the whole list proves that OK restarted the tick exactly once and with the new
        // interval.
        QCOMPARE(s.host.restarts, std::vector<int>{99999});
        QCOMPARE(s.host.appearancePasses, 1);
        QCOMPARE(s.host.compactLayouts, 1);
    }

    // On a profile without the keys, OK writes each one once, in a fixed
    // order, so the file keeps its form byte for byte. (No appearance pass
    // has filled the record's text colours here.)
    // A unit word that a Shift-JIS profile cannot hold: OK is refused with
    // the character named, nothing is stored and the dialog stays open.
    void unitWordTheProfileCannotHoldIsRefused() {
        Profile profile;
        // Raw bytes, because the file must not be UTF-8: 0x95 cannot begin a UTF-8 character. The
        // message expected below names Shift_JIS as the encoding in use.
        const QByteArray sjis("[Default]\nRMin=\x95\xaa\n");
        {
            // The inner block closes the file, which flushes the bytes to disk before the session
            // reads the profile.
            QFile file(QString::fromStdString(profile.path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sjis);
        }
        Session s(profile);
        // This word could be stored by itself. It is changed along with the other one to show that
        // a single unfit word holds back the whole save.
        retype(s.edit(id::kHourWordEdit), u"じかん"_s);
        s.edit(id::kSecondWordEdit)->setText(QString::fromUtf8("秒🕐"));
        // Set before the click, since the message box is answered while the click on OK is still
        // being handled.
        setNextMessageAnswer(MessageResult::Ok);
        s.click(id::kOk);
        QVERIFY(lastMessageRequest().has_value());
        QCOMPARE(lastMessageRequest()->text,
                 QString::fromUtf8("「🕐」(U+1F550) は設定ファイルの文字コード Shift_JIS (CP932) "
                                   "で保存できません。"));
        QVERIFY(s.dialog.isVisible());
        // The check comes before any writing: the file keeps its old bytes, the record its old
        // hour word, and the tick is not restarted.
        QCOMPARE(profile.bytes(), sjis);
        QCOMPARE(s.options.hourWord, std::string("時間"));
        QVERIFY(s.host.restarts.empty());
    }

    void okOnAnEmptyProfileWritesTheKeysInOrder() {
        Profile profile;
        Session s(profile);
        s.click(id::kOk);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // The same offer that fillsDefaults checks, worked out from the host's inner width. It
        // depends on the screen, so it cannot be part of the fixed text below.
        const QByteArray offeredX = QByteArray::number(work.x() + work.width() - s.host.innerWidth);
        // Compares the complete file, so a key that is added, missing, repeated or moved fails
        // here. The twelve colour keys come in the order of the swatches, column by column.
        QCOMPARE(profile.bytes(),
                 "[Default]\nX=100\nY=100\nAlpha=255255\nFSize=16\nFBold=1\n"
                 "TColor00=0x000000\nTColor10=0x000000\nTColor20=0x000000\n"
                 "BColor00=0xFFFFFF\nBColor10=0xFFFFFF\nBColor20=0xFFFFFF\n"
                 "TColor01=0x000000\nTColor11=0x000000\nTColor21=0x000000\n"
                 "BColor01=0xFFFFFF\nBColor11=0xFFFFFF\nBColor21=0xFFFFFF\n"
                 "MPos=0\nMPosX=" +
                     offeredX +
                     "\nMPosY=0\nInt=200\nTop=1\nWav=1\nTSR=0\n"
                     "RHour=時間\nRMin=分\nRSec=秒\nSave=0\nAuto=0\nClose=0\nResume=1\n");
    }

    void opacityOverTheLimitStoresItsBound() {
        Profile profile;
        // Splits into 200 for the active window and 128 for the inactive one.
        profile.set("Alpha", "200128");
        Session s(profile);
        QCOMPARE(s.edit(id::kInactiveAlphaEdit)->text(), QStringLiteral("128"));
        retype(s.edit(id::kActiveAlphaEdit), u"300"_s);
        // The edit keeps the 300 while the user types. The bound of 255 is applied on OK, and the
        // other half of the key must not change with it.
        QCOMPARE(s.edit(id::kActiveAlphaEdit)->text(), QStringLiteral("300"));
        s.click(id::kOk);
        QCOMPARE(profile.get("Alpha"), "255128");
        QCOMPARE(s.options.activeAlpha, 255);
        QCOMPARE(s.options.inactiveAlpha, 128);
    }

    void emptyTickEditRunsTheTickAt100() {
        Profile profile;
        Session s(profile);
        // An empty edit counts as 0, which is below the smallest interval, so 100 is stored and
        // used.
        retype(s.edit(id::kTickEdit), u""_s);
        QCOMPARE(s.edit(id::kTickEdit)->text(), QString());
        s.click(id::kOk);
        QCOMPARE(profile.get("Int"), "100");
        QCOMPARE(s.host.restarts, std::vector<int>{100});
        // The host's timer is looked at as well as the recorded call: the tick has to be running
        // after OK, with the interval that was stored.
        QVERIFY(s.host.tick.isActive());
        QCOMPARE(s.host.tick.interval(), 100);
    }

    void fixedPositionThenRelativeAlignment() {
        Profile profile;
        // -1 means a fixed position and is not a row of the list. The list therefore rests on row
        // 0 while the fixed radio button is checked.
        profile.set("MPos", "-1");
        Session s(profile);
        auto* list = s.dialog.control<QComboBox>(id::kAlignmentList);
        QVERIFY(s.button(id::kFixedPositionRadio)->isChecked());
        QVERIFY(!s.button(id::kRelativePositionRadio)->isChecked());
        QCOMPARE(list->currentIndex(), 0);

        // Needed for the list to count: with the fixed button still checked, OK stores -1 whatever
        // row is chosen, as fixedPositionStoresMinusOne shows.
        s.click(id::kRelativePositionRadio);
        QVERIFY(!s.button(id::kFixedPositionRadio)->isChecked());
        list->setFocus();
        // Three steps down from row 0 reach row 3, the value expected in MPos.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("右下合わせ"));
        s.click(id::kOk);
        QCOMPARE(profile.get("MPos"), "3");
        QCOMPARE(s.options.compactPosition, 3);
    }

    void fixedPositionStoresMinusOne() {
        Profile profile;
        profile.set("MPos", "2");
        Session s(profile);
        QCOMPARE(s.dialog.control<QComboBox>(id::kAlignmentList)->currentIndex(), 2);
        // The list still stands on row 2 when OK is clicked, so the radio button must take
        // precedence over it.
        s.click(id::kFixedPositionRadio);
        s.click(id::kOk);
        QCOMPARE(profile.get("MPos"), "-1");
        QCOMPARE(s.options.compactPosition, -1);
    }

    // Save decides whether Auto can be changed, not whether it is checked. Switching Save off and
    // on again must bring back the user's earlier choice.
    void saveSwitchEnablesAutoAndKeepsItsCheck() {
        Profile profile;
        profile.set("Save", "1");
        profile.set("Auto", "1");
        Session s(profile);
        QCheckBox* autoStart = s.dialog.control<QCheckBox>(id::kAutoCheck);
        QVERIFY(autoStart->isEnabled());
        QVERIFY(autoStart->isChecked());
        s.click(id::kSaveCheck);
        QVERIFY(!autoStart->isEnabled());
        QVERIFY(autoStart->isChecked());
        s.click(id::kSaveCheck);
        QVERIFY(autoStart->isEnabled());
        // Save is off for the second time now, so OK is clicked while Auto is disabled but
        // checked. It must still be stored as 1.
        s.click(id::kSaveCheck);
        s.click(id::kOk);
        QCOMPARE(profile.get("Save"), "0");
        QCOMPARE(profile.get("Auto"), "1");
    }

    void closeBoxAnsweredNoStoresNothing() {
        Profile profile;
        // Gives the file some content, so the comparison at the end is made against a real profile
        // and not an empty one.
        profile.set("TColor10", "0x000080");
        const QByteArray before = profile.bytes();
        AppOptions options(profile.store());
        // A copy from before the dialog, because the dialog works on the other record directly.
        const AppOptions saved = options;
        {
            RecordingHost host;
            OptionsDialog dialog(nullptr, profile.store(), options, host);
            dialog.show();
            retype(dialog.control<QLineEdit>(id::kActiveAlphaEdit), u"10"_s);
            retype(dialog.control<QLineEdit>(id::kHourWordEdit), u"h"_s);
            setNextChosenColor(0x00FF00);
            QTest::mouseClick(dialog.control<QAbstractButton>(id::kFirstSwatch + 4),
                              Qt::LeftButton);
            // The choice shows in the dialog's own table at once. Storing it is a separate step
            // that the answer No must prevent.
            QCOMPARE(dialog.dialogColors()[4], 0x00FF00);
            // close() asks its question before it returns, so the answer has to be waiting.
            setNextMessageAnswer(MessageResult::No);
            dialog.close();
            QVERIFY(!dialog.isVisible());
            const auto asked = lastMessageRequest();
            QVERIFY(asked.has_value());
            QCOMPARE(asked->kind, 2);
            QCOMPARE(asked->text, QStringLiteral("設定を保存しますか？"));
            // The question has to belong to a window, so that it stays with the dialog.
            QVERIFY(asked->hadOwner);
            QVERIFY(host.restarts.empty());
            QCOMPARE(host.appearancePasses, 0);
        }
        QCOMPARE(profile.bytes(), before);
        QCOMPARE(options.activeAlpha, saved.activeAlpha);
        QCOMPARE(options.hourWord, saved.hourWord);
        // The next opening shows the stored values again.
        Session again(profile);
        // Swatch 4 is BColor10, which was never stored, so a new dialog shows white again and not
        // the green that was chosen.
        QCOMPARE(again.dialog.dialogColors()[4], 0xFFFFFF);
        QCOMPARE(again.edit(id::kActiveAlphaEdit)->text(), QStringLiteral("255"));
    }

    void closeBoxAnsweredYesStores() {
        Profile profile;
        Session s(profile);
        setNextChosenColor(0x00FF00);
        // Offset 7 is the second row of the overtime text column, which is stored as TColor11.
        s.click(id::kFirstSwatch + 7);
        setNextMessageAnswer(MessageResult::Yes);
        // With the answer Yes the close box stores just as OK does, including the appearance pass
        // on the host.
        s.dialog.close();
        QVERIFY(!s.dialog.isVisible());
        QCOMPARE(profile.store().readColor("TColor11", 7), 0x00FF00);
        QCOMPARE(s.host.appearancePasses, 1);
    }

    void cancelAndEnterCloseWithoutStoring() {
        Profile profile;
        const QByteArray before = profile.bytes();
        {
            Session s(profile);
            retype(s.edit(id::kTickEdit), u"500"_s);
            // Return goes from the edit to the default button, which is Cancel. The typed 500 is
            // dropped without the question that the close box asks.
            QTest::keyClick(s.edit(id::kTickEdit), Qt::Key_Return);
            QVERIFY(!s.dialog.isVisible());
            QVERIFY(!lastMessageRequest().has_value());
        }
        {
            Session s(profile);
            setNextChosenColor(0x00FF00);
            // A chosen colour is dropped by Cancel too, since the swatches change the dialog's
            // table and not the store.
            s.click(id::kFirstSwatch);
            s.click(id::kCancel);
            QVERIFY(!s.dialog.isVisible());
            QVERIFY(s.host.restarts.empty());
        }
        QCOMPARE(profile.bytes(), before);
    }

    // Escape cancels from any control: no question, nothing stored.
    void escapeCancels() {
        Profile profile;
        const QByteArray before = profile.bytes();
        Session s(profile);
        s.edit(id::kXEdit)->setText(QStringLiteral("123"));
        // Sent to the edit and not to the dialog, to show that the edit does not swallow the key.
        QTest::keyClick(s.edit(id::kXEdit), Qt::Key_Escape);
        QVERIFY(!s.dialog.isVisible());
        QVERIFY(!lastMessageRequest().has_value());
        QVERIFY(s.host.restarts.empty());
        QCOMPARE(profile.bytes(), before);
    }

    void swatchChoiceReachesOnlyItsEntry() {
        Profile profile;
        Session s(profile);
        const OptionsDialog::ColorTable before = s.dialog.dialogColors();
        // First a cancelled chooser, which must leave the whole table as it was, then a confirmed
        // one on the same swatch.
        setNextChosenColor(std::nullopt);
        s.click(id::kFirstSwatch + 5);
        QCOMPARE(s.dialog.dialogColors(), before);
        setNextChosenColor(0x00FF00);
        s.click(id::kFirstSwatch + 5);
        // Comparing all twelve entries also catches a button that is tied to a neighbour's entry.
        OptionsDialog::ColorTable expected = before;
        expected[5] = 0x00FF00;
        QCOMPARE(s.dialog.dialogColors(), expected);
        const QImage swatch = s.dialog.control(id::kFirstSwatch + 5)->grab().toImage();
        int green = 0;
        for (int y = 0; y < swatch.height(); ++y)
            for (int x = 0; x < swatch.width(); ++x)
                green += swatch.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
        // The edge and the text take up some of the pixels, so a third is enough to show that
        // green is the fill.
        QVERIFY(green > swatch.width() * swatch.height() / 3);
        s.click(id::kOk);
        QCOMPARE(profile.store().readColor("BColor20", 7), 0x00FF00);
        // BColor10 is the swatch just above BColor20 in the same column and must keep its white.
        QCOMPARE(profile.store().readColor("BColor10", 7), 0xFFFFFF);
    }

    void noColourOpensTheChooserOnWhite() {
        Profile profile;
        // A stored -1 has to come through as no colour and must not be turned into white or black
        // on reading.
        profile.set("BColor01", "-1");
        Session s(profile);
        QCOMPARE(s.dialog.dialogColors()[9], -1);
        setNextChosenColor(std::nullopt);
        s.click(id::kFirstSwatch + 9);
        QCOMPARE(*lastChooserInitialColor(), 0xFFFFFF);
        QCOMPARE(s.dialog.dialogColors()[9], -1);
    }

    void signedEditsKeepANumber_data() {
        QTest::addColumn<int>("controlId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A leading zero goes as soon as a digit follows, and a zero right after a minus goes at
        // once: "-05" passes through "-" to "-5". A minus counts at the start only, a plus is kept
        // there, and the limit of five characters includes the sign, so "-12345" ends as "-1234".
        const std::pair<const char*, const char*> cases[] = {
            {"007", "7"}, {"-0", "-"},   {"-05", "-5"}, {"1-2", "12"},
            {"10", "10"}, {"+3a", "+3"}, {"0", "0"},    {"-12345", "-1234"},
        };
        // All four position edits must follow the same rules, which gives 4 x 8 = 32 rows.
        for (int controlId : {id::kXEdit, id::kYEdit, id::kCompactXEdit, id::kCompactYEdit})
            for (const auto& [typed, shown] : cases)
                QTest::addRow("%d %s", controlId, typed) << controlId << typed << shown;
    }
    void signedEditsKeepANumber() {
        QFETCH(int, controlId);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Profile profile;
        Session s(profile);
        QLineEdit* edit = s.edit(controlId);
        retype(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Cleaning replaces the text, which could move the cursor. It has to stay at the end, or
        // the next typed character would land in the wrong place.
        QCOMPARE(edit->cursorPosition(), static_cast<int>(shown.size()));
    }

    // A character dropped in the middle leaves the cursor where it was.
    void signedEditKeepsTheCursor() {
        Profile profile;
        Session s(profile);
        QLineEdit* edit = s.edit(id::kXEdit);
        retype(edit, u"123"_s);
        edit->setCursorPosition(1);
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(edit->text(), QStringLiteral("123"));
        // The x is typed at position 1, which moves the cursor to 2 before the x is dropped, and
        // there it stays.
        QCOMPARE(edit->cursorPosition(), 2);
        edit->setCursorPosition(0);
        // The zero makes "0123", which is cleaned back to "123". The cursor stays behind the place
        // where the zero was typed.
        QTest::keyClick(edit, Qt::Key_0);
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(edit->cursorPosition(), 1);
    }

    void cleaningRules() {
        QCOMPARE(cleanSignedText(u"0012"_s), QStringLiteral("12"));
        QCOMPARE(cleanSignedText(u"100"_s), QStringLiteral("100"));
        QCOMPARE(cleanSignedText(u"-"_s), QStringLiteral("-"));
        // Only one minus survives at the front, and one behind a digit is removed.
        QCOMPARE(cleanSignedText(u"--5"_s), QStringLiteral("-5"));
        QCOMPARE(cleanSignedText(u"5-"_s), QStringLiteral("5"));
        QCOMPARE(cleanSignedText(u"０1"_s), QStringLiteral("1"));
        // An edit that is empty or holds just a minus must still give a number, since the user can
        // click OK in that state.
        QCOMPARE(dialogInteger(u""_s, true), 0);
        QCOMPARE(dialogInteger(u"-"_s, true), 0);
        QCOMPARE(dialogInteger(u"-42"_s, true), -42);
        // With false as the second argument a negative number is not accepted and counts as 0, not
        // as 42.
        QCOMPARE(dialogInteger(u"-42"_s, false), 0);
        QCOMPARE(dialogInteger(u"  77"_s, false), 77);
        // A number too large for 32 bits gives 0 and is not cut to the largest value.
        QCOMPARE(dialogInteger(u"99999999999"_s, true), 0);
    }

    void takesTheMainWindowsPosition() {
        Profile profile;
        Session s(profile);
        // Moved after the dialog has opened, so the button must ask for the position at the moment
        // of the click. The negative x shows that a window partly off the screen is taken as it
        // is.
        s.host.frame.moveTo(-20, 35);
        s.click(id::kTakePosition);
        QCOMPARE(s.edit(id::kXEdit)->text(), QStringLiteral("-20"));
        QCOMPARE(s.edit(id::kYEdit)->text(), QStringLiteral("35"));
        s.click(id::kOk);
        QCOMPARE(profile.get("X"), "-20");
        QCOMPARE(profile.get("Y"), "35");
    }

    // The caption names the corner that the next click will fill in. A click therefore writes that
    // corner's coordinates and then changes the caption to the other one.
    void cornerButtonAlternates() {
        Profile profile;
        Session s(profile);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QAbstractButton* corner = s.button(id::kCornerButton);
        s.click(id::kCornerButton);
        QCOMPARE(corner->text(), QStringLiteral("左上座標"));
        // On a work area of 1920 x 1080 that starts at 0, 0 the bottom right corner gives 1920 -
        // 82 = 1838 and 1080 - 3 x 22 = 1014.
        QCOMPARE(s.edit(id::kCompactXEdit)->text(), QString::number(work.x() + work.width() - 82));
        QCOMPARE(s.edit(id::kCompactYEdit)->text(),
                 QString::number(work.y() + work.height() - 3 * 22));
        s.click(id::kCornerButton);
        QCOMPARE(corner->text(), QStringLiteral("右下座標"));
        QCOMPARE(s.edit(id::kCompactXEdit)->text(), QString::number(work.x()));
        QCOMPARE(s.edit(id::kCompactYEdit)->text(), QString::number(work.y()));
        // A third click returns to the bottom right values, which differ from the defaults, so the
        // stored keys show that OK took them from the edits.
        s.click(id::kCornerButton);
        QCOMPARE(corner->text(), QStringLiteral("左上座標"));
        s.click(id::kOk);
        QCOMPARE(profile.get("MPosX"), std::to_string(work.x() + work.width() - 82));
        QCOMPARE(profile.get("MPosY"), std::to_string(work.y() + work.height() - 66));
    }

    // The arrows step within their range; typing is bounded only by the
    // text limit, and the store bounds what was typed.
    void upDownRangesAndTextLimits_data() {
        QTest::addColumn<int>("editId");
        QTest::addColumn<int>("upDownId");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("limit");
        // The limit counts characters including the sign, so five are just enough for -9999.
        QTest::newRow("X") << id::kXEdit << id::kXUpDown << -9999 << 9999 << 5;
        QTest::newRow("Y") << id::kYEdit << id::kYUpDown << -9999 << 9999 << 5;
        QTest::newRow("active") << id::kActiveAlphaEdit << id::kActiveAlphaUpDown << 0 << 255 << 3;
        QTest::newRow("inactive") << id::kInactiveAlphaEdit << id::kInactiveAlphaUpDown << 0 << 255
                                  << 3;
        QTest::newRow("font") << id::kFontSizeEdit << id::kFontSizeUpDown << 9 << 99 << 2;
        QTest::newRow("MPosX") << id::kCompactXEdit << id::kCompactXUpDown << -9999 << 9999 << 5;
        QTest::newRow("MPosY") << id::kCompactYEdit << id::kCompactYUpDown << -9999 << 9999 << 5;
        QTest::newRow("tick") << id::kTickEdit << id::kTickUpDown << 100 << 60000 << 5;
    }
    void upDownRangesAndTextLimits() {
        QFETCH(int, editId);
        QFETCH(int, upDownId);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, limit);
        Profile profile;
        Session s(profile);
        QLineEdit* edit = s.edit(editId);
        auto* arrows = s.dialog.control<UpDown>(upDownId);
        // The arrows write into their buddy, so a wrong pairing would step some other edit.
        QCOMPARE(arrows->buddy(), edit);
        QCOMPARE(arrows->minimum(), minimum);
        QCOMPARE(arrows->maximum(), maximum);

        // Starting one below the maximum, the first click reaches it and the second must stay
        // there without wrapping to the minimum.
        retype(edit, QString::number(maximum - 1));
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString::number(maximum));
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString::number(maximum));
        retype(edit, QString::number(minimum + 1));
        // The Down key in the edit steps the value just as the lower arrow does.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QString::number(minimum));
        QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString::number(minimum));

        retype(edit, u"9999999"_s);
        // The text is cut by length alone. The tick edit keeps 99999 although its arrows stop at
        // 60000.
        QCOMPARE(edit->text(), QString(limit, QLatin1Char('9')));
        // The letter is refused in each of these edits, while a 4 is accepted even where it lies
        // below the minimum, as for the font size.
        retype(edit, u"4x"_s);
        QCOMPARE(edit->text(), QStringLiteral("4"));
    }

    // A stored tick longer than the text limit is shown and kept in full.
    void longStoredTickIsKept() {
        Profile profile;
        profile.set("Int", "600000");
        Session s(profile);
        // QLineEdit's own maximum length would also cut text set by the program, and 600000 would
        // become 60000. The limit must therefore apply to typing and not to filling in.
        QCOMPARE(s.edit(id::kTickEdit)->text(), QStringLiteral("600000"));
        s.click(id::kOk);
        QCOMPARE(profile.get("Int"), "600000");
        QCOMPARE(s.host.restarts, std::vector<int>{600000});
    }

    void wordEditsTakeTenCharacters() {
        Profile profile;
        Session s(profile);
        // Twelve characters are typed and the first ten are kept.
        retype(s.edit(id::kSecondWordEdit), u"びょうびょうびょうびょう"_s);
        QCOMPARE(s.edit(id::kSecondWordEdit)->text(), QStringLiteral("びょうびょうびょうび"));
        s.click(id::kOk);
        QCOMPARE(profile.get("RSec"), "びょうびょうびょうび");
    }

    // Characters, not UTF-16 units: ten characters outside the BMP all fit.
    void wordEditsCountCharacters() {
        Profile profile;
        Session s(profile);
        const QString kanji = QStringLiteral("𠮷");
        // Each of these characters takes two UTF-16 units, so a limit of ten units would stop
        // after five of them. Eleven are typed to show that the limit still works.
        retype(s.edit(id::kHourWordEdit), kanji.repeated(11));
        QCOMPARE(s.edit(id::kHourWordEdit)->text(), kanji.repeated(10));
    }

    // The switch is the autostart entry's presence: OK writes or removes the
    // entry, Cancel leaves it, and the profile keeps nothing of it.
    void loginStartWritesAndRemovesTheAutostartEntry() {
        const QString entry = configHome_.path() +
                              QStringLiteral("/autostart/io.github.tallyclock.Tallyclock.desktop");
        // A profile saved by OK without touching the login switch. Its bytes are the measure for
        // showing that the switch leaves no trace in the other profile.
        Profile plain;
        {
            Session s(plain);
            s.click(id::kOk);
        }
        Profile profile;
        {
            Session s(profile);
            QVERIFY(!s.button(id::kLoginStartCheck)->isChecked());
            s.click(id::kLoginStartCheck);
            s.click(id::kCancel);
        }
        // Checked before the entry is first written, so that a file found later must come from OK
        // and not from the cancelled dialog.
        QVERIFY(!QFileInfo::exists(entry));
        {
            Session s(profile);
            s.click(id::kLoginStartCheck);
            s.click(id::kOk);
        }
        QFile written(entry);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        const auto exec = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("Exec="));
        });
        QVERIFY(exec != lines.end());
        // mid(5) drops "Exec=". What is left must be the path of a program that exists and can be
        // run, or the entry would start nothing at login.
        QVERIFY2(QFileInfo(exec->mid(5)).isExecutable(), qPrintable(*exec));
        QCOMPARE(profile.bytes(), plain.bytes());
        {
            Session s(profile);
            // The profile holds nothing about the switch, so a new dialog can show it checked only
            // by looking for the entry.
            QVERIFY(s.button(id::kLoginStartCheck)->isChecked());
            s.click(id::kLoginStartCheck);
            s.click(id::kOk);
        }
        QVERIFY(!QFileInfo::exists(entry));
        QCOMPARE(profile.bytes(), plain.bytes());
        QVERIFY(!lastMessageRequest().has_value());
    }

    // An entry that cannot be written is told, and the other options are
    // stored all the same.
    void loginStartThatCannotBeWrittenIsTold() {
        const QString folder = configHome_.path() + QStringLiteral("/autostart");
        // An earlier test may have left the real folder behind, and the file below needs its name.
        QDir(folder).removeRecursively();
        // A plain file in place of the folder makes writing fail. Unlike removed permissions, this
        // also works when the tests run as root.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Profile profile;
        {
            Session s(profile);
            s.click(id::kLoginStartCheck);
            s.click(id::kTopmostCheck);
            setNextMessageAnswer(MessageResult::Ok);
            s.click(id::kOk);
        }
        // Removed before the remaining checks, so that a failure there does not leave the blocker
        // in the way of later tests.
        QVERIFY(QFile::remove(folder));
        QVERIFY(lastMessageRequest().has_value());
        QVERIFY2(lastMessageRequest()->text.contains(folder),
                 qPrintable(lastMessageRequest()->text));
        QCOMPARE(profile.get("Top"), "0");
    }

    void runIsModalAndReturnsZero() {
        Profile profile;
        AppOptions options(profile.store());
        RecordingHost host;
        // Queued before the dialog starts, because runOptionsDialog does not return until the
        // dialog closes. The timer fires inside the dialog's own event loop and clicks OK from
        // there.
        QTimer::singleShot(0, [] {
            // Finding the dialog as the active modal widget is the proof that it runs modally.
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QTest::mouseClick(dialog->control<QAbstractButton>(id::kOk), Qt::LeftButton);
        });
        QCOMPARE(runOptionsDialog(nullptr, profile.store(), options, host), 0);
        QCOMPARE(profile.get("Int"), "200");
    }

  private:
    // Kept as a member because XDG_CONFIG_HOME names this folder for the whole run, and
    // QTemporaryDir deletes it when destroyed.
    QTemporaryDir configHome_;
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
