// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/TypingLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace tallyclock {

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

TypingLimit::TypingLimit(QLineEdit* field, qsizetype maxChars, bool digitsOnly)
    : QValidator(field),
      field_(field),
      maxChars_(maxChars),
      digitsOnly_(digitsOnly),
      shown_(field->text()) {
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    field->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
    if (digitsOnly_)
        for (QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
    const qsizetype shownChars = characterCount(shown_);
    // A text longer than the limit, set by the program, may only get shorter.
    const qsizetype room = std::max(maxChars_, shownChars - 1);
    qsizetype excess = characterCount(input) - room;
    if (excess <= 0)
        return Acceptable;
    // A text set by the program arrives with the field's undo history
    // cleared; it is shown whole, and it must count as acceptable, or the
    // field would not refuse the user's first change to it.
    if (!field_->isUndoAvailable())
        return Acceptable;

    // The new part is what lies between the unchanged head and tail of the
    // text; the cursor stands at its end.
    const qsizetype end = std::clamp<qsizetype>(pos, 0, input.size());
    const qsizetype tail = input.size() - end;
    if (tail > shown_.size() || input.right(tail) != shown_.right(tail))
        return Invalid;
    const qsizetype headRoom = shown_.size() - tail;
    qsizetype start = 0;
    while (start < end && start < headRoom && input.at(start) == shown_.at(start))
        ++start;
    if (start > 0 && start < end && input.at(start).isLowSurrogate())
        --start;  // never split a character
    if (keepsLongInsertions_ && characterCount(input.mid(start, end - start)) > 1)
        return Acceptable;

    qsizetype cut = end;
    while (excess > 0 && cut > start) {
        cut -= (cut - 1 > start && input.at(cut - 1).isLowSurrogate() &&
                input.at(cut - 2).isHighSurrogate())
                   ? 2
                   : 1;
        --excess;
    }
    if (excess > 0)
        return Invalid;
    input.remove(cut, end - cut);
    pos = static_cast<int>(cut);
    return Acceptable;
}

}  // namespace tallyclock
