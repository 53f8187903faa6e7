// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTime>
#include <map>
#include <string>
#include <string_view>

#include "dialogkit/DialogUnits.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QWidget;

namespace tallyclock {

class TypingLimit;
class UpDown;

namespace editortext {

// The editor's own texts, in the interface's language.
QString tx(const char* text);
QString q(std::string_view text);
std::string utf8(const QString& text);
// The first n characters (code points) of a text.
QString leftChars(const QString& text, qsizetype n);
// A field's number as an unsigned read of its text: empty or not a number
// reads 0.
int unsignedNumber(const QString& text);
int secondsOf(const QTime& time);
QTime timeOfSeconds(int seconds);
// The item whose text equals the text but for case; -1 for none.
int findIgnoringCase(const QComboBox* combo, const QString& text);
// An alarm's text as the editor shows it: a system sound by its name in the
// interface's language ("Beep" for "ビープ音/.Default"), any other text as it
// is stored. storedAlarmText turns a shown name back into the stored text,
// so one profile serves both languages byte for byte.
QString shownAlarmText(std::string_view stored);
QString storedAlarmText(const QString& shown);

}  // namespace editortext

// The editor's controls by their ids, shared by the dialog and its alarm part.
class EditorControls {
  public:
    // The control with that id; null for an unknown id.
    QWidget* control(int id) const;
    bool checked(int id) const;
    void check(int id);
    void add(int id, QWidget* widget) { controls_[id] = widget; }

  private:
    std::map<int, QWidget*> controls_;
};

// Creates the template's controls at their positions in dialog units and
// keeps each one under its id.
class EditorBuilder {
  public:
    struct NumberField {
        QLineEdit* field;
        UpDown* spin;
        TypingLimit* limit;
    };
    // Where a control lies, in dialog units.
    struct Place {
        int x, y, w, h;
    };
    // A radio of an exclusive group, for tables of radios.
    struct Radio {
        int id;
        int group;
        const char* name;
        const char* text;
        Place at;
    };

    EditorBuilder(QWidget& parent, EditorControls& controls);

    const DialogUnits& units() const { return units_; }

    template <typename Widget>
    Widget* place(Widget* widget, int id, const char* name, Place at) {
        placeWidget(widget, id, name, at);
        return widget;
    }
    QLabel* label(const char* text, Place at);
    QPushButton* button(int id, const char* name, const char* text, Place at);
    QRadioButton* radio(int id, int groupId, const char* name, const char* text, Place at);
    QRadioButton* radio(const Radio& row) {
        return radio(row.id, row.group, row.name, row.text, row.at);
    }
    QCheckBox* check(int id, const char* name, const char* text, Place at);
    QTimeEdit* picker(int id, const char* name, const char* format, Place at);
    // A digits-only number field with its up-down at its right edge.
    NumberField number(int id, int spinId, const char* name, int maxChars, int low, int high,
                       Place at);
    // An editable list whose typing picks no entry.
    QComboBox* editableList(int id, const char* name, int maxChars, Place at);

  private:
    void placeWidget(QWidget* widget, int id, const char* name, Place at);

    QWidget& parent_;
    EditorControls& controls_;
    DialogUnits units_;
    std::map<int, QButtonGroup*> groups_;
};

}  // namespace tallyclock
