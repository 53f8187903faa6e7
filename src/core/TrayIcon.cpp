// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TrayIcon.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "TallyclockResources.h"

namespace tallyclock {

namespace {

// An XEmbed tray icon is a window of ours, so a modal dialog blocks its
// clicks like any other window's. The clicks are taken from the X server's
// events while a dialog is modal, so the icon can bring the dialog forward.
// (A StatusNotifierItem icon is reached over D-Bus and is never blocked.)
class ModalClickFilter final : public QAbstractNativeEventFilter {
  public:
    // Without a usable X11 connection or the extension, inputOpcode_ stays 0 and nativeEventFilter
    // recognises core button presses only.
    explicit ModalClickFilter(std::function<void(TrayIcon::Click)> click)
        : click_(std::move(click)) {
        // Qt reads the mouse through XInput 2 where the server has it.
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection == nullptr)
            return;
        // The protocol wants the length without the closing zero: sizeof gives 16 here, so 15 is
        // sent.
        static constexpr char kName[] = "XInputExtension";
        const xcb_query_extension_cookie_t cookie =
            xcb_query_extension(connection, sizeof kName - 1, kName);
        // This waits for the server's answer. The opcode is handed out by the running server, so
        // it has to be asked for and can't be a constant. The reply is allocated by xcb and
        // belongs to the caller, hence the free.
        if (xcb_query_extension_reply_t* reply =
                xcb_query_extension_reply(connection, cookie, nullptr)) {
            if (reply->present)
                inputOpcode_ = reply->major_opcode;
            std::free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // With no modal dialog the icon receives its clicks itself and reports them through
        // activated; taking them here as well would report each one twice.
        if (eventType != "xcb_generic_event_t" || QApplication::activeModalWidget() == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = 0;
        std::uint32_t button = 0;
        // The top bit only marks an event sent by another client. Masked, 0x84 and 0x04 both read
        // as 4, a button press.
        const int type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS) {
            const auto* press = static_cast<const xcb_button_press_event_t*>(message);
            window = press->event;
            button = press->detail;
        } else if (type == XCB_GE_GENERIC && inputOpcode_ != 0) {
            // XI_ButtonPress: the button at byte 16, the event window at 24.
            const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
            constexpr std::uint16_t kXiButtonPress = 4;
            // All generic events share one type code, so the extension's opcode and its own event
            // number together tell a press from the rest.
            if (generic->extension != inputOpcode_ || generic->event_type != kXiButtonPress)
                return false;
            const auto* bytes = static_cast<const unsigned char*>(message);
            std::memcpy(&button, bytes + 16, sizeof button);
            std::memcpy(&window, bytes + 24, sizeof window);
        } else {
            return false;
        }
        // Only left (1) and right (3) count; the middle button and the wheel pass through. The
        // window test comes last because it walks all top-level widgets.
        if ((button != 1 && button != 3) || !isTrayIconWindow(window))
            return false;
        // The handler runs to its end before the event is reported as taken; returning true keeps
        // Qt from processing the press any further.
        click_(button == 3 ? TrayIcon::Click::Right : TrayIcon::Click::Left);
        return true;
    }

  private:
    static bool isTrayIconWindow(xcb_window_t window) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [window](const QWidget* widget) {
            // The order matters: winId() would create a native window for a widget that has none
            // yet, so the created flag is tested first. The class is private to Qt and can only be
            // known by its name.
            return widget->testAttribute(Qt::WA_WState_Created) &&
                   qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
                   widget->winId() == window;
        });
    }

    std::function<void(TrayIcon::Click)> click_;
    std::uint8_t inputOpcode_ = 0;
};

// The notification area of the running desktop.
class SystemTrayShell final : public TrayIcon::Shell {
  public:
    SystemTrayShell() {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // The handler is looked up at the time of the click, so the filter can be installed
            // before setClickHandler is called, and an emptied handler silences it.
            modalClicks_ = std::make_unique<ModalClickFilter>([this](TrayIcon::Click click) {
                if (handler_)
                    handler_(click);
            });
            QCoreApplication::instance()->installNativeEventFilter(modalClicks_.get());
        }
    }
    ~SystemTrayShell() override {
        // The application object may already be gone when the shell is destroyed.
        if (modalClicks_ && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(modalClicks_.get());
    }

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void add(const QIcon& icon, const QString& tip) override {
        // Made once, on the first add. remove() merely hides the icon, so a later add shows the
        // same object again and the signal is not connected a second time.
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
                                     // Double and middle clicks end up here, and handleClick does
                                     // nothing for them.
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
        // A hidden icon counts as none, since remove() keeps the object.
        if (!icon_ || !icon_->isVisible())
            return false;
        icon_->setIcon(icon);
        return true;
    }

    void setTip(const QString& tip) override {
        // Qt hands it to the StatusNotifierItem where the desktop has one, to
        // the XEmbed icon's tooltip otherwise.
        if (icon_)
            icon_->setToolTip(tip);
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
    std::unique_ptr<ModalClickFilter> modalClicks_;
};

}  // namespace

