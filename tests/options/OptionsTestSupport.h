// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "options/OptionsDialog.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "support/TestProfile.h"

namespace tallyclock::test {

// A main window that records what the dialog has it do; the tick is a real
// timer so its new interval can be seen.
class RecordingHost : public OptionsHost {
  public:
    QRect frame{100, 100, 300, 120};
    int innerWidth = 80;
    QSize displaySize{82, 22};
    QTimer tick;
    std::vector<int> restarts;
    int appearancePasses = 0;
    int compactLayouts = 0;

    QRect mainWindowFrame() const override { return frame; }
    int panelDisplayInnerWidth() const override { return innerWidth; }
    QSize rowDisplaySize() const override { return displaySize; }
    void restartTick(int intervalMs) override {
        restarts.push_back(intervalMs);
        tick.stop();
        tick.start(intervalMs);
    }
    void applyAppearance() override { ++appearancePasses; }
    void layoutCompactWindow() override { ++compactLayouts; }
};

// Replaces the whole text of an edit by typing.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // Text the keyboard cannot name, as an input method delivers it:
            // a character outside the BMP in one event.
            const QString character = text.mid(i, c.isHighSurrogate() ? 2 : 1);
            i += character.size() - 1;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QApplication::sendEvent(edit, &release);
        }
    }
}

}  // namespace tallyclock::test
