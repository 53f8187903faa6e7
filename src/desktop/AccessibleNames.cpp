// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "desktop/UpDown.h"

namespace tallyclock {

namespace {

// A label's text as a name: without the mnemonic marks and a closing colon.
QString nameFromLabel(const QLabel& label) {
    QString text = label.text();
    // Takes out a whole mnemonic such as "(&O)". It must run before single marks are removed, or
    // "(O)" would stay in the name.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // A doubled mark stands for a real ampersand and is parked as \x01 meanwhile: "A && &B:" ends
    // up as "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    // U+FF1A is the full-width colon.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text;
}

bool wantsLabel(const QWidget& widget) {
    // A button with text already has a name from it.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty();
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

}  // namespace

void nameControlsFromLabels(QWidget& dialog) {
    QString label;
    // Only direct children are visited, in the order the dialog holds them. A label stays in force
    // until the next one with text, so two fields after one label both get its name.
    for (QObject* child : dialog.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        if (const auto* shown = qobject_cast<QLabel*>(widget)) {
            const QString text = nameFromLabel(*shown);
            if (!text.isEmpty())
                label = text;
            continue;
        }
        if (wantsLabel(*widget) && widget->accessibleName().isEmpty() && !label.isEmpty())
            widget->setAccessibleName(label);
    }
    // Runs after the loop above because it reads the names given there. Each UpDown must have its
    // buddy by now, as it is used unchecked.
    for (UpDown* upDown : dialog.findChildren<UpDown*>()) {
        const QString stepped = upDown->buddy()->accessibleName();
        upDown->upButton()->setAccessibleDescription(stepped);
        upDown->downButton()->setAccessibleDescription(stepped);
    }
}

}  // namespace tallyclock
