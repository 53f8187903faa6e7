// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimeDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

#include "engine/TimeSource.h"

namespace tallyclock {

namespace {

// Reads the shown time live as name and value, whatever the widget's own
// accessible name holds.
class TimeDisplayAccessible final : public QAccessibleWidget {
  public:
    explicit TimeDisplayAccessible(TimeDisplay* display)
        : QAccessibleWidget(display, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* display = static_cast<const TimeDisplay*>(widget());
        switch (t) {
            case QAccessible::Name:
            case QAccessible::Value:
                return display->text().trimmed();
            case QAccessible::Help:
                return display->lastAlarm();
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* timeDisplayFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TimeDisplay::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TimeDisplayAccessible(static_cast<TimeDisplay*>(object));
    return nullptr;
}

}  // namespace

TimeDisplay::TimeDisplay(const TimeSource& clock, QWidget* parent)
    : QLabel(parent), clock_(clock), rest_(this) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(timeDisplayFactory);
        return true;
    }();
    (void)factoryInstalled;
    // A label without an accessible name of its own tells readers of every
    // new text; this name keeps it quiet, the interface reads the time.
    setAccessibleName(tr("時間表示"));
    rest_.setSingleShot(true);
    connect(&rest_, &QTimer::timeout, this, &TimeDisplay::announce);
}

void TimeDisplay::showTime(const QString& text) {
    if (this->text() != text) {
        setText(text);
        pending_ = true;
    }
    if (pending_)
        announce();
}

void TimeDisplay::announce() {
    // Without a reader Qt drops the events; waiting out the second would only
    // wake the program. A reader that comes later reads the time live and
    // hears the next new one.
    if (!QAccessible::isActive()) {
        rest_.stop();
        return;
    }
    if (!isVisible())
        return;  // told when the window shows again
    const std::int64_t now = clock_.monotonicMillis();
    if (lastAnnounced_ && now - *lastAnnounced_ < kAnnounceIntervalMs) {
        if (!rest_.isActive())
            rest_.start(static_cast<int>(kAnnounceIntervalMs - (now - *lastAnnounced_)));
        return;
    }
    rest_.stop();
    pending_ = false;
    lastAnnounced_ = now;
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleValueChangeEvent valueChanged(this, text().trimmed());
    QAccessible::updateAccessibility(&valueChanged);
}

void TimeDisplay::announceAlarm(const QString& message) {
    if (!QAccessible::isActive())
        return;
    lastAlarm_ = message;
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TimeDisplay::setHint(const QString& hint) {
    if (hint_ == hint)
        return;
    hint_ = hint;
    setToolTip(hint);
    update();
}

void TimeDisplay::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hint_.isEmpty() || !text().isEmpty())
        return;
    // The display is as wide as a time: the hint takes a smaller face, and
    // is cut with an ellipsis only below a readable size.
    const QRect room = contentsRect().adjusted(2, 0, -2, 0);
    QFont small = font();
    small.setBold(false);
    int pixels = std::max(QFontInfo(font()).pixelSize(), 1);
    constexpr int kSmallestPixels = 9;
    for (; pixels > kSmallestPixels; --pixels) {
        small.setPixelSize(pixels);
        if (QFontMetrics(small).horizontalAdvance(hint_) <= room.width())
            break;
    }
    small.setPixelSize(pixels);
    QPainter painter(this);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetrics(small).elidedText(hint_, Qt::ElideRight, room.width());
    painter.drawText(room, Qt::AlignCenter, shown);
}

void TimeDisplay::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (pending_)
        announce();
}

}  // namespace tallyclock
