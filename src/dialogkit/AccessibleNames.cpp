// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "dialogkit/UpDown.h"

namespace tallyclock {

namespace {

// A label's text as a name: without the mnemonic marks and a closing colon.
QString nameFromLabel(const QLabel& label) {
    QString text = label.text();
    // Takes out a mnemonic in brackets whole, as Japanese labels write it: "保存(&S):" becomes
    // "保存:", and the colon goes below.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // A doubled mark stands for a real ampersand. It is parked as a control character while the
    // single marks are removed, so "A && &B" ends as "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    // Covers the ASCII colon and the full-width one, U+FF1A.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text;
}

// Buttons with text already read themselves out, so a button qualifies only when its text is
// empty; the other kinds listed have no caption of their own.
bool wantsLabel(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty();
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

// The label a control is read with: the nearest one on its line to its
// left, else the nearest one above it that spans part of its width.
QLabel* labelOf(const QWidget& control, const QList<QLabel*>& labels) {
    // Control and labels are direct children of the same dialog, so their geometries share one
    // coordinate system and compare directly.
    const QRect at = control.geometry();
    QLabel* best = nullptr;
    int bestGap = 0;
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        // Any vertical overlap counts as the same line: a label at 14 to 25 matches a control at
        // 10 to 29.
        const bool sameLine = l.top() < at.bottom() && l.bottom() > at.top();
        if (!sameLine || l.left() >= at.left())
            continue;
        const int gap = at.left() - l.right();
        // The strict comparison lets the earlier label in the list win a tie.
        if (best == nullptr || gap < bestGap) {
            best = label;
            bestGap = gap;
        }
    }
    // A label on the line wins even if one above is closer.
    if (best != nullptr)
        return best;
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        const bool spans = l.left() < at.right() && l.right() > at.left();
        if (!spans || l.bottom() > at.top())
            continue;
        const int gap = at.top() - l.bottom();
        if (best == nullptr || gap < bestGap) {
            best = label;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

// Looks at direct children, so it has to run while the controls still sit on the dialog itself;
// TemplateDialog::showEvent calls it before fitToScreen() can move them onto a scrolling page.
void nameControlsFromLabels(QWidget& dialog) {
    QList<QLabel*> labels;
    for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!nameFromLabel(*label).isEmpty())
            labels << label;
    for (QObject* child : dialog.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || qobject_cast<QLabel*>(widget) ||
            !wantsLabel(*widget) || !widget->accessibleName().isEmpty())
            continue;
        QLabel* label = labelOf(*widget, labels);
        if (label == nullptr)
            continue;
        // Several controls may take their name from one label, but the first in child order
        // becomes its buddy, and a buddy set beforehand is kept.
        widget->setAccessibleName(nameFromLabel(*label));
        // A mnemonic in the label's text then moves the focus to the control.
        if (label->buddy() == nullptr && widget->focusPolicy() != Qt::NoFocus)
            label->setBuddy(widget);
    }
    // Runs after the loop above, since the arrows copy the name their buddy may have just
    // received.
    for (UpDown* upDown : dialog.findChildren<UpDown*>()) {
        const QString stepped = upDown->buddy()->accessibleName();
        upDown->upButton()->setAccessibleDescription(stepped);
        upDown->downButton()->setAccessibleDescription(stepped);
    }
}

}  // namespace tallyclock
