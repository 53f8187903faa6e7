// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;

namespace tallyclock {

// The text a signed-number edit keeps of what was typed: a sign only as the
// first character, no leading zeros (a lone zero stays), digits only.
QString cleanSignedText(const QString& text);

// Cleans the edit's text (at most size - 1 characters are looked at, size
// bounded to 15) and puts the cursor or selection back where it was. A change
// made by the cleaning itself is not cleaned again.
void filterSignedEdit(QLineEdit* edit, int size);

// The integer of an edit's text as the dialog reads it: leading spaces, a sign
// when signed, decimal digits up to the first other character. No digits, a
// sign where none is allowed, or a value out of 32 bits give 0.
int dialogInteger(const QString& text, bool isSigned);

}  // namespace tallyclock
