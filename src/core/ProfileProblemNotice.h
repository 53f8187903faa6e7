// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "settings/ProblemReporter.h"

namespace tallyclock {

class DesktopNotifications;

// Tells the user that the profile could not be read or written: the line on
// standard error each time, and the first time in a session where the user
// looks: in a message box over the main window while it is shown, in a
// desktop notification while it is not (in the tray, behind the compact
// window). It waits for the event loop, so a failed write never opens a
// modal loop in the middle of the store's work; at the end of the program,
// when no event loop turn is left, finish() shows it at once.
class ProfileProblemNotice final : public QObject, public ProblemReporter {
  public:
    // The notification key, beside the rows' and the failure notices' keys.
    static constexpr int kNotificationKey = 101;
    // How long the last message waits for an answer at the end of the program.
    static constexpr int kLastMessageMs = 30000;

    void setOwner(QWidget* owner) { owner_ = owner; }
    void setNotifications(DesktopNotifications* notifications) { notifications_ = notifications; }
    void reportProblem(const std::string& line) override;
    // Shows a problem not yet told, in a message box that ends after the
    // user's answer or after kLastMessageMs.
    void finish();

  private:
    void deliver();

    QPointer<QWidget> owner_;
    DesktopNotifications* notifications_ = nullptr;  // outlives the reports
    bool told_ = false;
    std::optional<QString> pending_;
};

}  // namespace tallyclock
