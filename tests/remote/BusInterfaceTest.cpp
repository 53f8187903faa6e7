// SPDX-License-Identifier: GPL-3.0-or-later
// The session-bus service's own interface, called and introspected on a
// private session bus: its methods and signals, what introspection shows, and
// the desktop application actions.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSettings>
#include <QTest>
#include <QXmlStreamReader>

#include "AppIdentity.h"
#include "remote/RowStatus.h"
#include "remote/Verbs.h"
#include "support/PrivateBus.h"
#include "support/RunningInstance.h"

using namespace Qt::StringLiterals;

using namespace tallyclock;
using tallyclock::test::addSettings;
using tallyclock::test::callInstance;
using tallyclock::test::Instance;
using tallyclock::test::Profile;
using tallyclock::test::Program;
using tallyclock::test::Run;
using tallyclock::test::run;

namespace {

// The in-process instance's calls from the bus, through the event loop.
QDBusMessage callOn(const QString& service, const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    // Builds the call by hand instead of through a proxy object, so a test can name any interface,
    // whether the program's own, a standard one or one that does not exist, and see the raw reply
    // or error.
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QString::fromLatin1(remote::kObjectPath), interface, method);
    message.setArguments(arguments);
    // BlockWithGui keeps the event loop turning during the wait, which an instance living in this
    // process needs in order to answer. After 5 s without an answer the result is an error
    // message, so callers that compare type() with ReplyMessage fail instead of hanging.
    return QDBusConnection::sessionBus().call(message, QDBus::BlockWithGui, 5000);
}

// Records the instance's signals as they arrive over the bus.
class SignalRecorder : public QObject {
    Q_OBJECT
  public:
    // One line of text for each signal, in order of arrival, so a test can check number, order and
    // content in one comparison. Row 2 with Egg running before its end becomes "2 Egg running -".
    QStringList rowChanges;
    QStringList alarms;

  public slots:
    // Name, state and flag go into one arg() call, which fills the places in a single pass. A
    // percent sign followed by a digit inside a name is therefore not taken for another place.
    void rowChanged(int row, const QString& name, const QString& state, bool overtime) {
        rowChanges << QStringLiteral("%1 %2 %3 %4")
                          .arg(row)
                          .arg(name, state, overtime ? u"overtime"_s : u"-"_s);
    }
    void alarmFired(int row, const QString& kind, const QString& text) {
        alarms << QStringLiteral("%1 %2 %3").arg(row).arg(kind, text);
    }
};

}  // namespace

