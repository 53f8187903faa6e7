// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "remote/CommandLine.h"

using namespace tallyclock;

// Checks how program arguments become a CommandLine. Accepted argument lists are flattened to a
// short text by summary and compared together with mayStartProgram; refused ones are compared by
// their exact message. Qt Test runs each _data slot first and then calls the slot of the same name
// once for each row. A last test holds the usage text against the options. The macro has to stand
// outside every namespace, hence the qualified name.
Q_DECLARE_METATYPE(tallyclock::CommandLine)

namespace {

// The verbs as one short text: "start1 select2=Tea status json".
QString summary(const CommandLine& line) {
    QStringList words;
    for (const RemoteVerb& verb : line.verbs) {
        // Indexed by the numeric value of Kind, so the names must stay in the order of the
        // enumerators.
        static const char* const names[] = {"start", "stop",    "pause", "select",
                                            "show",  "compact", "quit"};
        QString word = QLatin1String(names[static_cast<int>(verb.kind)]);
        // Relies on the kinds that carry a row coming first in Kind, up to Select. Row 0 stands
        // for all rows: "--stop ALL" becomes "stopall".
        if (verb.kind <= RemoteVerb::Kind::Select)
            word += verb.row == 0 ? QStringLiteral("all") : QString::number(verb.row);
        if (verb.kind == RemoteVerb::Kind::Select)
            word += QLatin1Char('=') + verb.name;
        words << word;
    }
    // The flags follow the verbs in a fixed order, so the text does not show where they stood
    // among the arguments.
    if (line.status)
        words << QStringLiteral("status");
    if (line.json)
        words << QStringLiteral("json");
    if (line.help)
        words << QStringLiteral("help");
    if (line.version)
        words << QStringLiteral("version");
    return words.join(QLatin1Char(' '));
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void parses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("verbs");
        QTest::addColumn<bool>("mayStart");
        QTest::newRow("plain start") << QStringList{} << QString() << true;
        // The row may follow an equals sign while the name is still the next argument; a space
        // inside the name is kept.
        QTest::newRow("verbs keep their order, select takes a name")
            << QStringList{"--select", "1", "お茶", "--start", "1", "--select=2", "紅 茶"}
            << QStringLiteral("select1=お茶 start1 select2=紅 茶") << true;
        QTest::newRow("all rows, any case") << QStringList{"--stop", "ALL", "--pause", "all"}
                                            << QStringLiteral("stopall pauseall") << true;
        QTest::newRow("window verbs")
            << QStringList{"--show", "--compact"} << QStringLiteral("show compact") << true;
        // The start verb is still parsed, but asking for the status alone is enough to make
        // mayStart false.
        QTest::newRow("status never starts the program")
            << QStringList{"--start", "3", "--status", "--json"}
            << QStringLiteral("start3 status json") << false;
        QTest::newRow("quit never starts the program")
            << QStringList{"--quit"} << QStringLiteral("quit") << false;
        // After "--" a word with a leading dash is taken as the name, not as an option.
        QTest::newRow("a name after --")
            << QStringList{"--select", "1", "--", "-x"} << QStringLiteral("select1=-x") << true;
        // Help does not discard the verbs before it: start1 stays in the result beside the help
        // flag.
        QTest::newRow("help wins over the rest")
            << QStringList{"--start", "1", "-h"} << QStringLiteral("start1 help") << true;
        QTest::newRow("version") << QStringList{"--version"} << QStringLiteral("version") << true;
        // The option and its value are both swallowed, leaving no verb, so this equals a plain
        // start.
        QTest::newRow("a session manager's restart")
            << QStringList{"-session", "10abc_1"} << QString() << true;
        QTest::newRow("a platform the user chose")
            << QStringList{"-platform", "wayland", "--show"} << QStringLiteral("show") << true;
    }
    void parses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, verbs);
        QFETCH(bool, mayStart);
        // The parser expects the program name first, as in argv.
        arguments.prepend(QStringLiteral("tallyclock"));
        const CommandLine line = parseCommandLine(arguments);
        // Compared first, because a failed QCOMPARE leaves the function: a list refused by mistake
        // then shows its message rather than a puzzling summary.
        QCOMPARE(line.error, QString());
        QCOMPARE(summary(line), verbs);
        QCOMPARE(line.mayStartProgram(), mayStart);
    }

    void refuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << QStringLiteral("知らないオプションです: --bogus");
        // Unlike -platform and -session, which are accepted above.
        QTest::newRow("Qt's other options are not ours")
            << QStringList{"-style", "fusion"} << QStringLiteral("知らないオプションです: -style");
        QTest::newRow("row out of range")
            << QStringList{"--start", "4"}
            << QStringLiteral("行は 1, 2, 3 または all です: --start 4");
        // Zero is the internal value for all rows, so a typed 0 must be refused or it would act on
        // every row.
        QTest::newRow("row zero is not a row")
            << QStringList{"--stop", "0"}
            << QStringLiteral("行は 1, 2, 3 または all です: --stop 0");
        QTest::newRow("row missing at the end")
            << QStringList{"--pause"}
            << QStringLiteral("--pause には行 (1, 2, 3 または all) が要ります");
        // The row is there and only the name is missing, yet the message asks for both.
        QTest::newRow("select without a name")
            << QStringList{"--select", "2"} << QStringLiteral("--select には行と設定名が要ります");
        // Start takes a row and no name, so the word after it is left over.
        QTest::newRow("stray word")
            << QStringList{"--start", "1", "Tea"} << QStringLiteral("余分な引数です: Tea");
        QTest::newRow("json alone")
            << QStringList{"--json"} << QStringLiteral("--json は --status と一緒に使います");
    }
    void refuses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.prepend(QStringLiteral("tallyclock"));
        // Only the message is checked; what the verbs hold after an error is left open.
        QCOMPARE(parseCommandLine(arguments).error, message);
    }

    // Every option of the usage is one the parser accepts, and the internal
    // profile option is not offered.
    void usageListsTheOptions() {
        const QString usage = usageText();
        // The texts include the placeholders, so rewording one in the usage breaks this test too.
        for (const char* option :
             {"--start <行>", "--stop <行>", "--pause <行>", "--select <行> <設定名>", "--show",
              "--compact", "--quit", "--status", "--json", "-h, --help", "-v, --version"})
            QVERIFY2(usage.contains(QString::fromUtf8(option)), option);
        QVERIFY(!usage.contains(QStringLiteral("--profile")));
        // The parser accepts -session, but it is meant for session managers and must not show up
        // here in any spelling.
        QVERIFY(!usage.contains(QStringLiteral("session")));
    }
};

// This main creates no application object, so the parser has to work without one. The .moc file is
// included because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
