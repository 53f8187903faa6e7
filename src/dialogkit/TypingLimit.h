// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tallyclock {

// The number of characters (code points) of a text: a character outside the
// Basic Multilingual Plane counts once.
qsizetype characterCount(const QString& text);

// A limit on what the user types into a field, in characters. A paste or an
// input-method commit that does not fit is cut to the room that is left. A
// text the program sets is not cut, and a longer text so set can still be
// shortened, though not lengthened. Digits-only fields take no other
// character. The limit installs itself as the field's validator.
class TypingLimit final : public QValidator {
    Q_OBJECT
  public:
    TypingLimit(QLineEdit* field, qsizetype maxChars, bool digitsOnly = false);

    void setMaxChars(qsizetype maxChars) { maxChars_ = maxChars; }
    // A paste or commit of more than one character that does not fit is kept
    // whole instead of cut, for a field whose text is refused when too long;
    // typing still stops at the limit.
    void setKeepsLongInsertions(bool keep) { keepsLongInsertions_ = keep; }
    qsizetype maxChars() const { return maxChars_; }

    State validate(QString& input, int& pos) const override;

  private:
    QLineEdit* field_;
    qsizetype maxChars_;
    bool digitsOnly_;
    bool keepsLongInsertions_ = false;
    QString shown_;  // the field's text before the change being validated
};

}  // namespace tallyclock
