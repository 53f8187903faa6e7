// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <QWidget>

#include "TallyclockResources.h"

namespace tallyclock {

// Keeps the program's icon in the notification area and moves windows out of sight and back.
// Clicks travel from QSystemTrayIcon through the stored handler to TrayIcon::handleClick, which
// brings a window back or has the host pop up its menu. TrayIcon counts its state as -1 before
// setUp, 0 without an icon and 2 with one, and hideIntoTray does nothing until setUp has run.
SystemTrayShell::SystemTrayShell() = default;

// Defined here because the header merely forward-declares QSystemTrayIcon, and unique_ptr needs
// the full type to delete it.
SystemTrayShell::~SystemTrayShell() = default;

bool SystemTrayShell::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayShell::add(const QIcon& icon, const QString& tip) {
    // Created on the first add and kept afterwards, so the signal is connected once and a click is
    // not reported twice after several adds.
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // The handler is looked up at click time, so it may be set before or
                             // after add, and an empty one drops the click.
                             if (!handler_)
                                 return;
                             switch (reason) {
                                 case QSystemTrayIcon::Trigger:
                                     handler_(Click::Left);
                                     break;
                                 case QSystemTrayIcon::Context:
                                     handler_(Click::Right);
                                     break;
                                 default:
                                     handler_(Click::Other);
                                     break;
                             }
                         });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
}

bool SystemTrayShell::modify(const QIcon& icon) {
    // After remove() the object still exists but is hidden, so visibility has to be tested as well
    // as existence.
    if (!icon_ || !icon_->isVisible())
        return false;
    icon_->setIcon(icon);
    return true;
}

void SystemTrayShell::remove() {
    if (icon_)
        icon_->hide();
}

void SystemTrayShell::setClickHandler(ClickHandler handler) {
    handler_ = std::move(handler);
}

TrayIcon::TrayIcon(std::unique_ptr<TrayShell> shell) : shell_(std::move(shell)) {
    if (!shell_)
        shell_ = std::make_unique<SystemTrayShell>();
}

TrayIcon::~TrayIcon() {
    // The handler captures this, so it is taken out before the members it uses are destroyed.
    shell_->setClickHandler({});
}

void TrayIcon::setUp(QWidget* mainWindow, TrayHost* host) {
    mainWindow_ = mainWindow;
    host_ = host;
    images_ = {iconResource(kIdleIconId), iconResource(kRunningIconId)};
    shell_->setClickHandler([this](TrayShell::Click click) { handleClick(click); });
    state_ = kNoIcon;
}

QIcon TrayIcon::image(int index) const {
    // Any index other than 1 gives the idle image, which keeps the array access in range.
    return images_[index == 1 ? 1 : 0];
}

void TrayIcon::addIcon(int image) {
    shell_->add(this->image(image), QString::fromLatin1(kTip));
}

bool TrayIcon::changeIcon(int image) {
    return shell_->modify(this->image(image));
}

void TrayIcon::putAway(QWidget* window) {
    if (window == nullptr)
        return;
    // Asked anew on each call, because a notification area can come or go while the program runs.
    if (shell_->available())
        window->hide();
    else
        window->showMinimized();
}

void TrayIcon::bringBack(QWidget* window) {
    if (window == nullptr)
        return;
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void TrayIcon::showWindow(QWidget* window) {
    bringBack(window);
}

int TrayIcon::hideIntoTray(QWidget* window) {
    if (state_ == kNotSetUp)
        return kNotSetUp;
    if (state_ == kNoIcon)
        addIcon(0);
    // From kNoIcon this gives 0 + 2 = 2, kIconShown, the one value restore() takes the icon away
    // for.
    state_ += 2;
    putAway(window);
    return state_;
}

int TrayIcon::restore(QWidget* window) {
    if (state_ == kIconShown) {
        shell_->remove();
        state_ -= 2;
        bringBack(window);
    } else if (window != nullptr) {
        // With no icon to take away, the window is just brought to the front; it is not shown if
        // hidden.
        window->raise();
        window->activateWindow();
    }
    return state_;
}

void TrayIcon::remove() {
    if (state_ == kNotSetUp)
        return;
    if (state_ > 0)
        shell_->remove();
    state_ = kNotSetUp;
}

int TrayIcon::hideMainWindow() {
    const int found = state_;
    // With an icon already up, hideIntoTray() is bypassed, so the state is not raised a second
    // time.
    if (found != kNoIcon) {
        putAway(mainWindow_);
        return found;
    }
    hideIntoTray(mainWindow_);
    // hideIntoTray() adds the idle image; this swaps in the running one if a row is started.
    showRunningState();
    return found;
}

int TrayIcon::showRunningState() {
    const int shown = host_ != nullptr && host_->anyRowStarted() ? 1 : 0;
    if (mainWindow_ != nullptr && hasImages())
        mainWindow_->setWindowIcon(image(shown));
    // The result can be ignored: without an icon in the tray, modify() changes nothing.
    changeIcon(shown);
    return state_;
}

void TrayIcon::handleClick(TrayShell::Click click) {
    switch (click) {
        case TrayShell::Click::Left: {
            QWidget* window = host_ != nullptr ? host_->compactWindow() : nullptr;
            if (window == nullptr)
                window = mainWindow_;
            if (window == nullptr)
                return;
            // Uses bringBack() and not restore(), so the icon stays and the state does not change.
            bringBack(window);
            window->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
        case TrayShell::Click::Right:
            if (mainWindow_ != nullptr)
                mainWindow_->activateWindow();
            if (host_ != nullptr)
                host_->popUpTrayMenu(QCursor::pos());
            break;
        case TrayShell::Click::Other:
            break;
    }
}

}  // namespace tallyclock
