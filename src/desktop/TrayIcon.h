// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "AppIdentity.h"

class QSystemTrayIcon;
class QWidget;

namespace tallyclock {

// The desktop's notification area, as the tray icon uses it. The real one is
// a QSystemTrayIcon; tests put a recording one in its place.
class TrayShell {
  public:
    enum class Click { Left, Right, Other };
    using ClickHandler = std::function<void(Click)>;

    virtual ~TrayShell() = default;
    // Whether the desktop has a notification area at this moment.
    virtual bool available() const = 0;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    // False when no icon is in the notification area.
    virtual bool modify(const QIcon& icon) = 0;
    virtual void remove() = 0;
    // Clicks on the icon are reported here.
    virtual void setClickHandler(ClickHandler handler) = 0;
};

// The notification area of the running desktop.
class SystemTrayShell final : public QObject, public TrayShell {
    Q_OBJECT
  public:
    SystemTrayShell();
    ~SystemTrayShell() override;

    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    bool modify(const QIcon& icon) override;
    void remove() override;
    void setClickHandler(ClickHandler handler) override;

  private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    ClickHandler handler_;
};

// What the tray icon needs of the rest of the program.
class TrayHost {
  public:
    virtual ~TrayHost() = default;
    // Any timer row started (running, pausable or paused).
    virtual bool anyRowStarted() const = 0;
    // The compact window while it is open, else null.
    virtual QWidget* compactWindow() const = 0;
    // Shows the tray menu at the global point; the choice is carried out.
    virtual void popUpTrayMenu(const QPoint& globalPos) = 0;
};

// The program's icon in the notification area while the main window is hidden
// there. Image 0 is the idle icon, image 1 the icon while a row is started.
//
// Where the desktop has no notification area, hiding minimises the main window
// instead of hiding it, so the taskbar can still bring it back; the states run
// as they do with a tray.
class TrayIcon {
  public:
    static constexpr int kNotSetUp = -1;
    static constexpr int kNoIcon = 0;
    static constexpr int kIconShown = 2;
    static constexpr const char* kTip = kAppName;

    // A null shell means the desktop's notification area.
    explicit TrayIcon(std::unique_ptr<TrayShell> shell = nullptr);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The two images and the main window; no icon is shown yet.
    void setUp(QWidget* mainWindow, TrayHost* host);
    void addIcon(int image);
    // Fails (false) when no icon is in the notification area.
    bool changeIcon(int image);
    // Returns the new state; does nothing with state -1.
    int hideIntoTray(QWidget* window);
    int restore(QWidget* window);
    void remove();

    // Hides the main window, into the tray when no icon shows yet. Returns the
    // state found on entry.
    int hideMainWindow();
    // The main window's icon and the tray's show whether a row is started.
    // Returns the current state.
    int showRunningState();

    // Shows the window again (SW_SHOW), un-minimised where it was minimised
    // for want of a tray.
    static void showWindow(QWidget* window);

    // A click on the icon, as the notification area reports it.
    void handleClick(TrayShell::Click click);

    int state() const { return state_; }
    const std::array<QIcon, 2>& images() const { return images_; }
    bool hasImages() const { return !images_[0].isNull(); }
    QWidget* mainWindow() const { return mainWindow_; }
    TrayShell& shell() { return *shell_; }

  private:
    QIcon image(int index) const;
    // Out of sight: hidden, or minimised where no tray can bring it back.
    void putAway(QWidget* window);
    static void bringBack(QWidget* window);

    std::unique_ptr<TrayShell> shell_;
    std::array<QIcon, 2> images_;
    QPointer<QWidget> mainWindow_;
    TrayHost* host_ = nullptr;
    int state_ = kNotSetUp;
};

}  // namespace tallyclock