// Each test slot makes its own Profile and Instance as locals, the profile first because the
// instance is built on it and must be destroyed before it. Only the bus is shared between the
// slots.
class BusInterfaceTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this before the other slots and skips them all when it fails, so a bus that did
    // not start gives one clear message instead of a timeout for each call.
    void initTestCase() { QVERIFY2(bus_.ok(), "dbus-daemon did not start"); }

    // Status() and the signals on the bus; a tick alone sends no RowChanged.
    void busInterface() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        // Declared after the instance and so destroyed before it. Qt drops a receiver's
        // connections with the receiver, so signals sent while the instance shuts down cannot
        // reach a dead object.
        SignalRecorder recorder;
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString path = QString::fromLatin1(remote::kObjectPath);
        const QString interface = QString::fromLatin1(remote::kInterface);
        // Connected before the first command, or the earliest signals would be lost. The slot is
        // given as text that the compiler does not check, so a wrong parameter list shows only at
        // run time, as a false result.
        QVERIFY(bus.connect(instance.name, path, interface, QStringLiteral("RowChanged"), &recorder,
                            SLOT(rowChanged(int, QString, QString, bool))));
        QVERIFY(bus.connect(instance.name, path, interface, QStringLiteral("AlarmFired"), &recorder,
                            SLOT(alarmFired(int, QString, QString))));

        QCOMPARE(
            callInstance(instance, QStringLiteral("Select"), {2, QStringLiteral("Egg")}).type(),
            QDBusMessage::ReplyMessage);
        QCOMPARE(callInstance(instance, QStringLiteral("Start"), {2}).type(),
                 QDBusMessage::ReplyMessage);
        // Signals arrive through the event loop, not with the replies, so the test waits for them.
        // Two are due: Select reports the new name while the row is stopped, Start the change to
        // running.
        QVERIFY(QTest::qWaitFor([&] { return recorder.rowChanges.size() == 2; }, 2000));
        QCOMPARE(recorder.rowChanges, (QStringList{u"2 Egg stopped -"_s, u"2 Egg running -"_s}));

        // Ten ticks within the first second change the text only.
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 90 ms make 900 ms. This offset stays for the rest of the test, so each
            // later one-second tick falls at 1.9, 2.9, 3.9 and 4.9 s after the start.
            instance.program.clock.advanceMillis(90);
            instance.frame().tick();
        }
        instance.tick(1);  // 2 s left
        instance.tick(1);  // 1 s left: the command alarm
        // At 3.9 s the three-second timer is already 0.9 s past its end, yet the row still counts
        // as 0 s and not as overtime. The text rounds up: 1.1 s left reads 2, 0.1 s reads 1, and
        // -0.9 s reads 0.
        instance.tick(1);  // 0 s: the voice alarm
        QVERIFY(QTest::qWaitFor([&] { return recorder.alarms.size() == 2; }, 2000));
        QCOMPARE(recorder.alarms,
                 (QStringList{u"2 command touch egg"_s, u"2 voice 残り 0秒です"_s}));
        // A missing signal cannot be waited for, so this gives an unwanted RowChanged time to
        // arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(recorder.rowChanges.size(), 2);

        // Now 4.9 s after the start. The state is still running and only the overtime flag turns,
        // which is enough for a third RowChanged.
        instance.tick(1);  // past the end
        QVERIFY(QTest::qWaitFor([&] { return recorder.rowChanges.size() == 3; }, 2000));
        QCOMPARE(recorder.rowChanges.last(), QStringLiteral("2 Egg running overtime"));

        // Status() keeps the five fields that scripts read; DetailedStatus()
        // adds the two numbers.
        const QDBusMessage summary = callInstance(instance, QStringLiteral("Status"));
        QCOMPARE(summary.type(), QDBusMessage::ReplyMessage);
        // Checked before the reply is unpacked, because the extraction below relies on this
        // layout: an array of structures with an integer, three strings and a boolean.
        QCOMPARE(summary.signature(), QStringLiteral("a(isssb)"));
        remote::RowSummaryList brief;
        // QtDBus hands over an array of structures still packed in a QDBusArgument; the >>
        // operator unpacks it into the list type.
        summary.arguments().constFirst().value<QDBusArgument>() >> brief;
        QCOMPARE(brief.size(), 3);
        // Rows count from 1 on the bus but from 0 in the list, so brief[1] is row 2. The two
        // numbers are left out here and take their defaults.
        QCOMPARE(brief[1].row, (remote::RowStatus{2, u"Egg"_s, u"running"_s,
                                                  QStringLiteral("-00：00：01 "), true}));

        const QDBusMessage status = callInstance(instance, QStringLiteral("DetailedStatus"));
        QCOMPARE(status.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(status.signature(), QStringLiteral("a(isssbxx)"));
        remote::RowStatusList rows;
        status.arguments().constFirst().value<QDBusArgument>() >> rows;
        QCOMPARE(rows.size(), 3);
        // The time left is exact here and not rounded as in the text: 3000 ms less the 4900 ms
        // that have passed gives -1900, while the text shows one second over.
        QCOMPARE(rows[1],
                 (remote::RowStatus{2, u"Egg"_s, u"running"_s, QStringLiteral("-00：00：01 "), true,
                                    -1900, 1'700'000'003'000}));
        // A row without a timer has an empty text, and its two numbers must equal the defaults of
        // RowStatus, since the comparison covers them too.
        QCOMPARE(rows[0], (remote::RowStatus{1, u"---"_s, u"stopped"_s, u""_s, false}));
    }

    // The interface as introspection shows it: every verb of the command
    // line with its named arguments in plain D-Bus types.
    void introspectionShowsTheInterface() {
        Profile profile;
        Instance instance(profile);
        const QDBusMessage reply =
            callOn(instance.name, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                   QStringLiteral("Introspect"));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QString xml = reply.arguments().value(0).toString();
        // interface.method -> "name:type:direction ..."
        QMap<QString, QStringList> methods;
        QXmlStreamReader reader(xml);
        QString interface;
        // Keeps the key of the latest method or signal, because an arg element does not name its
        // owner. Indexing the map with it creates the entry at once, so a method without arguments
        // is present with an empty list.
        QString method;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attribute = [&](const char* key) {
                return reader.attributes().value(QLatin1String(key)).toString();
            };
            // Signals get "signal " before their name, so one that shares a method's name keeps
            // its own entry. Annotations, wherever they stand inside an interface, are gathered
            // under that interface.
            if (reader.name() == QLatin1String("interface"))
                interface = attribute("name");
            else if (reader.name() == QLatin1String("method"))
                methods[method = interface + QLatin1Char('.') + attribute("name")];
            else if (reader.name() == QLatin1String("signal"))
                methods[method = interface + QStringLiteral(".signal ") + attribute("name")];
            else if (reader.name() == QLatin1String("annotation"))
                methods[interface + QStringLiteral(".annotations")] << attribute("name");
            else if (reader.name() == QLatin1String("arg") && !method.isEmpty())
                methods[method] << attribute("name") + QLatin1Char(':') + attribute("type") +
                                       QLatin1Char(':') + attribute("direction");
        }
        // The loop also ends on malformed or empty XML, which would leave the map short, so the
        // parser's error is checked before the map is used.
        QVERIFY(reader.error() == QXmlStreamReader::NoError);
        const QString ours = QString::fromLatin1(remote::kInterface) + QLatin1Char('.');
        for (const VerbSpec& info : kVerbs) {
            QStringList expected;
            if (info.takesRow)
                expected << QStringLiteral("row:i:in");
            if (info.takesName)
                expected << QStringLiteral("name:s:in");
            const QString key = ours + QLatin1String(info.method);
            // value() gives an empty list for an unknown key, just what a verb without arguments
            // expects. Without this check such a verb could be missing unnoticed.
            QVERIFY2(methods.contains(key), qPrintable(key));
            QCOMPARE(methods.value(key), expected);
        }
        // No Qt-internal type annotations: plain D-Bus types only.
        QCOMPARE(methods.value(ours + QStringLiteral("annotations")), QStringList());
        QCOMPARE(methods.value(ours + QStringLiteral("Status")),
                 QStringList{u"rows:a(isssb):out"_s});
        QCOMPARE(methods.value(ours + QStringLiteral("DetailedStatus")),
                 QStringList{u"rows:a(isssbxx):out"_s});
        QVERIFY(methods.contains(QStringLiteral("org.freedesktop.Application.ActivateAction")));
        QVERIFY(methods.contains(QStringLiteral("org.gtk.Actions.List")));
    }

    // org.freedesktop.Application's actions do what their names say, are
    // listed as org.gtk.Actions lists them, and Open is refused.
    void applicationActions() {
        Profile profile;
        addSettings(profile);
        Instance instance(profile);
        instance.panel().combo(0)->setCurrentIndex(1);  // Egg, pausable
        const QString application = QString::fromLatin1(remote::kApplicationInterface);
        const QString actions = QStringLiteral("org.gtk.Actions");
        // The parameter list is wrapped with fromValue so that it travels as one array argument,
        // empty when the action takes no parameter.
        const auto activate = [&](const QString& action, const QVariantList& parameter = {}) {
            return callOn(instance.name, application, QStringLiteral("ActivateAction"),
                          {action, QVariant::fromValue(parameter), QVariantMap()});
        };

        const QDBusMessage listed = callOn(instance.name, actions, QStringLiteral("List"));
        QCOMPARE(listed.signature(), QStringLiteral("as"));
        const QStringList names = listed.arguments().value(0).toStringList();
        for (const char* action :
             {"quit", "start-all", "stop-all", "pause-all", "stop-sound", "show"})
            QVERIFY2(names.contains(QLatin1String(action)), action);
        // The desktop entry offers the same actions by the same names.
        QSettings entry(QStringLiteral(TALLYCLOCK_DESKTOP_ENTRY), QSettings::IniFormat);
        const QStringList offered =
            entry.value(u"Desktop Entry/Actions"_s).toString().split(u';', Qt::SkipEmptyParts);
        // An entry that is missing or cannot be read gives an empty list, and the loop below would
        // then pass without checking anything.
        QVERIFY(!offered.isEmpty());
        for (const QString& action : offered)
            QVERIFY2(names.contains(action), qPrintable(action));
        QCOMPARE(activate(QStringLiteral("start-all")).type(), QDBusMessage::ReplyMessage);
        for (int row = 0; row < 3; ++row)
            QVERIFY(instance.program.row(row).isRunning());
        QCOMPARE(activate(QStringLiteral("pause-all")).type(), QDBusMessage::ReplyMessage);
        // Only the first row is checked, as it is the one set to a pausable timer above.
        QCOMPARE(instance.state(0), RowState::Paused);
        QCOMPARE(activate(QStringLiteral("stop-sound")).type(), QDBusMessage::ReplyMessage);
        // The window has to be hidden first, or the visibility check below would hold whatever
        // "show" did. This time the action goes through org.gtk.Actions, so both ways in are
        // exercised.
        instance.frame().dispatchCommand(215);  // into the tray
        QCOMPARE(
            callOn(instance.name, actions, QStringLiteral("Activate"),
                   {QStringLiteral("show"), QVariant::fromValue(QVariantList()), QVariantMap()})
                .type(),
            QDBusMessage::ReplyMessage);
        QVERIFY(instance.frame().isVisible());

        // An unknown action and a parameter for an action that takes none are refused with the
        // same error name, and neither is silently ignored.
        QCOMPARE(activate(QStringLiteral("nothing")).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(
            activate(QStringLiteral("show"), {QVariant::fromValue(QDBusVariant(1))}).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(callOn(instance.name, application, QStringLiteral("Open"),
                        {QStringList{u"file:///tmp/x"_s}, QVariantMap()})
                     .errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));

        // Comes last because it ends the instance that all the calls above need. The reply may
        // arrive before the shutdown is complete, hence the wait.
        QCOMPARE(activate(QStringLiteral("quit")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(QTest::qWaitFor([&] { return instance.frame().isShutDown(); }, 2000));
    }

  private:
    // A member of the test object, so it is there before the first slot runs and outlasts every
    // Instance.
    PrivateBus bus_;
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so their
// generated moc code has to be included after them.
QTEST_MAIN(BusInterfaceTest)
#include "BusInterfaceTest.moc"
