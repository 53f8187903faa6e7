// SPDX-License-Identifier: GPL-3.0-or-later
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "CoreTestSupport.h"
#include "FakeTrayShell.h"
#include "core/CommandIds.h"
#include "core/TimerPanel.h"
#include "engine/TimerRow.h"
#include "options/ColorSwatch.h"
#include "settings/TimerSetting.h"

using namespace tallyclock;
using tallyclock::test::choose;
using tallyclock::test::Profile;
using tallyclock::test::Program;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// What the update handler saw: the event, its object and the fake clock then.
struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    std::int64_t atMillis;
    QString value;
};
std::vector<SeenEvent> seen;
const FakeTimeSource* seenClock = nullptr;

void recordEvent(QAccessibleEvent* event) {
    QString value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    seen.push_back(
        {event->type(), event->object(), seenClock ? seenClock->monotonicMillis() : 0, value});
}

// A screen reader comes or goes, as the platform's bridge tells Qt.
void setReaderActive(bool active) {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(active);
}

std::vector<SeenEvent> eventsOn(QObject* object, QAccessible::Event type) {
    std::vector<SeenEvent> found;
    for (const SeenEvent& event : seen)
        if (event.object == object && event.type == type)
            found.push_back(event);
    return found;
}

QString accessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

bool interactive(QWidget* widget) {
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractItemView*>(widget);
}

// The interactive widgets of a window that show and have no accessible name.
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!interactive(widget) || !widget->isVisibleTo(window))
            continue;
        // The edit inside a list or a spin box and a view's header are read
        // through their owner.
        QWidget* owner = widget->parentWidget();
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner) ||
            qobject_cast<QHeaderView*>(widget))
            continue;
        if (accessibleText(widget, QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
}

// The program with a tray, which the compact window needs.
void withTray(Application::Config& config) {
    config.makeTray = [] { return std::make_unique<TrayIcon>(std::make_unique<FakeTrayShell>()); };
}

// The control a focused widget stands for: the edit of a list or a spin box
// is the list's or the box's; a radio button stands for its group (the first
// of its siblings), which Tab enters and the arrows move within.
QWidget* controlOf(QWidget* widget) {
    QWidget* owner = widget ? widget->parentWidget() : nullptr;
    if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner))
        return owner;
    if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->autoExclusive())
        return owner->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).front();
    return widget;
}

