// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "remote/CommandLine.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;

// Checks how argument lists turn into a CommandLine, without a running instance, a bus or a
// window. For accepted lists, the parsed verbs and flags are flattened to one short text and
// compared with the expected text, along with the answer to whether the program may start. For
// refused lists the exact error message is compared. A last test looks for the options in the
// usage text.
Q_DECLARE_METATYPE(tallyclock::CommandLine)

namespace {

// The verbs as one short text: "start1 select2=Tea status json".
QString summary(const CommandLine& line) {
    QStringList words;
    for (const RemoteVerb& verb : line.verbs) {
        // The spec of the verb's kind decides which parts follow the word: "show" stands alone,
        // "start" gets a row, "select" gets a row and a name.
        const VerbSpec& info = verbSpec(verb.kind);
        QString word = QLatin1String(info.option);
        // Row 0 is the parsed form of "all", so "--stop ALL" reads "stopall".
        if (info.takesRow)
            word += verb.row == 0 ? QStringLiteral("all") : QString::number(verb.row);
        if (info.takesName)
            word += QLatin1Char('=') + verb.name;
        words << word;
    }
    // The flags follow the verbs in this fixed order, wherever they stood among the arguments.
    // Detach and the profile get no word, so they can't be seen in the text.
    if (line.status)
        words << QStringLiteral("status");
    if (line.json)
        words << QStringLiteral("json");
    if (line.help)
        words << QStringLiteral("help");
    if (line.version)
        words << QStringLiteral("version");
    // With no verbs and no flags this is empty, which compares equal to the QString() that some
    // rows expect.
    return words.join(QLatin1Char(' '));
}

}  // namespace

// Qt Test calls each _data slot first, then runs the test of the same name once per row, so a new
// case needs only a new row.
class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void parses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("verbs");
        QTest::addColumn<bool>("mayStart");
        QTest::newRow("plain start") << QStringList{} << QString() << true;
        // The row may follow as its own argument or after "=": both "--select 1" and "--select=2"
        // take the next argument as the name, spaces included.
        QTest::newRow("verbs keep their order, select takes a name")
            << QStringList{u"--select"_s, u"1"_s,          u"お茶"_s, u"--start"_s,
                           u"1"_s,        u"--select=2"_s, u"紅 茶"_s}
            << QStringLiteral("select1=お茶 start1 select2=紅 茶") << true;
        QTest::newRow("all rows, any case")
            << QStringList{u"--stop"_s, u"ALL"_s, u"--pause"_s, u"all"_s}
            << QStringLiteral("stopall pauseall") << true;
        QTest::newRow("window verbs")
            << QStringList{u"--show"_s, u"--compact"_s} << QStringLiteral("show compact") << true;
        // The start verb stays in the list; it is the status request that turns mayStart to false.
        QTest::newRow("status never starts the program")
            << QStringList{u"--start"_s, u"3"_s, u"--status"_s, u"--json"_s}
            << QStringLiteral("start3 status json") << false;
        QTest::newRow("quit never starts the program")
            << QStringList{u"--quit"_s} << QStringLiteral("quit") << false;
        QTest::newRow("a name after --") << QStringList{u"--select"_s, u"1"_s, u"--"_s, u"-x"_s}
                                         << QStringLiteral("select1=-x") << true;
        // "-x" is taken as a name here, while "--start" in the same place is refused below.
        QTest::newRow("the list's own --- and a name with a dash need no --")
            << QStringList{u"--select"_s, u"1"_s,       u"---"_s, u"--select=all"_s,
                           u"-x"_s,       u"--start"_s, u"1"_s}
            << QStringLiteral("select1=--- selectall=-x start1") << true;
        QTest::newRow("detach, a profile, the sound")
            << QStringList{u"--detach"_s, u"--profile"_s, u"/tmp/p.ini"_s, u"--stop-sound"_s}
            << QStringLiteral("stop-sound") << false;
        QTest::newRow("help wins over the rest")
            << QStringList{u"--start"_s, u"1"_s, u"-h"_s} << QStringLiteral("start1 help") << true;
        QTest::newRow("version") << QStringList{u"--version"_s} << QStringLiteral("version")
                                 << true;
        // The option and its value are both consumed, so the result equals a plain start.
        QTest::newRow("a session manager's restart")
            << QStringList{u"-session"_s, u"10abc_1"_s} << QString() << true;
        QTest::newRow("a platform the user chose")
            << QStringList{u"-platform"_s, u"wayland"_s, u"--show"_s} << QStringLiteral("show")
            << true;
    }
    void parses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, verbs);
        QFETCH(bool, mayStart);
        // The parser expects the program's name first, as in argv.
        arguments.prepend(QStringLiteral("tallyclock"));
        const CommandLine line = parseCommandLine(arguments);
        // Checked first, so a row that is wrongly refused shows its message instead of a puzzling
        // difference in verbs.
        QCOMPARE(line.error, QString());
        QCOMPARE(summary(line), verbs);
        QCOMPARE(line.mayStartProgram(), mayStart);
    }

    void refuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{u"--bogus"_s} << QStringLiteral("知らないオプションです: --bogus");
        QTest::newRow("Qt's other options are not ours")
            << QStringList{u"-style"_s, u"fusion"_s}
            << QStringLiteral("知らないオプションです: -style");
        QTest::newRow("row out of range")
            << QStringList{u"--start"_s, u"4"_s}
            << QStringLiteral("行は 1, 2, 3 または all です: --start 4");
        // Since 0 stands for all rows inside a verb, a typed 0 that got through would stop every
        // row.
        QTest::newRow("row zero is not a row")
            << QStringList{u"--stop"_s, u"0"_s}
            << QStringLiteral("行は 1, 2, 3 または all です: --stop 0");
        QTest::newRow("row missing at the end")
            << QStringList{u"--pause"_s}
            << QStringLiteral("--pause には行 (1, 2, 3 または all) が要ります");
        QTest::newRow("select without a name")
            << QStringList{u"--select"_s, u"2"_s}
            << QStringLiteral("--select には行と設定名が要ります");
        QTest::newRow("an option is no name")
            << QStringList{u"--select"_s, u"2"_s, u"--start"_s, u"2"_s}
            << QStringLiteral("--select には行と設定名が要ります");
        QTest::newRow("profile without a file")
            << QStringList{u"--profile"_s} << QStringLiteral("--profile には値が要ります");
        QTest::newRow("stray word")
            << QStringList{u"--start"_s, u"1"_s, u"Tea"_s} << QStringLiteral("余分な引数です: Tea");
        QTest::newRow("json alone")
            << QStringList{u"--json"_s} << QStringLiteral("--json は --status と一緒に使います");
    }
    void refuses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.prepend(QStringLiteral("tallyclock"));
        QCOMPARE(parseCommandLine(arguments).error, message);
    }

    // Every option of the usage is one the parser accepts; Qt's own are not offered.
    void usageListsTheOptions() {
        const QString usage = usageText();
        // The placeholders are Japanese, hence the conversion from UTF-8 before the search.
        for (const char* option :
             {"--start <行>", "--stop <行>", "--pause <行>", "--select <行> <設定名>", "--show",
              "--compact", "--stop-sound", "--quit", "--status", "--json", "--detach",
              "--profile <ﾌｧｲﾙ>", "-h, --help", "-v, --version"})
            QVERIFY2(usage.contains(QString::fromUtf8(option)), option);
        QVERIFY(!usage.contains(QStringLiteral("session")));
    }
};

// No application object is created, so the parser and the usage text have to work without one.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
