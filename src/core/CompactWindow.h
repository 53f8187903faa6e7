// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "core/TrayIcon.h"

class QComboBox;
class QLabel;

namespace tallyclock {

struct AppOptions;
class LayeredWindowSupport;
class SettingsStore;
class CompactWindow;

// The timer panel's controls the compact window works with, row i at index i.
struct CompactWindowParts {
    // A row with an entry above index 0 ("---") moves into the compact window;
    // the entry's text is the display's tooltip.
    std::array<QComboBox*, 3> settingLists{};
    std::array<QLabel*, 3> displays{};
    QWidget* panel = nullptr;       // where the displays live while it is closed
    QWidget* mainWindow = nullptr;  // its corners place the compact window
};

// What the compact window asks of the rest of the program.
struct CompactWindowActions {
    // Hides the main window (into the tray when no icon shows); returns the
    // tray state found on entry.
    std::function<TrayIcon::State()> hideMainWindow;
    // Takes the tray icon away again and shows the main window in front.
    std::function<void()> restoreMainWindow;
    std::function<void()> showMainWindow;
    // Row i's popup at a global point; the choice is carried out.
    std::function<void(int row, const QPoint& globalPos)> popUpRowMenu;
    // The window just opened (the widget) or closed (null).
    std::function<void(QWidget* window)> windowChanged;
};

namespace detail {

// The frameless, always-on-top window itself; one per opening.
class CompactWindowWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CompactWindowWidget(CompactWindow& owner);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    CompactWindow& owner_;
    QPoint pressPos_;
    QPoint dragOffset_;
    bool pressed_ = false;
    bool manualDrag_ = false;
};

}  // namespace detail

// The small window that borrows the displays of the rows with a setting
// selected, so the running times stay in sight while the main window is away.
// The displays are the panel's own widgets, re-parented: the tick keeps
// writing to them and their colours go with them. Closing gives them back.
class CompactWindow {
  public:
    // Edge of a sunken window border; half of it is cut off each display.
    static constexpr int kSystemEdge = 2;
    // The thin frame drawn around the window.
    static constexpr int kBorder = 1;

    CompactWindow(const CompactWindowParts& parts, CompactWindowActions actions,
                  const AppOptions& options, const SettingsStore& store,
                  LayeredWindowSupport& layered);
    ~CompactWindow();
    CompactWindow(const CompactWindow&) = delete;
    CompactWindow& operator=(const CompactWindow&) = delete;

    // Command 213: opens it, or closes it when it is open.
    void toggle();
    // With no row selected it closes again at once and stays closed.
    void open();
    void close();
    bool isOpen() const { return window_ != nullptr; }
    QWidget* window() const { return window_; }

    // Sizes and places the window and its displays from the options; does
    // nothing while it is closed.
    void layout();

    // The tray state that the last opening found.
    TrayIcon::State savedTrayState() const { return savedTrayState_; }
    // Rows in the window, top to bottom, and each one's tooltip.
    const std::vector<int>& rows() const { return rows_; }
    QString toolTipFor(int row) const;
    // The row whose display lies under a point of the window; -1 for none.
    int rowAt(const QPoint& pos) const;

  private:
    friend class detail::CompactWindowWidget;

    void finishClosing();
    void doubleClicked();
    void rowMenu(int row, const QPoint& globalPos);

    CompactWindowParts parts_;
    CompactWindowActions actions_;
    const AppOptions& options_;
    const SettingsStore& store_;
    LayeredWindowSupport& layered_;
    QPointer<detail::CompactWindowWidget> window_;
    std::vector<int> rows_;
    std::array<QString, 3> names_;
    TrayIcon::State savedTrayState_ = TrayIcon::State::NoIcon;
    bool closing_ = false;
};

}  // namespace tallyclock