// Controls of a dialog that Tab must reach: every enabled one that takes the
// focus by Tab.
QSet<QWidget*> tabStops(QDialog& dialog) {
    QSet<QWidget*> stops;
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(&dialog))
            stops.insert(controlOf(widget));
    return stops;
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        seen.clear();
        QAccessible::installUpdateHandler(recordEvent);
        // Qt hands events on only while a reader is there.
        setReaderActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        setReaderActive(false);
        seenClock = nullptr;
    }

    // Main window, compact window and every dialog: no control a reader
    // would meet without a name.
    void everyControlHasAName_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("main window") << 0;
        QTest::newRow("compact window") << commandNumber(CommandId::CompactWindow);
        QTest::newRow("options") << commandNumber(CommandId::Options);
        QTest::newRow("editor") << commandNumber(CommandId::SettingsEditor);
        QTest::newRow("speech") << commandNumber(CommandId::Speech);
        QTest::newRow("about") << commandNumber(CommandId::About);
    }
    void everyControlHasAName() {
        QFETCH(int, command);
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile, 1'700'000'000, withTray);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Tea"));
        QStringList unnamed = {QStringLiteral("<window not reached>")};
        if (command == 0) {
            unnamed = unnamedControls(&frame);
        } else if (command == commandNumber(CommandId::CompactWindow)) {
            frame.dispatchCommand(command);
            QVERIFY(frame.compactWindow() != nullptr);
            unnamed = unnamedControls(frame.compactWindow());
        } else {
            QTimer::singleShot(0, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    unnamed = unnamedControls(dialog);
                    dialog->done(0);
                }
            });
            frame.dispatchCommand(command);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // Tab goes round every control of a dialog, so the keyboard alone
    // reaches each of them.
    void tabReachesEveryControl_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("options") << commandNumber(CommandId::Options);
        QTest::newRow("editor") << commandNumber(CommandId::SettingsEditor);
        QTest::newRow("speech") << commandNumber(CommandId::Speech);
    }
    void tabReachesEveryControl() {
        QFETCH(int, command);
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        QStringList missed = {QStringLiteral("<dialog not reached>")};
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog) ||
                !dialog->isAncestorOf(QApplication::focusWidget()))
                return;
            const QSet<QWidget*> stops = tabStops(*dialog);
            QSet<QWidget*> reached;
            for (qsizetype step = 0; step <= 2 * stops.size(); ++step) {
                reached.insert(controlOf(QApplication::focusWidget()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            missed.clear();
            for (QWidget* stop : stops)
                if (!reached.contains(stop))
                    missed << stop->objectName();
            dialog->done(0);
        });
        frame.dispatchCommand(command);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
    }

    // A display reads as the time it shows, with its row and setting; the
    // same widget in the compact window keeps both.
    void displaysReadTheirTimeRowAndSetting() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile, 1'700'000'000, withTray);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Tea"));
        QTest::mouseClick(frame.panel()->button(0), Qt::LeftButton);
        program.clock.advance(1);
        frame.tick();
        TimeDisplay* display = frame.panel()->display(0);
        QVERIFY(!display->text().trimmed().isEmpty());
        QCOMPARE(accessibleText(display, QAccessible::Name), display->text().trimmed());
        QCOMPARE(accessibleText(display, QAccessible::Value), display->text().trimmed());
        QCOMPARE(accessibleText(display, QAccessible::Description), u8("行1 Tea"));
        QCOMPARE(accessibleText(frame.panel()->button(0), QAccessible::Description), u8("行1 Tea"));
        QCOMPARE(accessibleText(frame.panel()->display(1), QAccessible::Description), u8("行2"));

        frame.dispatchCommand(CommandId::CompactWindow);
        QVERIFY(frame.compactWindow() != nullptr);
        QCOMPARE(display->window(), frame.compactWindow());
        QCOMPARE(accessibleText(display, QAccessible::Description), u8("行1 Tea"));
        QCOMPARE(accessibleText(display, QAccessible::Name), display->text().trimmed());
    }

    // A running display tells readers of its time at most once a second,
    // nothing while its window is hidden, and its latest time once shown.
    void valueChangesAtMostOncePerSecond() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile);
        seenClock = &program.clock;
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Tea"));
        QTest::mouseClick(frame.panel()->button(0), Qt::LeftButton);
        QVERIFY(program.row(0).isRunning());
        TimeDisplay* display = frame.panel()->display(0);
        seen.clear();
        // Steps of 0.7 s: the shown second changes 0.7 s after a change at
        // times, which must wait for the rest of the second.
        for (int step = 0; step < 20; ++step) {
            program.clock.advanceMillis(700);
            frame.tick();
        }
        const auto values = eventsOn(display, QAccessible::ValueChanged);
        const auto names = eventsOn(display, QAccessible::NameChanged);
        QVERIFY2(values.size() >= 9, qPrintable(QString::number(values.size())));
        QCOMPARE(names.size(), values.size());
        for (std::size_t i = 1; i < values.size(); ++i)
            QVERIFY2(values[i].atMillis - values[i - 1].atMillis >= 1000,
                     qPrintable(QString::number(values[i].atMillis - values[i - 1].atMillis)));
        // The last change waits for the tick after the rest of the second.
        program.clock.advanceMillis(1000);
        frame.tick();
        QCOMPARE(eventsOn(display, QAccessible::ValueChanged).back().value,
                 display->text().trimmed());

        frame.hide();
        seen.clear();
        for (int step = 0; step < 5; ++step) {
            program.clock.advance(1);
            frame.tick();
        }
        QVERIFY(eventsOn(display, QAccessible::ValueChanged).empty());
        QVERIFY(eventsOn(display, QAccessible::NameChanged).empty());
        showActive(frame);
        const auto shown = eventsOn(display, QAccessible::ValueChanged);
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown.front().value, display->text().trimmed());
    }

    // With no reader listening a running display keeps no timer of its own
    // (it would only wake the program); a reader that comes hears the next
    // new time at once.
    void noReaderNoWaiting() {
        Profile profile;
        profile.addSetting("Tea", Remaining, 0, 300);
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 0, QStringLiteral("Tea"));
        QTest::mouseClick(frame.panel()->button(0), Qt::LeftButton);
        TimeDisplay* display = frame.panel()->display(0);
        setReaderActive(false);
        auto waiting = [display] {
            for (const QTimer* timer : display->findChildren<QTimer*>())
                if (timer->isActive())
                    return true;
            return false;
        };
        // Changes 0.7 s apart: a listening reader would wait out the second.
        for (int step = 0; step < 6; ++step) {
            program.clock.advanceMillis(700);
            frame.tick();
            QVERIFY2(!waiting(), qPrintable(QString::number(step)));
        }
        setReaderActive(true);
        seen.clear();
        program.clock.advanceMillis(1000);
        frame.tick();
        const auto values = eventsOn(display, QAccessible::ValueChanged);
        QCOMPARE(values.size(), std::size_t{1});
        QCOMPARE(values.front().value, display->text().trimmed());
    }

    // A fired alarm is an alert on its row's display, for a reader that
    // listens, saying the setting, the time and what the alarm does.
    void firedAlarmIsAnAlertOnItsDisplay() {
        Profile profile;
        AlarmEntry alarm;
        alarm.time = 2;
        alarm.kind = 'C';
        alarm.text = "touch /tmp/x";
        AlarmEntry later = alarm;
        later.time = 4;
        profile.addSetting("Egg", Remaining, 0, 6, {later, alarm});
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        choose(frame, 1, QStringLiteral("Egg"));
        QTest::mouseClick(frame.panel()->button(1), Qt::LeftButton);
        TimeDisplay* display = frame.panel()->display(1);

        setReaderActive(false);
        program.clock.advance(3);
        frame.tick();
        QCOMPARE(program.commands.size(), std::size_t{1});
        QVERIFY(eventsOn(display, QAccessible::Alert).empty());  // no reader listens

        setReaderActive(true);
        program.clock.advance(2);
        frame.tick();
        QCOMPARE(program.commands.size(), std::size_t{2});
        QCOMPARE(eventsOn(display, QAccessible::Alert).size(), std::size_t{1});
        const QString told = accessibleText(display, QAccessible::Help);
        QVERIFY2(told.startsWith(u8("Egg ")) && told.endsWith(u8("touch /tmp/x")),
                 qPrintable(told));
    }

    // A swatch names its role and the colour it holds, and follows a new one.
    void swatchesNameTheirRoleAndColour() {
        Profile profile;
        profile.set("TColor10", "0x00FF00");
        Program program(profile);
        MainFrame& frame = program.frame();
        showActive(frame);
        QStringList names;
        QString nameAfter, descriptionAfter;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (int k = 0; k < 12; ++k) {
                auto* swatch = dialog->findChild<QWidget*>(QStringLiteral("swatch%1").arg(k));
                names << (swatch ? accessibleText(swatch, QAccessible::Name) : QString());
            }
            auto* first = dialog->findChild<QAbstractButton*>(QStringLiteral("swatch0"));
            setNextChosenColor(0x0000FF);
            first->click();
            nameAfter = accessibleText(first, QAccessible::Name);
            descriptionAfter = accessibleText(first, QAccessible::Description);
            dialog->done(0);
        });
        frame.dispatchCommand(CommandId::Options);
        QCOMPARE(names.size(), 12);
        QCOMPARE(names[1], u8("行2 通常の文字色 #00FF00"));
        QVERIFY2(names[3].startsWith(u8("行1 通常の背景色 #")), qPrintable(names[3]));
        QVERIFY2(names[6].startsWith(u8("行1 超過時の文字色 #")), qPrintable(names[6]));
        QVERIFY2(names[11].startsWith(u8("行3 超過時の背景色 #")), qPrintable(names[11]));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 12);
        QCOMPARE(nameAfter, u8("行1 通常の文字色 #FF0000"));
        QCOMPARE(descriptionAfter, u8("赤255 緑0 青0"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
