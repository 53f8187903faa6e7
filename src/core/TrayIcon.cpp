// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TrayIcon.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <QWidget>

#include "TallyclockResources.h"

namespace tallyclock {

namespace {

// The notification area of the running desktop.
class SystemTrayShell final : public TrayIcon::Shell {
  public:
    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void add(const QIcon& icon, const QString& tip) override {
        if (!icon_) {
            icon_ = std::make_unique<QSystemTrayIcon>();
            QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &receiver_,
                             [this](QSystemTrayIcon::ActivationReason reason) {
                                 if (!handler_)
                                     return;
                                 switch (reason) {
                                     case QSystemTrayIcon::Trigger:
                                         handler_(TrayIcon::Click::Left);
                                         break;
                                     case QSystemTrayIcon::Context:
                                         handler_(TrayIcon::Click::Right);
                                         break;
                                     default:
                                         handler_(TrayIcon::Click::Other);
                                         break;
                                 }
                             });
        }
        icon_->setIcon(icon);
        icon_->setToolTip(tip);
        icon_->show();
    }

    bool modify(const QIcon& icon) override {
        if (!icon_ || !icon_->isVisible())
            return false;
        icon_->setIcon(icon);
        return true;
    }

    void remove() override {
        if (icon_)
            icon_->hide();
    }

    void setClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }

  private:
    // Owns the connection to the icon's signal.
    QObject receiver_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    ClickHandler handler_;
};

}  // namespace

TrayIcon::TrayIcon(std::unique_ptr<Shell> shell) : shell_(std::move(shell)) {
    if (!shell_)
        shell_ = std::make_unique<SystemTrayShell>();
}

TrayIcon::~TrayIcon() {
    shell_->setClickHandler({});
}

void TrayIcon::setUp(QWidget* mainWindow, Links links) {
    mainWindow_ = mainWindow;
    links_ = std::move(links);
    // Read when first shown: start-up needs neither image.
    images_ = {};
    imagesSet_ = true;
    shell_->setClickHandler([this](Click click) { handleClick(click); });
    state_ = State::NoIcon;
}

QIcon TrayIcon::image(int index) const {
    const std::size_t slot = index == 1 ? 1 : 0;
    if (imagesSet_ && images_[slot].isNull())
        images_[slot] = iconResource(slot == 1 ? kRunningIconId : kIdleIconId);
    return images_[slot];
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
    if (shell_->available())
        window->hide();
    else
        window->showMinimized();
}

void TrayIcon::bringBack(QWidget* window) {
    if (window == nullptr)
        return;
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

TrayIcon::State TrayIcon::hideIntoTray(QWidget* window) {
    if (state_ == State::NotSetUp)
        return state_;
    if (state_ == State::NoIcon)
        addIcon(0);
    state_ = State::IconShown;
    putAway(window);
    return state_;
}

TrayIcon::State TrayIcon::restore(QWidget* window) {
    if (state_ == State::IconShown) {
        shell_->remove();
        state_ = State::NoIcon;
        bringBack(window);
    } else if (window != nullptr) {
        window->raise();
        window->activateWindow();
    }
    return state_;
}

void TrayIcon::remove() {
    if (state_ == State::NotSetUp)
        return;
    if (state_ == State::IconShown)
        shell_->remove();
    state_ = State::NotSetUp;
}

TrayIcon::State TrayIcon::hideMainWindow() {
    const State found = state_;
    if (found != State::NoIcon) {
        putAway(mainWindow_);
        return found;
    }
    hideIntoTray(mainWindow_);
    showRunningState();
    return found;
}

TrayIcon::State TrayIcon::showRunningState() {
    const int shown = links_.anyRowStarted && links_.anyRowStarted() ? 1 : 0;
    if (mainWindow_ != nullptr && hasImages())
        mainWindow_->setWindowIcon(image(shown));
    changeIcon(shown);
    return state_;
}

void TrayIcon::handleClick(Click click) {
    switch (click) {
        case Click::Left: {
            QWidget* window = links_.compactWindow ? links_.compactWindow() : nullptr;
            if (window == nullptr)
                window = mainWindow_;
            if (window == nullptr)
                return;
            bringBack(window);
            window->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
        case Click::Right:
            if (mainWindow_ != nullptr)
                mainWindow_->activateWindow();
            if (links_.popUpMenu)
                links_.popUpMenu(QCursor::pos());
            break;
        case Click::Other:
            break;
    }
}

}  // namespace tallyclock