TrayIcon::TrayIcon(std::unique_ptr<Shell> shell) : shell_(std::move(shell)) {
    if (!shell_)
        shell_ = std::make_unique<SystemTrayShell>();
}

TrayIcon::~TrayIcon() {
    // The handler captures this, and shell_, declared first, is destroyed after links_ and the
    // other members. Emptying the handler keeps a late click from reaching them.
    shell_->setClickHandler({});
}

void TrayIcon::setUp(QWidget* mainWindow, Links links) {
    mainWindow_ = mainWindow;
    links_ = std::move(links);
    // Read when first shown: start-up needs neither image.
    images_ = {};
    // From here on image() may load; before setUp it hands out null icons.
    imagesSet_ = true;
    shell_->setClickHandler([this](Click click) { handleClick(click); });
    state_ = State::NoIcon;
}

QIcon TrayIcon::image(int index) const {
    // Any index but 1 means the idle image, so 5 gives slot 0. The array is mutable because this
    // const method fills it on first use; a slot that is still null is tried again at the next
    // call.
    const std::size_t slot = index == 1 ? 1 : 0;
    if (imagesSet_ && images_[slot].isNull())
        images_[slot] = iconResource(slot == 1 ? kRunningIconId : kIdleIconId);
    return images_[slot];
}

QString TrayIcon::currentTip() const {
    return links_.tip ? links_.tip() : QString::fromLatin1(kTip);
}

// Leaves state_ alone; hideIntoTray moves it to IconShown. The text is kept so that refreshTip can
// tell whether a later one differs.
void TrayIcon::addIcon(int image) {
    shownTip_ = currentTip();
    shell_->add(this->image(image), shownTip_);
}

void TrayIcon::refreshTip() {
    if (state_ != State::IconShown)
        return;
    QString tip = currentTip();
    if (tip == shownTip_)
        return;
    shownTip_ = std::move(tip);
    shell_->setTip(shownTip_);
}

bool TrayIcon::changeIcon(int image) {
    return shell_->modify(this->image(image));
}

void TrayIcon::putAway(QWidget* window) {
    if (window == nullptr)
        return;
    // Asked anew each time, so a tray that appears or goes away while the program runs is taken
    // into account.
    if (shell_->available())
        window->hide();
    else
        window->showMinimized();
}

void TrayIcon::bringBack(QWidget* window) {
    if (window == nullptr)
        return;
    // show() alone would leave a minimised window minimised. Raising and activating come after,
    // once the window is visible.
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
    // With an icon already shown only the window is put away, so a second call adds no second
    // icon. A new icon starts with the idle image; hideMainWindow corrects it right after through
    // showRunningState.
    if (state_ == State::NoIcon)
        addIcon(0);
    state_ = State::IconShown;
    putAway(window);
    return state_;
}

TrayIcon::State TrayIcon::restore(QWidget* window) {
    // Only a shown icon leads to bringBack. In the other states the window is raised and activated
    // but not shown, so a hidden one stays hidden.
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
    // After this hideIntoTray does nothing until setUp is called again.
    state_ = State::NotSetUp;
}

TrayIcon::State TrayIcon::hideMainWindow() {
    const State found = state_;
    // The state on entry is what the caller gets, not the new one: the first hide after setUp
    // returns NoIcon (0) although state() is IconShown (2) afterwards.
    if (found != State::NoIcon) {
        putAway(mainWindow_);
        return found;
    }
    hideIntoTray(mainWindow_);
    showRunningState();
    return found;
}

TrayIcon::State TrayIcon::showRunningState() {
    // A missing link counts as no row started.
    const int shown = links_.anyRowStarted && links_.anyRowStarted() ? 1 : 0;
    if (mainWindow_ != nullptr && hasImages())
        mainWindow_->setWindowIcon(image(shown));
    // The result is not needed: with no icon in the tray the shell returns false and only the
    // window's icon has changed.
    changeIcon(shown);
    return state_;
}

void TrayIcon::handleClick(Click click) {
    // A dialog the user left open behind other windows comes forward: its
    // loop is what the program waits on, and the menu's commands would only
    // stack up behind it.
    if (click != Click::Other) {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            bringBack(dialog);
            return;
        }
    }
    switch (click) {
        case Click::Left: {
            // An open compact window takes precedence over the main window. Both may be null, the
            // main one also after its destruction, as the QPointer then clears itself.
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
            // This activates the main window without showing it, so a hidden one stays in the tray
            // while the menu is open.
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
