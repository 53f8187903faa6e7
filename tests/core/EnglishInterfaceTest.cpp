// SPDX-License-Identifier: GPL-3.0-or-later
// The English interface: every text of the main window, its menus, the tray
// menu, the four dialogs and the message boxes is English, and fits the room
// its control gives it in the dialog font. Stored data (setting names, voice
// texts, unit words) keeps its Japanese.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>

#include "CoreTestSupport.h"
#include "core/CommandIds.h"
#include "core/TimerPanel.h"
#include "dialogkit/MessageBox.h"
#include "settings/OptionSchema.h"
#include "settings/ProfileFile.h"
#include "settings/TextEncoding.h"
#include "translations/Translations.h"

using namespace tallyclock;
using namespace tallyclock::test;

namespace {

// Kana (full and half width), kanji, Japanese punctuation and the full-width
// forms.
bool isJapanese(char32_t c) {
    // Full-width digits and signs such as "：" count as Japanese too, so they are found even in a
    // text without a single kana or kanji.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool hasJapanese(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (isJapanese(c))
            return true;
    return false;
}

// The text as drawn: mnemonic markers out, "&&" as one "&".
QString shownText(const QString& text) {
    // Gives "Start All" for "&Start All" and "A & B" for "A && B". For a pair, one "&" is written
    // and the index is moved to the second, which is then skipped. A single "&" at the end is
    // dropped. The measuring functions use this, as markers take no room on screen.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out += u'&';
            ++i;
            if (i >= text.size())
                break;
            if (text[i] == u'&')
                continue;
        }
        out += text[i];
    }
    return out;
}

// Widgets that show stored data or values, not texts of the program: the
// rows' setting lists and time displays, the editor's name and alarm-text
// lists, the voices list, and fields the user types into.
bool showsData(const QWidget* widget) {
    // The choice goes by object name, so renaming one of these widgets brings its stored Japanese
    // under the checks. Names with a row number are matched by their beginning.
    static const QStringList dataNames = {
        QStringLiteral("settingName"), QStringLiteral("rowSettingName"),
        QStringLiteral("alarmText"),   QStringLiteral("voiceList"),
        QStringLiteral("alarmList"),
    };
    const QString name = widget->objectName();
    return dataNames.contains(name) || name.startsWith(QLatin1String("settingList")) ||
           name.startsWith(QLatin1String("display")) || qobject_cast<const QLineEdit*>(widget);
}

// Words a user would not know: cut-down words ("Cmpct", "Vol."), a lone
// letter left of a word ("Bottom R"), "msec". An ellipsis, the axis letters,
// the unit symbols s and h and the copyright's (C) are whole; a shortcut
// after the tab is a key name.
QString abbreviationIn(const QString& text) {
    // Returns the first such word, or an empty string when there is none. This list is for
    // cut-down words that carry no full stop; those with one are caught by their ending.
    static const QStringList known = {
        QStringLiteral("Cmpct"), QStringLiteral("Cmd"),  QStringLiteral("msec"),
        QStringLiteral("Vol"),   QStringLiteral("Back"),
    };
    static const QStringList wholeLetters = {
        QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("X"),
        QStringLiteral("Y"), QStringLiteral("s"), QStringLiteral("h")};
    static const QRegularExpression separators(QStringLiteral("[\\s/()+,:;!?\"“”]+"));
    // Keeps what stands before the tab: "&Start All\tCtrl+S" is examined as "Start All".
    QString shown = shownText(text).section(u'\t', 0, 0);
    // Has to happen before the split. Parentheses are separators, so "(C)" would leave a lone C
    // and be reported.
    shown.replace(QStringLiteral("(C)"), QStringLiteral("©"));
    for (QString word : shown.split(separators, Qt::SkipEmptyParts)) {
        // Must come before the test for a full stop, because "Open..." ends in one as well.
        if (word.endsWith(QLatin1String("...")) || word.endsWith(u'…'))
            continue;
        // A word that ends in a full stop counts as cut down, the last word of a sentence
        // included. A word that also begins with one is let through.
        if (word.endsWith(u'.') && !word.startsWith(u'.'))
            return word;
        if (known.contains(word))
            return word;
        // Reports the R of "Bottom R" but not the X of a coordinate. Lone digits and signs pass,
        // since they aren't letters.
        if (word.size() == 1 && word[0].isLetter() && !wholeLetters.contains(word))
            return word;
    }
    return {};
}

