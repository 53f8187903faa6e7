// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tallyclock {

// Up and down arrows at the right edge of a buddy edit, which is narrowed to
// make room for them. A step reads the buddy's number, moves it by one within
// the range and writes it back as a plain integer; a number outside the range
// steps to the nearer end. The Up and Down keys in the buddy step as well.
// What is typed into the buddy is not bounded. Enabling or disabling the
// arrows does the same to the buddy.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, bool isSigned, QWidget* parent);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    QLineEdit* buddy() const { return buddy_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    void stepBy(int steps);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    bool signed_;
};

}  // namespace tallyclock
