// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tallyclock {

namespace {

// Runs modal message boxes and centres windows over a parent or a screen. The showMessage
// overloads all lead to showBox, which records the request, hands out a preset answer if one waits
// here, and otherwise builds a box from layoutFor, runs it and translates the button through
// resultFor. The box centres itself when shown, with the same centreOn that centerWindow uses. The
// preset answer and the last request are shared by every box of the program.
MessageResult nextAnswer = MessageResult::None;
std::optional<MessageRequest> lastRequest;

struct KindLayout {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    MessageResult fallback;  // when the box ends without a button
};

// Takes a plain int so that any number is accepted; 0 and unknown values both end in the default
// case.
KindLayout layoutFor(int kind) {
    switch (kind) {
        case 1:
            return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok};
        case 2:
            return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                    MessageResult::No};
        case 3:
            return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QMessageBox::Yes, MessageResult::Cancel};
        case 4:
            return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok};
        case 5:
            return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok};
        default:
            return {QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok};
    }
}

MessageResult resultFor(int button, MessageResult fallback) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageResult::Ok;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        // reject() ends a box without a button and exec() then returns 0, which matches no case,
        // so the kind's own fallback answers.
        default:
            return fallback;
    }
}

QScreen* screenFor(const QWidget* window) {
    QScreen* screen = window->screen();
    // Can still be null when there is no screen at all, which is why callers test the result.
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The size with the window frame; frameGeometry() of a window not yet shown
// is off by one in Qt 6.4, so the frame is added to the size instead.
QSize outerSize(const QWidget* window) {
    // A child widget, or a window with no native handle yet, has no frame to add.
    const QWindow* handle = window->isWindow() ? window->windowHandle() : nullptr;
    return handle != nullptr ? window->size().grownBy(handle->frameMargins()) : window->size();
}

// Moves the window so that its outer rectangle is centred on the reference
// rectangle (global coordinates). Division truncates toward zero, so a
// window larger than the reference lands at a negative offset.
void centreOn(QWidget* window, const QRect& reference) {
    const QSize size = outerSize(window);
    // An 800 wide reference at x 100 and a 301 wide window give 100 + 499 / 2 = 349. With a 300
    // wide reference and a 401 wide window the offset is -101 / 2 = -50.
    QPoint target(reference.x() + (reference.width() - size.width()) / 2,
                  reference.y() + (reference.height() - size.height()) / 2);
    // move() on a child widget expects its parent's coordinates, not global ones.
    if (!window->isWindow() && window->parentWidget() != nullptr)
        target = window->parentWidget()->mapFromGlobal(target);
    window->move(target);
}

class OwnerCentredMessageBox : public QMessageBox {
  public:
    // The owner may be any control; its top-level window becomes the parent and is the one centred
    // over.
    OwnerCentredMessageBox(QWidget* owner, const KindLayout& layout, const QString& text)
        : QMessageBox(layout.icon, QString::fromLatin1(kMessageCaption), text, layout.buttons,
                      owner != nullptr ? owner->window() : nullptr),
          owner_(owner != nullptr ? owner->window() : nullptr) {
        setDefaultButton(layout.first);
    }

  protected:
    void showEvent(QShowEvent* event) override {
        // The base class goes first because QDialog places the dialog in its own showEvent;
        // centring afterwards has the last word.
        QMessageBox::showEvent(event);
        // Over the owner's client area, as any window centred over its parent.
        if (owner_ != nullptr && owner_->isVisible()) {
            centreOn(this, QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size()));
        } else if (QScreen* screen = screenFor(this)) {
            // The available geometry leaves out taskbars and docks.
            centreOn(this, screen->availableGeometry());
        }
    }

  private:
    QWidget* owner_;
};

}  // namespace

namespace {

MessageResult showBox(QWidget* owner, int kind, const QString& text, int timeoutMs) {
    // Recorded before the preset answer is looked at, so a test can read the request even though
    // no box appeared.
    lastRequest = MessageRequest{kind, text, owner != nullptr};
    if (nextAnswer != MessageResult::None) {
        const MessageResult answer = nextAnswer;
        // Cleared before returning, so the next box is really shown.
        nextAnswer = MessageResult::None;
        return answer;
    }
    const KindLayout layout = layoutFor(kind);
    OwnerCentredMessageBox box(owner, layout, text);
    QTimer timer;
    // A negative timeout means the box waits without limit; 0 closes it as soon as its event loop
    // handles timers.
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &box, &QDialog::reject);
        timer.start(timeoutMs);
    }
    return resultFor(box.exec(), layout.fallback);
}

}  // namespace

MessageResult showMessage(QWidget* owner, int kind, const QString& text) {
    return showBox(owner, kind, text, -1);
}

MessageResult showMessage(QWidget* owner, MessageKind kind, const QString& text) {
    return showBox(owner, static_cast<int>(kind), text, -1);
}

MessageResult showMessage(QWidget* owner, MessageKind kind, const QString& text, int timeoutMs) {
    return showBox(owner, static_cast<int>(kind), text, timeoutMs);
}

void centerWindow(QWidget* window, bool overParent) {
    if (window == nullptr)
        return;
    QWidget* parent = window->parentWidget();
    // Unlike the message box, this does not ask whether the parent is visible.
    if (overParent && parent != nullptr) {
        centreOn(window, QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
        return;
    }
    if (QScreen* screen = screenFor(window))
        centreOn(window, screen->availableGeometry());
}

void setNextMessageAnswer(MessageResult answer) {
    nextAnswer = answer;
}

// Empty until a first box has been requested, and again after clearLastMessageRequest().
std::optional<MessageRequest> lastMessageRequest() {
    return lastRequest;
}

void clearLastMessageRequest() {
    lastRequest.reset();
}

}  // namespace tallyclock