// Walks a window or a menu and collects every finding in `problems` instead of stopping at the
// first, so one failed test lists them all. Translation, abbreviations, width and overlap are
// checked. One walker may be used for several walks as states change; its findings add up. Fill
// `storedData` before walking.
class TextWalk {
  public:
    QStringList problems;
    // Stored texts that items may show within their own (a setting's name).
    QStringList storedData;

    // Works together with actions(): this checks the title and hands over the items, and actions()
    // comes back here for each item with a submenu. The path grows with each level, so a problem
    // names the place of the item.
    void menu(const QString& where, const QMenu* menu) {
        text(where + QStringLiteral(" menu title"), menu->title());
        actions(where, menu->actions());
    }
    void actions(const QString& where, const QList<QAction*>& list) {
        for (const QAction* action : list) {
            text(where + QStringLiteral(" item"), action->text());
            // An action without a tip of its own returns one made from its text, so the same text
            // may be checked twice. That does no harm, since both must be English.
            text(where + QStringLiteral(" item tip"), action->toolTip());
            if (action->menu() != nullptr)
                menu(where + QStringLiteral(" > ") + action->text(), action->menu());
        }
    }

    // The window, every widget in it and every menu it owns.
    void window(const QWidget* window) {
        const QString where =
            window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
        text(where + QStringLiteral(" title"), window->windowTitle());
        // The search is recursive and includes hidden widgets, so texts on controls not shown at
        // the moment are checked for language and width as well. Overlap is left out for those, in
        // uncovered().
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
                // The texts of a menu bar and of a menu belong to their actions, not to the
                // widget. They are read from there, and control() is skipped.
                actions(where + QStringLiteral(" menu bar"), bar->actions());
                continue;
            }
            if (const auto* popup = qobject_cast<const QMenu*>(widget)) {
                menu(where, popup);
                continue;
            }
            control(where, widget);
        }
    }

  private:
    void text(const QString& where, const QString& shown) {
        // Stored names are cut out before the check: with "お茶" stored, "お茶/Show Se&tting" is
        // examined as "/Show Se&tting". Japanese that remains belongs to the program. The report
        // still quotes the full text.
        QString own = shown;
        for (const QString& data : storedData)
            own.remove(data);
        if (hasJapanese(own))
            problems << QStringLiteral("untranslated in %1: %2").arg(where, shown);
        else if (const QString cut = abbreviationIn(own); !cut.isEmpty())
            problems << QStringLiteral("abbreviated in %1: \"%2\" (%3)").arg(where, shown, cut);
    }

    // A text that fits its own control may still run under a neighbour or
    // out of the window: controls sized to their text (labels, check boxes)
    // always fit themselves, so the text's own rectangle is checked against
    // the other controls of the same parent.
    void uncovered(const QString& where, const QWidget* widget, const QString& shown,
                   const QRect& room) {
        // An empty text covers nothing, and a hidden control may share its place with the one
        // shown in its stead. isVisibleTo() asks whether the control would be visible if its
        // window were, so the window itself needn't be on screen.
        if (shown.isEmpty() || !widget->isVisibleTo(widget->window()))
            return;
        const int needed = QFontMetrics(widget->font()).horizontalAdvance(shownText(shown));
        // The rectangle starts at the top left of the room and ends up as wide as the text needs,
        // even beyond the control. That part beyond is what may run under a neighbour.
        QRect textRect(room.topLeft(), QSize(std::min(needed, room.width()), room.height()));
        if (needed > room.width())
            textRect.setWidth(needed);
        // From the control's own coordinates to those of its parent, in which the parent's rect()
        // and the geometry of the siblings are given.
        textRect.translate(widget->pos());
        const QWidget* parent = widget->parentWidget();
        if (parent == nullptr)
            return;
        if (!parent->rect().contains(textRect))
            problems << QStringLiteral("out of the window in %1: \"%2\"").arg(where, shown);
        for (const QObject* object : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(object);
            // Menus and other children that are windows have a geometry in screen coordinates,
            // which can't be compared here. Hidden siblings cover nothing.
            if (other == nullptr || other == widget || other->isWindow() ||
                !other->isVisibleTo(widget->window()))
                continue;
            // Boxes drawn around controls, and pictures smaller than their place.
            const auto* picture = qobject_cast<const QLabel*>(other);
            // The class is compared exactly, because labels derive from QFrame: a cast would also
            // let through labels with a text, which do count as neighbours.
            if (qobject_cast<const QGroupBox*>(other) ||
                other->metaObject() == &QFrame::staticMetaObject ||
                (picture && picture->text().isEmpty()))
                continue;
            // A text 80 pixels wide in a control at x = 10 reaches x = 89, so a sibling that
            // starts at x = 85 on the same height is reported.
            if (other->geometry().intersects(textRect))
                problems << QStringLiteral("covered in %1: \"%2\" runs under %3")
                                .arg(where, shown, other->objectName());
        }
    }

    void fits(const QString& where, const QString& shown, const QFont& font, int room) {
        if (shown.isEmpty())
            return;
        // Measured in the control's own font and without the mnemonic markers. A text exactly as
        // wide as the room still fits.
        const int needed = QFontMetrics(font).horizontalAdvance(shownText(shown));
        if (needed > room)
            problems << QStringLiteral("clipped in %1: \"%2\" needs %3 px, has %4")
                            .arg(where)
                            .arg(shown)
                            .arg(needed)
                            .arg(room);
    }

    void control(const QString& window, const QWidget* widget) {
        const QString where = window + QLatin1Char('/') + widget->objectName();
        // Tips are texts of the program even on a control that shows stored data, so they are
        // checked before such controls are left out.
        text(where + QStringLiteral(" tip"), widget->toolTip());
        if (showsData(widget))
            return;
        QStyle* style = widget->style();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text(where, label->text());
            // A label that wraps may use several lines, so the width of one line says nothing
            // about it.
            if (!label->wordWrap() && !label->text().isEmpty()) {
                fits(where, label->text(), label->font(), label->contentsRect().width());
                // uncovered() lays the text from the left edge of the room, which holds for this
                // alignment alone.
                if (label->alignment() & Qt::AlignLeft)
                    uncovered(where, label, label->text(), label->contentsRect());
            }
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            text(where, box->text());
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // The style gives the area beside the indicator, so the box itself doesn't count as
            // room for the text. The same goes for the round indicator of radio buttons below.
            const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            fits(where, box->text(), box->font(), room.width());
            uncovered(where, box, box->text(), room);
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
            text(where, radio->text());
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            const QRect room =
                style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
            fits(where, radio->text(), radio->font(), room.width());
            uncovered(where, radio, radio->text(), room);
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            text(where, button->text());
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
            // The margin is taken off because the style's contents area may reach closer to the
            // border than a text should. Overlap isn't checked for push buttons.
            fits(where, button->text(), button->font(),
                 style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
                     margin);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            text(where, group->title());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // The edit field leaves out the arrow and the border. Every entry has to fit in it,
            // not just the current one, since the user may choose any of them.
            const int room = style
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            for (int i = 0; i < combo->count(); ++i) {
                text(where, combo->itemText(i));
                fits(where, combo->itemText(i), combo->font(), room);
            }
        }
        if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QString title =
                    header->model()->headerData(i, header->orientation()).toString();
                text(where, title);
                // A column title has a margin on both sides: a section of 60 pixels with a margin
                // of 4 leaves 52.
                fits(where, title, header->font(), header->sectionSize(i) - 2 * margin);
            }
        }
    }
};

