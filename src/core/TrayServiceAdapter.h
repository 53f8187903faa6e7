// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <memory>

#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TimerPanel.h"
#include "core/TrayService.h"
#include "desktop/CompactWindow.h"
#include "desktop/TrayIcon.h"

namespace tallyclock {

// The main window's tray service over the notification-area icon; it also
// owns the compact window (213), which hides the main window into the tray.
class TrayServiceAdapter final : public TrayService, public TrayHost {
  public:
    // The shell goes straight to the icon; the frame is unknown until setUp(), so a TrayHost
    // question asked earlier gets false or null.
    explicit TrayServiceAdapter(std::unique_ptr<TrayShell> shell = nullptr)
        : icon_(std::move(shell)) {}

    // Must run before the other calls have a frame to work with. frame_ is set first because the
    // icon receives this object as its host and the host methods read frame_.
    void setUp(MainFrame& frame) override {
        frame_ = &frame;
        icon_.setUp(&frame, this);

        TimerPanel* panel = frame.panel();
        CompactWindowParts parts;
        for (int i = 0; i < command::kRowCount; ++i) {
            parts.settingLists[static_cast<std::size_t>(i)] = panel->combo(i);
            parts.displays[static_cast<std::size_t>(i)] = panel->display(i);
        }
        parts.panel = panel;
        parts.mainWindow = &frame;
        CompactWindowActions actions;
        // The actions capture this, not the frame, so they read frame_ at the time of the call.
        // This one passes the icon's answer on, which hideMainWindow() below drops.
        actions.hideMainWindow = [this] { return icon_.hideMainWindow(); };
        actions.restoreMainWindow = [this] { icon_.restore(frame_); };
        actions.showMainWindow = [this] { TrayIcon::showWindow(frame_); };
        actions.popUpRowMenu = [this](int row, const QPoint& at) { frame_->popUpRowMenu(row, at); };
        // A null window is reported to the frame as well, so that it does not keep a stale
        // pointer; shortcuts need a real window.
        actions.windowChanged = [this](QWidget* window) {
            frame_->setCompactWindow(window);
            if (window != nullptr)
                frame_->installShortcuts(window);
        };
        const CoreServices& services = frame.services();
        // Built before the layout callback is installed, since that callback uses compact_ without
        // a check.
        compact_ = std::make_unique<CompactWindow>(parts, std::move(actions), services.options,
                                                   services.store, services.layered);
        // The appearance pass lays an open compact window out again.
        frame.setCompactLayout([this] { compact_->layout(); });
    }
    int state() const override { return icon_.state(); }
    void hideIntoTray() override { icon_.hideIntoTray(frame_); }
    void hideMainWindow() override { icon_.hideMainWindow(); }
    void changeIcon(int image) override { icon_.changeIcon(image); }
    void remove() override { icon_.remove(); }
    void toggleCompactWindow() override {
        // Before setUp() there is no compact window and the command does nothing.
        if (compact_)
            compact_->toggle();
    }

    // TrayHost
    bool anyRowStarted() const override { return frame_ != nullptr && frame_->anyRowRunning(); }
    QWidget* compactWindow() const override {
        return frame_ != nullptr ? frame_->compactWindow() : nullptr;
    }
    void popUpTrayMenu(const QPoint& at) override {
        if (frame_ != nullptr)
            frame_->popUpTrayMenu(at);
    }

    TrayIcon& icon() { return icon_; }
    // Null until setUp(); the adapter keeps ownership.
    CompactWindow* compact() const { return compact_.get(); }

  private:
    TrayIcon icon_;
    MainFrame* frame_ = nullptr;
    // Declared last, so it is destroyed first, while the icon and frame pointer its actions use
    // still exist.
    std::unique_ptr<CompactWindow> compact_;
};

}  // namespace tallyclock
