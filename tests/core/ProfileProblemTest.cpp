// SPDX-License-Identifier: GPL-3.0-or-later
// The running program tells the user when the profile cannot be read or
// written: one message box per session, over the main window.
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CoreTestSupport.h"
#include "core/Commands.h"
#include "core/TimerPanel.h"
#include "dialogkit/MessageBox.h"

using namespace tallyclock;
using tallyclock::test::Profile;
using tallyclock::test::Program;

namespace {

// The box that the event loop shows next, answered at once.
std::optional<MessageRequest> nextBox() {
    clearLastMessageRequest();
    setNextMessageAnswer(MessageResult::Ok);
    QTest::qWait(20);
    setNextMessageAnswer(MessageResult::None);
    return lastMessageRequest();
}

}  // namespace

class ProfileProblemTest : public QObject {
    Q_OBJECT

  private slots:
    void failedWriteIsToldOnce() {
        Profile profile;
        profile.set("Int", "300");
        Program program(profile);
        QVERIFY(program.initialised);
        nextBox();
        // The lock beside the profile cannot be taken.
        std::filesystem::remove(profile.path() + ".lock");
        std::filesystem::create_directory(profile.path() + ".lock");
        program.app->store().writeInt("Top", 1);
        program.app->store().writeInt("Top", 0);
        std::optional<MessageRequest> box = nextBox();
        QVERIFY(box.has_value());
        QVERIFY2(box->text.startsWith(QString::fromUtf8("設定を保存できませんでした。 ") +
                                      QString::fromStdString(profile.path())),
                 qPrintable(box->text));
        QCOMPARE(box->kind, int(MessageKind::Exclamation));
        QVERIFY(box->hadOwner);
        program.app->store().writeInt("Top", 1);
        QVERIFY(!nextBox().has_value());
    }

    // The selections saved at the end cannot be written: the box comes before
    // the program ends, not on an event-loop turn that never comes, and it
    // ends by itself when nobody answers it.
    void failedSaveAtTheEndIsShownBeforeTheEnd() {
        Profile profile;
        profile.set("Save", "1");
        Program program(profile);
        QVERIFY(program.initialised);
        nextBox();
        std::filesystem::remove(profile.path() + ".lock");
        std::filesystem::create_directory(profile.path() + ".lock");
        clearLastMessageRequest();
        setNextMessageAnswer(MessageResult::Ok);
        program.frame().shutdown();
        setNextMessageAnswer(MessageResult::None);
        const std::optional<MessageRequest> box = lastMessageRequest();
        QVERIFY(box.has_value());
        QVERIFY2(box->text.startsWith(QString::fromUtf8("設定を保存できませんでした。 ")),
                 qPrintable(box->text));

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(showMessage(nullptr, MessageKind::Exclamation, QStringLiteral("unanswered"), 100),
                 MessageResult::Ok);
        QVERIFY(clock.elapsed() < 5000);
    }

    // A command alarm longer than a stored value holds, from a profile written
    // elsewhere: cut, it would touch another file than the one written. It is
    // not run, and told once however often it comes.
    void cutCommandFromAnotherProfileIsNotRunAndToldOnce() {
        Profile profile;
        profile.addSetting("Long", Elapsed, 0, 0);
        const std::string command = "touch /tmp/long_" + std::string(400, 'x');
        profile.set("Alarm0", "000001C0000" + command, "Long");
        profile.set("Alarm1", "000002C0000" + command, "Long");
        profile.set("Alarm2", "000003C0000touch /tmp/short", "Long");
        Program program(profile);
        QVERIFY(program.initialised);
        nextBox();
        program.frame().panel()->combo(0)->setCurrentText(QStringLiteral("Long"));
        program.frame().dispatchCommand(CommandId::RowButton, 0);
        std::optional<MessageRequest> told;
        int boxes = 0;
        for (int i = 0; i < 20; ++i) {
            program.clock.advanceMillis(200);
            program.frame().tick();
            if (std::optional<MessageRequest> box = nextBox()) {
                told = box;
                ++boxes;
            }
        }
        QCOMPARE(program.commands, std::vector<std::string>{"touch /tmp/short"});
        QCOMPARE(boxes, 1);
        QVERIFY2(
            told->text.startsWith(QString::fromUtf8("288文字を超えて切れたｺﾏﾝﾄﾞは実行しません")),
            qPrintable(told->text));
    }

    void folderInThePlaceOfTheProfileIsToldAtStartUp() {
        Profile profile;
        std::filesystem::create_directory(profile.path());
        Program program(profile);
        QVERIFY(program.initialised);
        std::optional<MessageRequest> box = nextBox();
        QVERIFY(box.has_value());
        QVERIFY2(box->text.startsWith(QString::fromUtf8("設定を読み込めませんでした。 ")),
                 qPrintable(box->text));
        QVERIFY(std::filesystem::is_directory(profile.path()));
    }

    // A UTF-8 profile with one stray byte keeps every Japanese name through
    // start, the saving of the selections and shutdown.
    void strayByteProfileKeepsItsNames() {
        Profile profile;
        {
            std::ofstream out(profile.path(), std::ios::binary | std::ios::trunc);
            out << "[Default]\nSave=1\nName0=お茶\nName1=休憩\n\n[Bad]\nBad=caf\xe9\n\n"
                   "[お茶]\nType=2\nTime=180\n\n[休憩]\nType=1\n";
        }
        {
            Program program(profile);
            QVERIFY(program.initialised);
            QCOMPARE(program.frame().panel()->combo(0)->itemText(1), QString::fromUtf8("お茶"));
            program.frame().panel()->combo(1)->setCurrentIndex(2);
            program.frame().shutdown();
        }
        std::ifstream in(profile.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        QVERIFY2(bytes.find("Name0=お茶\nName1=休憩\n") != std::string::npos, bytes.c_str());
        QVERIFY(bytes.find("\n[Bad]\nBad=caf\xe9\n") != std::string::npos);
        // The selections were saved, so the file was rewritten.
        QVERIFY(bytes.find("Select1=休憩\n") != std::string::npos);
        SettingsStore reread(profile.path());
        QCOMPARE(QString::fromStdString(reread.readText("Name0", "", 64)),
                 QString::fromUtf8("お茶"));
        QCOMPARE(QString::fromStdString(reread.readText("Name1", "", 64)),
                 QString::fromUtf8("休憩"));
        QCOMPARE(reread.readText("Bad", "", 64, "Bad"), std::string("caf\xe9"));
        QCOMPARE(reread.readInt("Time", "0", 0, 86399, "お茶"), 180);
    }
};

QTEST_MAIN(ProfileProblemTest)
#include "ProfileProblemTest.moc"