// The mnemonic letter of a text ("&Start" gives s), or none.
QChar mnemonicOf(const QString& text) {
    // Stops one short of the end, since a marker needs a letter after it. "&&" is stepped over as
    // a pair, so "A && &B" gives b. The result is in lower case, which makes "&Start" and "&stop"
    // clash as they do on the keyboard.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Texts that share a mnemonic within one group: a menu's items, a menu bar's
// titles, a dialog's controls. Alt and the letter would only highlight.
QStringList sharedMnemonics(const QString& where, const QStringList& texts) {
    QStringList problems;
    // Maps a letter to the first text that uses it. A third text with the same letter is reported
    // against the first, not the second.
    QMap<QChar, QString> seen;
    for (const QString& text : texts) {
        const QChar letter = mnemonicOf(text);
        if (letter.isNull())
            continue;
        if (seen.contains(letter))
            problems << QStringLiteral("%1: \"%2\" and \"%3\" share %4")
                            .arg(where, seen[letter], text, letter);
        else
            seen[letter] = text;
    }
    return problems;
}

// Each menu is a group of its own. The title of a submenu competes with the items beside it, while
// the submenu's items are compared among themselves in the recursive call. Hidden items and
// separators can't be chosen by a letter and are left out.
QStringList menuMnemonics(const QString& where, const QList<QAction*>& actions) {
    QStringList texts;
    QStringList problems;
    for (const QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        texts << action->text();
        if (action->menu() != nullptr)
            problems << menuMnemonics(where + QStringLiteral(" > ") + action->text(),
                                      action->menu()->actions());
    }
    return sharedMnemonics(where, texts) + problems;
}

QStringList dialogMnemonics(const QWidget& dialog) {
    QStringList texts;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Controls that are hidden within the dialog don't take part, so two that replace each
        // other may use the same letter.
        if (!widget->isVisibleTo(&dialog))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
    }
    return sharedMnemonics(dialog.windowTitle(), texts);
}

