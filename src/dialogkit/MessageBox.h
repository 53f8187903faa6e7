// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "AppIdentity.h"

class QWidget;

namespace tallyclock {

// The fixed kinds of message box. Any other value shows the stop icon with OK.
enum class MessageKind : int {
    Stop = 0,
    Exclamation = 1,  // OK, exclamation
    YesNo = 2,        // Yes, No, question
    YesNoCancel = 3,  // Yes, No, Cancel, question
    Information = 4,  // OK, information
    Plain = 5,        // OK, no icon
};

// The button that ended the box, with the values callers know from Windows.
enum class MessageResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

inline constexpr const char* kMessageCaption = kAppName;

// Shows a modal message box captioned "Tallyclock", centred over the owner's
// client area (over the screen when there is no owner or it is hidden), and
// returns the button pressed. Escape answers Cancel, No or OK, whichever the
// kind has.
MessageResult showMessage(QWidget* owner, int kind, const QString& text);
MessageResult showMessage(QWidget* owner, MessageKind kind, const QString& text);
// The same box, closed as if by Escape when nobody has answered it within timeoutMs.
MessageResult showMessage(QWidget* owner, MessageKind kind, const QString& text, int timeoutMs);

// Centres the window over its parent's client area (overParent and a parent
// exists) or over the screen, without resizing, raising or activating it.
// A window larger than the area gets negative offsets.
void centerWindow(QWidget* window, bool overParent);

// Test support: the next showMessage returns this answer at once without
// showing anything; MessageResult::None clears it. One answer serves one box.
void setNextMessageAnswer(MessageResult answer);

// What the last showMessage was asked to show, answered or not.
struct MessageRequest {
    int kind = 0;
    QString text;
    bool hadOwner = false;
};
std::optional<MessageRequest> lastMessageRequest();
void clearLastMessageRequest();

}  // namespace tallyclock
