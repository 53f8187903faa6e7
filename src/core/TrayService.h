// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

class MainFrame;

// What the main window needs of the notification-area icon. The program runs
// with this plain version (no icon: state -1, hiding does nothing) until a
// tray icon takes its place through Application::Config::makeTray.
class TrayService {
  public:
    virtual ~TrayService() = default;

    // After the main window and the tray menu exist.
    virtual void setUp(MainFrame& /*frame*/) {}
    // -1 not set up or removed, 0 set up without icon, 2 icon shown.
    virtual int state() const { return -1; }
    // Start-up with TSR on: the icon only, the main window stays hidden.
    virtual void hideIntoTray() {}
    // Commands 204 and 215, and the close button while closing goes to the tray.
    virtual void hideMainWindow() {}
    // The image (0 idle, 1 a row started) for the icon, after the window's own.
    virtual void changeIcon(int /*image*/) {}
    // Command 213: opens the compact window, or closes it when it is open.
    virtual void toggleCompactWindow() {}
    // The main window really closes.
    virtual void remove() {}
};

}  // namespace tallyclock