// Runs the command that opens a modal dialog; while it is open, `inspect`
// sees it, then it is closed without saving.
void withDialog(MainFrame& frame, int command, const std::function<void(QDialog&)>& inspect) {
    // The command runs the dialog's own event loop and comes back when the dialog has closed. The
    // timer is therefore set beforehand: it fires inside that loop, with the dialog open. `seen`
    // and `inspect` are captured by reference, as this function is still waiting then.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            inspect(*dialog);
            // Ends the modal loop with the result for rejection; otherwise dispatchCommand() would
            // wait for a user.
            dialog->done(0);
        }
    });
    frame.dispatchCommand(command);
    // Without this a command that opened nothing would pass, because the checks in `inspect` would
    // simply not have run.
    QVERIFY2(seen, "the dialog did not open");
}

// Returns null after a warning that names the control. The callers run inside a lambda of
// withDialog(), so they test for null and return, which still lets the dialog be closed.
template <typename T>
T* child(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qWarning("no control %s", name);
    return found;
}

// The text of the message box the action asked for, answered at once.
QString messageOf(const std::function<void()>& action) {
    // The last request is cleared first, so that a box from an earlier action can't be taken for
    // the answer to this one. Resetting the prepared answer afterwards matters when the action
    // asked nothing: the answer would otherwise wait for the next box.
    clearLastMessageRequest();
    setNextMessageAnswer(MessageResult::Ok);
    action();
    setNextMessageAnswer(MessageResult::None);
    const auto request = lastMessageRequest();
    // The marker begins with "<", which messageBoxes() tests for.
    return request ? request->text : QStringLiteral("<no message>");
}

}  // namespace

class EnglishInterfaceTest : public QObject {
    Q_OBJECT

  private slots:
    // The language is set for the whole program, not for each test. A test that changes it has to
    // set English again before it ends, as mnemonicsUnique() does.
    void initTestCase() { installTranslations(UiLanguage::English); }
    void cleanupTestCase() { installTranslations(UiLanguage::Japanese); }

