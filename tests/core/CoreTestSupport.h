// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/MainFrame.h"
#include "core/Menus.h"
#include "core/TimerPanel.h"
#include "engine/TimeSource.h"
#include "platform/SoundRecorder.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "support/TestProfile.h"

namespace tallyclock::test {

// The real program on a profile and a fake clock, sound into a recorder and
// commands recorded instead of run.
struct Program {
    // The configuration keeps the addresses of clock and recorder, and lambdas that capture this
    // object, so a Program must stay where it was built. `adjust` runs after the defaults are set
    // and can override each of them. The result of initialise() is kept for the test to check.
    explicit Program(Profile& profile, Instant start = 1'700'000'000,
                     const std::function<void(Application::Config&)>& adjust = {})
        : clock(start) {
        Application::Config config;
        config.profilePath = profile.path();
        config.clock = &clock;
        config.outputs.recorder = &recorder;
        config.outputs.runCommand = [this](const std::string& text) { commands.push_back(text); };
        config.outputs.shellOpen = [this](const std::string& text) { opened.push_back(text); };
        config.deferSpeech = false;
        if (adjust)
            adjust(config);
        app = std::make_unique<Application>(std::move(config));
        initialised = app->initialise();
    }

    MainFrame& frame() const { return *app->mainFrame(); }
    TimerRow& row(int i) const { return app->row(i); }

    // The clock, the recorder and the two lists are declared before app, so they are destroyed
    // after it and outlive its use of them.
    FakeTimeSource clock;
    SoundRecorder recorder{false};
    std::vector<std::string> commands;
    std::vector<std::string> opened;
    std::unique_ptr<Application> app;
    bool initialised = false;
};

// The main window driven as a user does, and the texts it shows.
inline QString text(const MenuSet& menus, int id) {
    // An unknown id gives a visible marker, so a comparison fails with a readable text and not on
    // a null pointer.
    QAction* action = menus.action(id);
    return action != nullptr ? action->text() : QStringLiteral("<none>");
}

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

inline void showActive(MainFrame& frame) {
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
}

// Qt's codes for the letter keys equal the capital letters, so pass 'S', not 's'. The key goes to
// the native window, which exists once the frame has been shown.
inline void press(MainFrame& frame, char key) {
    QTest::keyClick(frame.windowHandle(), Qt::Key(key), Qt::ControlModifier);
}

inline void clickButton(MainFrame& frame, int row) {
    QTest::mouseClick(frame.panel()->button(row), Qt::LeftButton);
}

// Chooses the entry in a row's list the way a user does with the keyboard.
inline void choose(MainFrame& frame, int row, const QString& name) {
    // The check on `target` comes before the loops because findText() gives -1 for a missing name.
    // At most one loop runs, moving one entry per key.
    QComboBox* combo = frame.panel()->combo(row);
    combo->setFocus();
    const int target = combo->findText(name);
    QVERIFY2(target >= 0, qPrintable(name));
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

}  // namespace tallyclock::test
