// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/SignedEdit.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tallyclock {

namespace {

// Cleans what is typed into a signed-number edit and reads the number back out of such text.
// filterSignedEdit runs cleanSignedText and writes the result back; this flag, shared by all
// edits, stops the nested call that setText() can cause through a change signal.
bool filtering = false;

}  // namespace

QString cleanSignedText(const QString& text) {
    QString result;
    std::int64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (i == 0)
                result.append(c);
        } else if (c == QLatin1Char('0')) {
            // A zero stays as the first character or after a nonzero digit, so "-007" becomes "-7"
            // and "100" is kept.
            if (i == 0 || value > 0) {
                result.append(c);
                // The value just tells whether a nonzero digit has come yet; capping it prevents
                // overflow on long text and does not shorten the result.
                value =
                    std::min<std::int64_t>(value * 10, std::numeric_limits<std::int32_t>::max());
            }
        } else if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            // Drops a lone leading zero once a real digit follows: "05" becomes "5".
            if (value == 0 && result.endsWith(QLatin1Char('0')))
                result.chop(1);
            result.append(c);
            value = std::min<std::int64_t>(value * 10 + (c.unicode() - '0'),
                                           std::numeric_limits<std::int32_t>::max());
        }
    }
    return result;
}

void filterSignedEdit(QLineEdit* edit, int size) {
    if (filtering || edit == nullptr)
        return;
    // At most 14 characters are therefore kept, and a size of 1 empties the edit.
    size = std::clamp(size, 1, 15);
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    }
    const QString cleaned = cleanSignedText(edit->text().left(size - 1));
    // Leaves the edit untouched when nothing changes, since setText() would move the cursor and
    // clear the undo history.
    if (cleaned == edit->text())
        return;
    filtering = true;
    edit->setText(cleaned);
    const int length = static_cast<int>(cleaned.size());
    // Shorter text may end before the old position: "12a" with the cursor at 3 becomes "12" with
    // it at 2.
    start = std::min(start, length);
    end = std::min(end, length);
    if (start == end)
        edit->setCursorPosition(start);
    else
        edit->setSelection(start, end - start);
    filtering = false;
}

int dialogInteger(const QString& text, bool isSigned) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        if (!isSigned)
            return 0;
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    std::int64_t value = 0;
    bool digits = false;
    // isDigit() also accepts digits of other scripts, so the code is limited to ASCII, where
    // subtracting '0' gives the value.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        digits = true;
        value = value * 10 + (text.at(i).unicode() - '0');
        // Stopping here keeps the next multiplication well inside 64 bits, however long the text
        // is.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return 0;
    }
    if (!digits)
        return 0;
    if (negative)
        value = -value;
    const std::int64_t low = isSigned ? std::numeric_limits<std::int32_t>::min() : 0;
    const std::int64_t high = isSigned ? std::numeric_limits<std::int32_t>::max()
                                       : std::numeric_limits<std::uint32_t>::max();
    if (value < low || value > high)
        return 0;
    // Unsigned values above the int range wrap: 4294967295 is returned as -1, and a caller gets it
    // back by converting to unsigned.
    return static_cast<int>(value);
}

}  // namespace tallyclock