    // The main window and both menus, also after the labels that change with
    // the rows' states have changed.
    void mainWindowAndTrayMenu() {
        Profile profile;
        profile.addSetting("お茶", 2, 0, 180);
        Program program(profile);
        MainFrame& frame = program.frame();
        TextWalk walk;
        walk.storedData << u8("お茶");
        // First walk: no setting chosen in any row and nothing running. The two walks below see
        // the row started and paused, then stopped with its setting still chosen.
        walk.window(&frame);
        QVERIFY(frame.screen()->availableGeometry().contains(frame.frameGeometry()));
        walk.menu(QStringLiteral("tray"), frame.trayPopup());
        QCOMPARE(frame.mainMenu().action(CommandId::AllStartStop)->text(),
                 QStringLiteral("&Start All\tCtrl+S"));
        QCOMPARE(frame.panel()->button(0)->text(), QStringLiteral("Start"));

        // A chosen setting, started and paused: the row's items and buttons
        // change their texts.
        QTest::keyClick(frame.panel()->combo(0), Qt::Key_Down);
        QCOMPARE(frame.panel()->combo(0)->currentText(), u8("お茶"));
        // Start and pause are switches: the same command ids, sent once more below, resume and
        // then stop the row.
        frame.dispatchCommand(CommandId::AllStartStop);
        frame.dispatchCommand(CommandId::AllPauseRestart);
        walk.window(&frame);
        walk.menu(QStringLiteral("tray"), frame.trayPopup());
        QCOMPARE(frame.mainMenu().action(CommandId::AllStartStop)->text(),
                 QStringLiteral("&Stop All\tCtrl+S"));
        // The item puts the name of the chosen setting in front of its own text, which is why the
        // name is listed in `storedData`.
        QCOMPARE(frame.mainMenu().action(CommandId::SettingCheck)->text(),
                 u8("お茶/Show Se&tting"));
        frame.dispatchCommand(CommandId::AllPauseRestart);
        frame.dispatchCommand(CommandId::AllStartStop);
        walk.window(&frame);
        // Checked once at the end, so a failure shows the problems of all three states together.
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(QLatin1Char('\n'))));
    }

    void dialogs_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("about") << commandNumber(CommandId::About) << QStringLiteral("About");
        QTest::newRow("options") << commandNumber(CommandId::Options)
                                 << QStringLiteral("Tallyclock Preferences");
        QTest::newRow("speech") << commandNumber(CommandId::Speech)
                                << QStringLiteral("Speech Settings");
        QTest::newRow("editor") << commandNumber(CommandId::SettingsEditor)
                                << QStringLiteral("Timer Settings");
        // The same dialog reached by another command, which acts on a row's setting and so needs
        // one to be chosen.
        QTest::newRow("editor for a row")
            << commandNumber(CommandId::SettingCheck) << QStringLiteral("Timer Settings");
    }
    void dialogs() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        Profile profile;
        AlarmEntry alarm;
        alarm.time = 60;
        alarm.kind = 'V';
        alarm.text = "残り {%N}";
        // The alarm gives the editor a filled list, with stored Japanese that showsData() is
        // expected to keep out of the checks.
        profile.addSetting("お茶", 2, 0, 180, {alarm});
        Program program(profile);
        MainFrame& frame = program.frame();
        QTest::keyClick(frame.panel()->combo(0), Qt::Key_Down);
        // No `storedData` is set here, so a stored name or alarm text that turned up in any other
        // control or caption would be reported.
        TextWalk walk;
        withDialog(frame, command, [&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), caption);
            // Whole on the screen, scrolling inside where it must.
            const QRect screen = dialog.screen()->availableGeometry();
            // The frame is compared, title bar included, and the message gives both sizes, for
            // instance "700x820 on 1024x768".
            QVERIFY2(screen.contains(dialog.frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                    .arg(dialog.frameGeometry().width())
                                    .arg(dialog.frameGeometry().height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
            walk.window(&dialog);
            // The editor's texts that follow its choices: the alarm kinds'
            // captions and the duration's unit.
            for (const char* kind : {"alarmVoice", "alarmCommand", "alarmSound"})
                if (auto* radio = dialog.findChild<QRadioButton*>(QString::fromLatin1(kind))) {
                    // A click, unlike setting the state alone, runs what the dialog does on the
                    // user's choice. A dialog without these names gives null and skips the step,
                    // so one lambda serves all data rows.
                    radio->click();
                    walk.window(&dialog);
                }
            if (auto* unit = dialog.findChild<QPushButton*>(QStringLiteral("durationUnit"))) {
                unit->click();
                walk.window(&dialog);
            }
        });
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(QLatin1Char('\n'))));
    }

    // In both languages, no two items of a menu and no two controls of a
    // dialog share a mnemonic, also with the items the rows' states relabel.
    void mnemonicsUnique_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void mnemonicsUnique() {
        QFETCH(bool, english);
        // Has to come before the program is built below, so that its menus get their texts in this
        // language.
        installTranslations(english ? UiLanguage::English : UiLanguage::Japanese);
        QStringList problems;
        {
            Profile profile;
            profile.addSetting("Tea", 2, 0, 180);
            profile.set("Close", "1");  // the other item appended at start-up
            // The value is read at start-up, so each one needs a program of its own, built after
            // the profile is set.
            for (bool closeToTray : {false, true}) {
                profile.set("Close", closeToTray ? "1" : "0");
                Program program(profile);
                MainFrame& frame = program.frame();
                problems << menuMnemonics(QStringLiteral("menu bar"), frame.menuBar()->actions());
                problems << menuMnemonics(QStringLiteral("tray"), frame.trayPopup()->actions());
                // Chooses "Tea" in the first row. Without a setting there would be nothing to
                // start, and the menu would not get the texts of a running row.
                QTest::keyClick(frame.panel()->combo(0), Qt::Key_Down);
                frame.dispatchCommand(commandNumber(CommandId::AllStartStop));
                problems << menuMnemonics(QStringLiteral("menu bar, running"),
                                          frame.menuBar()->actions());
                for (int command :
                     {commandNumber(CommandId::About), commandNumber(CommandId::Options),
                      commandNumber(CommandId::Speech), commandNumber(CommandId::SettingsEditor)})
                    withDialog(frame, command,
                               [&](QDialog& dialog) { problems << dialogMnemonics(dialog); });
                // Stops the row again before the program is destroyed at the end of the pass.
                frame.dispatchCommand(commandNumber(CommandId::AllStartStop));
            }
        }
        // Stands before the check on purpose: a failing QVERIFY2 returns at once, and the tests
        // after this one would then run in Japanese.
        installTranslations(UiLanguage::English);
        // Both passes over the same menus and dialogs would otherwise list a clash twice.
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A profile the Japanese interface stored: its system sounds are shown by
    // English names, in the list, the field and the choices, and a save
    // stores the same bytes back.
    void systemSoundsShownTranslatedStoredAsStored() {
        Profile profile;
        profile.addSetting("お茶", 2, 0, 180,
                           {AlarmEntry{60, 'S', 0, "メッセージ（警告）/SystemExclamation"},
                            AlarmEntry{120, 'V', 0, "残り {%N}"}});
        // Read before the program starts, so it is the text as first written. After the save the
        // same bytes must be found again, though under another key.
        const std::string stored = profile.get("Alarm0", "お茶");
        QVERIFY(stored.ends_with("メッセージ（警告）/SystemExclamation"));
        Program program(profile);
        MainFrame& frame = program.frame();
        QTest::keyClick(frame.panel()->combo(0), Qt::Key_Down);
        QStringList shown;
        QStringList choices;
        withDialog(frame, commandNumber(CommandId::SettingCheck), [&](QDialog& dialog) {
            auto* list = child<QAbstractItemView>(dialog, "alarmList");
            auto* text = child<QComboBox>(dialog, "alarmText");
            auto* save = child<QPushButton>(dialog, "saveSetting");
            if (!list || !text || !save)
                return;
            // The first row of the list is the sound, and the third column holds its text. The
            // field beside it must show the same name.
            shown << list->model()->index(0, 2).data().toString() << text->currentText();
            for (int i = 0; i < text->count(); ++i)
                choices << text->itemText(i);
            clearLastMessageRequest();
            // A box that the save brings up is answered at once and can't hold up the test. The
            // reset after the click keeps the answer from reaching a later box.
            setNextMessageAnswer(MessageResult::Ok);
            save->click();
            setNextMessageAnswer(MessageResult::None);
        });
        // If a control was missing, the lambda returned early and the list is empty, so this fails
        // as well.
        QCOMPARE(shown, (QStringList{QStringLiteral("Warning"), QStringLiteral("Warning")}));
        for (const char* name : {"Beep", "Information", "Question", "Warning", "Error"})
            QVERIFY2(choices.contains(QString::fromLatin1(name)), name);
        // Saved in the order of a countdown, latest first.
        QCOMPARE(QString::fromStdString(profile.get("Alarm1", "お茶")),
                 QString::fromStdString(stored));
        // The voice alarm at 120 comes before the sound at 60, so the two have changed places: the
        // sound moved from Alarm0 to Alarm1. The line reads as the time padded to six digits, the
        // kind V, four zeros and the text, untouched by the translation.
        QCOMPARE(QString::fromStdString(profile.get("Alarm0", "お茶")), u8("000120V0000残り {%N}"));
    }

    // What the user is told, and the buttons of a real message box.
    void messageBoxes() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        QStringList messages;
        withDialog(frame, commandNumber(CommandId::SettingsEditor), [&](QDialog& dialog) {
            auto* name = child<QComboBox>(dialog, "settingName");
            auto* save = child<QPushButton>(dialog, "saveSetting");
            auto* add = child<QPushButton>(dialog, "addAlarm");
            if (!name || !save || !add)
                return;
            // An empty name and the reserved one are both refused with a message, so neither click
            // on save stores a setting.
            name->setEditText(QString());
            messages << messageOf([&] { save->click(); });
            name->setEditText(QStringLiteral("Default"));
            messages << messageOf([&] { save->click(); });
            messages << messageOf([&] { add->click(); });
        });
        // Closing this dialog asks a question, which is answered inside messageOf().
        withDialog(frame, commandNumber(CommandId::Options),
                   [&](QDialog& dialog) { messages << messageOf([&] { dialog.close(); }); });
        // Guards the indexes below: if a control was missing, fewer texts were collected.
        QCOMPARE(messages.size(), 4);
        QCOMPARE(messages[0], QStringLiteral("Enter or choose a setting name."));
        QCOMPARE(messages[1], QStringLiteral("Default cannot be used as a setting name."));
        // The last two texts aren't compared word for word. They must be free of Japanese, and the
        // test for "<" makes sure that a message came at all.
        for (const QString& message : messages)
            QVERIFY2(!hasJapanese(message) && !message.startsWith(u'<'), qPrintable(message));

        // Texts made below the interface come through the same translation.
        QCOMPARE(QString::fromStdString(fileErrorReason(EACCES)),
                 QStringLiteral("access is not permitted"));
        // The character can't be written in code page 932, so the message has to name it by its
        // code point.
        const QString refusal =
            QString::fromStdString(unencodableMessage(U'😀', TextEncoding::Cp932));
        QVERIFY2(!hasJapanese(refusal) && refusal.contains(QStringLiteral("U+1F600")),
                 qPrintable(refusal));

        QStringList buttons;
        // This time a real box opens, as no answer is prepared. The timer is set first and fires
        // inside the box's own event loop, where it reads the buttons and closes the box.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                box->reject();
            }
        });
        showMessage(&frame, MessageKind::YesNoCancel, QStringLiteral("?"));
        // Also fails when no box was found, since the list is then empty.
        QCOMPARE(buttons.size(), 3);
        for (const QString& text : buttons)
            QVERIFY2(!hasJapanese(text), qPrintable(text));
    }

    // A fresh profile offers English unit words in the options dialog and
    // stores nothing until the user confirms; stored words stay as stored.
    void freshProfileDefaults() {
        Profile profile;
        Program program(profile);
        MainFrame& frame = program.frame();
        QStringList words;
        // withDialog() closes the dialog without saving, so the words shown must not reach the
        // profile.
        withDialog(frame, commandNumber(CommandId::Options), [&](QDialog& dialog) {
            for (const char* name : {"hourWordEdit", "minuteWordEdit", "secondWordEdit"})
                if (auto* edit = child<QLineEdit>(dialog, name))
                    words << edit->text();
        });
        QCOMPARE(words, (QStringList{QStringLiteral("hours"), QStringLiteral("minutes"),
                                     QStringLiteral("seconds")}));
        // The English word is a default worked out on reading. The next check shows that neither
        // the dialog nor this read has written it: the key is still absent.
        QCOMPARE(QString::fromStdString(options::kMinuteWord.read(profile.store())),
                 QStringLiteral("minutes"));
        QCOMPARE(profile.get("RMin"), "<absent>");

        // A word in the profile wins over the default and isn't translated, even though the
        // interface is English.
        profile.set("RMin", "分");
        QCOMPARE(QString::fromStdString(options::kMinuteWord.read(profile.store())), u8("分"));
    }
};

QTEST_MAIN(EnglishInterfaceTest)
#include "EnglishInterfaceTest.moc"
