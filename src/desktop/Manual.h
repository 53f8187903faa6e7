// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "settings/UiLanguage.h"

class QWidget;

namespace tallyclock {

// The manual's index page for a program in programDir: where an install puts
// it relative to the program (also staged so in the build tree, and true for
// any prefix and DESTDIR), else in the configured install folder (a program
// copied elsewhere). The English manual is index.en.html beside the Japanese
// index.html; without it the Japanese one is opened. Empty when neither exists.
QString findManual(const QString& programDir, UiLanguage language = UiLanguage::Japanese);

// What the help command opens: the help page set at build time, or else the
// manual found for the running program in the interface's language (empty
// when there is none).
QString helpTarget();

// Opens the help target with the desktop. When it cannot be opened, now or
// when the desktop's opener gives up, tell receives the message; without a
// tell the message shows in a message box over the owner.
void openHelp(QWidget* owner, const QString& target,
              std::function<void(const QString& message)> tell = {});

inline constexpr const char* kHelpFailedText =
    QT_TRANSLATE_NOOP("Dialog", "ﾍﾙﾌﾟを開けませんでした。　　");

}  // namespace tallyclock
