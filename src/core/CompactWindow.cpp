// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CompactWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "desktop/LayeredWindowSupport.h"
#include "settings/AppOptions.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"

namespace tallyclock {

namespace {

// Room of a setting name taken from a row's list, in characters.
constexpr std::size_t kNameRoom = 299;

}  // namespace

namespace detail {

// Runs the small always-on-top window: opening moves the display labels of rows with a selected
// setting out of the panel into a new widget, and closing moves them back. The widget turns mouse,
// tooltip and close events into calls on its CompactWindow, which holds the rows and names and
// reaches the rest of the program through callbacks. A normal close passes through the widget's
// closeEvent to finishClosing; an opening that finds no row calls finishClosing directly. While
// that runs, closing_ keeps a callback from opening or closing the window again.
CompactWindowWidget::CompactWindowWidget(CompactWindow& owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      owner_(owner) {
    setObjectName(QStringLiteral("CompactWindow"));
    setWindowTitle(QString());
    setMouseTracking(false);
    // It stays on top while other windows are active: the names show anyway.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

// Returns true for a tooltip event even where no display lies, so QWidget's own tooltip handling
// does not run for it. help->pos() is in window coordinates, as rowAt needs.
bool CompactWindowWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = owner_.rowAt(help->pos());
        if (row >= 0) {
            QToolTip::showText(help->globalPos(), owner_.toolTipFor(row), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CompactWindowWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 101 by 61
    // window passes 100 by 60 to keep the right and bottom lines inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CompactWindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The drag starts once the pointer moves, so a double click still
        // reaches the window.
        pressed_ = true;
        manualDrag_ = false;
        pressPos_ = event->globalPosition().toPoint();
        // The pointer's distance from the window's corner, held constant by a manual drag: a press
        // at (510, 305) on a window at (500, 300) gives (10, 5), so a pointer at (530, 325) puts
        // the window at (520, 320).
        dragOffset_ = pressPos_ - pos();
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        const int row = owner_.rowAt(event->position().toPoint());
        // On the next turn of the event loop, not inside this handler: the
        // menu's loop runs its command, and a command that closes this window
        // (a shutdown under the settings editor) would delete it under the
        // handler.
        if (row >= 0)
            QTimer::singleShot(0, this, [this, row, at = event->globalPosition().toPoint()] {
                owner_.rowMenu(row, at);
            });
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CompactWindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!manualDrag_) {
        if ((global - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return;
        // The window manager moves the window where it can; elsewhere the
        // window follows the pointer itself.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            // The window system owns the drag from here and the button's release may not arrive,
            // so the press is forgotten now; otherwise a later move could start a second drag.
            pressed_ = false;
            return;
        }
        // Skips the distance test for the rest of this drag, so the window keeps following when
        // the pointer comes back near the press point.
        manualDrag_ = true;
    }
    move(global - dragOffset_);
}

void CompactWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        manualDrag_ = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void CompactWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        event->accept();
        owner_.doubleClicked();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CompactWindowWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    owner_.finishClosing();
}

}  // namespace detail

CompactWindow::CompactWindow(const CompactWindowParts& parts, CompactWindowActions actions,
                             const AppOptions& options, const SettingsStore& store,
                             LayeredWindowSupport& layered)
    : parts_(parts),
      actions_(std::move(actions)),
      options_(options),
      store_(store),
      layered_(layered) {}

// An open window still hands its labels back here, so the panel's controls and the callbacks must
// still be usable when this object is destroyed.
CompactWindow::~CompactWindow() {
    close();
}

void CompactWindow::toggle() {
    if (isOpen())
        close();
    else
        open();
}

void CompactWindow::open() {
    if (isOpen() || closing_)
        return;
    auto* window = new detail::CompactWindowWidget(*this);
    window_ = window;
    rows_.clear();
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        QComboBox* list = parts_.settingLists[index];
        QLabel* display = parts_.displays[index];
        // Cleared before the row is tested, so a row left out this time keeps no tooltip from an
        // earlier opening.
        names_[index].clear();
        if (list == nullptr || display == nullptr || list->currentIndex() < 1)
            continue;
        // Qt hides a widget when its parent changes, hence the show() that follows. From here the
        // label is a child of this window until finishClosing takes it back.
        display->setParent(window);
        display->show();
        names_[index] = QString::fromStdString(
            std::string(utf8Prefix(list->currentText().toStdString(), kNameRoom)));
        rows_.push_back(i);
    }
    if (rows_.empty()) {
        // Nothing to show: it closes as it opens, giving everything back.
        finishClosing();
        return;
    }
    // Placed while the main window has not yet been hidden by this opening, since the position may
    // come from its frame or from row 0's list.
    layout();
    layered_.followActivation(window, options_);
    window->show();
    layered_.applyActivation(window, window->isActiveWindow(), options_);
    if (actions_.windowChanged)
        actions_.windowChanged(window);
    savedTrayState_ = actions_.hideMainWindow ? actions_.hideMainWindow() : TrayIcon::State::NoIcon;
}

void CompactWindow::close() {
    if (window_ != nullptr && !closing_)
        window_->close();
}

// Row 0's label gives the size for all rows, even when row 0 is not in the window. With labels of
// 100 by 20 and three rows, h is 1, the labels go to (0, 0), (0, 20) and (0, 40), and the window
// becomes 101 by 61.
void CompactWindow::layout() {
    QWidget* window = window_;
    QLabel* first = parts_.displays[0];
    if (window == nullptr || first == nullptr || rows_.empty())
        return;
    const int h = kSystemEdge / 2;
    const int w = first->width();
    const int r = first->height();
    const int width = w + h;

    // Client coordinates start inside the border.
    int y = -h;
    for (int row : rows_) {
        parts_.displays[static_cast<std::size_t>(row)]->move(kBorder - h, kBorder + y);
        y += r;
    }
    const int height = y + 2 * h;

    const QRect frame = parts_.mainWindow != nullptr ? parts_.mainWindow->frameGeometry() : QRect();
    // Built from x plus width because QRect::right() is one less. A frame at x 100 and 300 wide
    // gives 400, so a window 101 wide starts at 299 and ends flush with it.
    const int right = frame.x() + frame.width();
    const int bottom = frame.y() + frame.height();
    QPoint corner;
    // -1 takes the stored coordinates, 1 to 4 go clockwise round the main window's corners from
    // the top left, and other values place the window beside row 0's list.
    switch (options_.compactPosition) {
        case -1:
            corner = QPoint(options::kCompactX.read(store_), options::kCompactY.read(store_));
            break;
        case 1:
            corner = frame.topLeft();
            break;
        case 2:
            corner = QPoint(right - width, frame.y());
            break;
        case 3:
            corner = QPoint(right - width, bottom - height);
            break;
        case 4:
            corner = QPoint(frame.x(), bottom - height);
            break;
        default: {
            // Where the first display sits: right of row 0's list.
            const QComboBox* list = parts_.settingLists[0];
            if (list != nullptr)
                corner = list->mapToGlobal(QPoint(list->width(), 0));
            break;
        }
    }
    window->setGeometry(corner.x(), corner.y(), width, height);
}

QString CompactWindow::toolTipFor(int row) const {
    if (row < 0 || row > 2)
        return {};
    return names_[static_cast<std::size_t>(row)];
}

int CompactWindow::rowAt(const QPoint& pos) const {
    for (int row : rows_) {
        const QLabel* display = parts_.displays[static_cast<std::size_t>(row)];
        // A label's geometry is relative to its parent, so the point can be compared only while
        // the label is a child of this window. The check leaves out one already handed back while
        // rows_ still lists it.
        if (display->parentWidget() == window_ && display->geometry().contains(pos))
            return row;
    }
    return -1;
}

void CompactWindow::rowMenu(int row, const QPoint& globalPos) {
    if (window_ != nullptr)
        window_->activateWindow();
    if (actions_.popUpRowMenu)
        actions_.popUpRowMenu(row, globalPos);
}

void CompactWindow::doubleClicked() {
    // Closing first puts the labels back in the panel before the main window is asked for. Closing
    // may itself have called showMainWindow, so that callback has to bear two calls in a row.
    close();
    if (actions_.showMainWindow)
        actions_.showMainWindow();
}

void CompactWindow::finishClosing() {
    if (closing_)
        return;
    closing_ = true;
    // With NoIcon, the tray icon came from hiding the main window, so restoreMainWindow has to
    // take it away again; an icon found at opening leads to showMainWindow instead.
    if (savedTrayState_ != TrayIcon::State::NoIcon) {
        if (actions_.showMainWindow)
            actions_.showMainWindow();
    } else if (actions_.restoreMainWindow) {
        actions_.restoreMainWindow();
    }

    const QComboBox* firstList = parts_.settingLists[0];
    const int cw = firstList != nullptr ? firstList->width() : 0;
    const int ch = firstList != nullptr ? firstList->height() : 0;
    for (int i = 0; i < 3; ++i) {
        QLabel* display = parts_.displays[static_cast<std::size_t>(i)];
        if (display == nullptr)
            continue;
        // Must come before the window is deleted: Qt deletes children with their parent, and the
        // panel would lose its label for good.
        if (display->parentWidget() != parts_.panel) {
            display->setParent(parts_.panel);
            display->show();
        }
        // Also runs for labels that were never borrowed. With a list of 120 by 24, row 2's label
        // lands at (120, 48), right of its list.
        display->move(cw, i * ch);
    }
    rows_.clear();
    QWidget* window = window_;
    // Cleared before the hide and the callback below, so isOpen() is already false for code they
    // reach.
    window_ = nullptr;
    if (window != nullptr) {
        window->hide();
        // Deletion waits for the event loop because the widget's own closeEvent can still be on
        // the call stack.
        window->deleteLater();
    }
    if (actions_.windowChanged)
        actions_.windowChanged(nullptr);
    // Reset last, so an open() made from inside windowChanged(nullptr) is ignored.
    closing_ = false;
}

}  // namespace tallyclock
