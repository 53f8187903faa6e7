// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "dialogkit/SignedEdit.h"

namespace tallyclock {

namespace {

// Puts a pair of arrow buttons beside an existing line edit and steps the number in it. Button
// clicks and the arrow keys caught by the event filter meet in stepBy(), which reads the number
// afresh from the edit's text, so there is no second copy to go stale. The edit needs its geometry
// set before construction, because the constructor divides that rectangle.
constexpr int kArrowWidth = 14;

}  // namespace

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, bool isSigned, QWidget* parent)
    : QWidget(parent),
      buddy_(buddy),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      minimum_(minimum),
      maximum_(maximum),
      signed_(isSigned) {
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(tr("増やす"));
    down_->setAccessibleName(tr("減らす"));
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });

    // Take the right end of the buddy's rectangle.
    const QRect area = buddy->geometry();
    // At most half of a narrow buddy: 20 pixels give up 10, while 100 give up 14.
    const int width = std::min(kArrowWidth, area.width() / 2);
    buddy->setGeometry(area.x(), area.y(), area.width() - width, area.height());
    // The rectangle is in the buddy's parent's coordinates, so both widgets need the same parent.
    setGeometry(area.x() + area.width() - width, area.y(), width, area.height());
    buddy->installEventFilter(this);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void UpDown::stepBy(int steps) {
    // The ends may be given in either order, but clamp needs the lower one first.
    const int low = std::min(minimum_, maximum_);
    const int high = std::max(minimum_, maximum_);
    const int current = dialogInteger(buddy_->text(), signed_);
    long long next = current;
    // With a range of 1 to 12, a typed 40 goes to 12 whichever arrow is pressed.
    if (current < low) {
        next = low;
    } else if (current > high) {
        next = high;
    } else {
        // Widened before adding, so a step near the limits of int cannot overflow.
        next = std::clamp<long long>(static_cast<long long>(current) + steps, low, high);
    }
    buddy_->setText(QString::number(next));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* /*event*/) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // Takes the odd pixel: a height of 21 splits into 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

void UpDown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        buddy_->setEnabled(isEnabled());
}

}  // namespace tallyclock
