// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace tallyclock {

// The program's icon in the notification area while the main window is hidden
// there. Image 0 is the idle icon, image 1 the icon while a row is started.
//
// Where the desktop has no notification area, hiding minimises the main window
// instead of hiding it, so the taskbar can still bring it back; the states run
// as they do with a tray. An icon that is never set up (a program run without
// one) does nothing at all.
class TrayIcon {
  public:
    // The icon's state, with the numbers it has always been reported as.
    enum class State { NotSetUp = -1, NoIcon = 0, IconShown = 2 };
    enum class Click { Left, Right, Other };

    // The desktop's notification area as the icon uses it: the real one is a
    // QSystemTrayIcon; tests put a recording one in its place.
    class Shell {
      public:
        using ClickHandler = std::function<void(Click)>;

        virtual ~Shell() = default;
        // Whether the desktop has a notification area at this moment.
        virtual bool available() const = 0;
        virtual void add(const QIcon& icon, const QString& tip) = 0;
        // False when no icon is in the notification area.
        virtual bool modify(const QIcon& icon) = 0;
        // The tooltip of the icon shown; nothing when none is.
        virtual void setTip(const QString& tip) = 0;
        virtual void remove() = 0;
        // Clicks on the icon are reported here.
        virtual void setClickHandler(ClickHandler handler) = 0;
    };

    // What the icon asks of the rest of the program.
    struct Links {
        // Any timer row started (running, pausable or paused).
        std::function<bool()> anyRowStarted;
        // The compact window while it is open, else null.
        std::function<QWidget*()> compactWindow;
        // Shows the tray menu at the global point; the choice is carried out.
        std::function<void(const QPoint& globalPos)> popUpMenu;
        // The tooltip's text (the rows' times); kTip when not given.
        std::function<QString()> tip;
    };

    static constexpr const char* kTip = "Tallyclock";

    // A null shell means the desktop's notification area.
    explicit TrayIcon(std::unique_ptr<Shell> shell = nullptr);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The two images and the main window; no icon is shown yet.
    void setUp(QWidget* mainWindow, Links links);
    void addIcon(int image);
    // Fails (false) when no icon is in the notification area.
    bool changeIcon(int image);
    // Returns the new state; does nothing before setUp or after remove.
    State hideIntoTray(QWidget* window);
    State restore(QWidget* window);
    void remove();

    // Hides the main window, into the tray when no icon shows yet. Returns the
    // state found on entry.
    State hideMainWindow();
    // The main window's icon and the tray's show whether a row is started.
    // Returns the current state.
    State showRunningState();

    // While the icon shows, gives it the tooltip's text anew where that
    // changed; called with every tick, so a hover tells the remaining time.
    void refreshTip();

    // Shows the window again (SW_SHOW), un-minimised where it was minimised
    // for want of a tray.
    static void showWindow(QWidget* window);

    // A click on the icon, as the notification area reports it.
    void handleClick(Click click);

    State state() const { return state_; }
    const std::array<QIcon, 2>& images() const {
        image(0);
        image(1);
        return images_;
    }
    bool hasImages() const { return imagesSet_; }
    QWidget* mainWindow() const { return mainWindow_; }

  private:
    QIcon image(int index) const;
    // Out of sight: hidden, or minimised where no tray can bring it back.
    void putAway(QWidget* window);
    static void bringBack(QWidget* window);
    QString currentTip() const;

    std::unique_ptr<Shell> shell_;
    mutable std::array<QIcon, 2> images_;
    bool imagesSet_ = false;
    QPointer<QWidget> mainWindow_;
    Links links_;
    State state_ = State::NotSetUp;
    QString shownTip_;
};

}  // namespace tallyclock
