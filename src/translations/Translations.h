// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/UiLanguage.h"

namespace tallyclock {

// Puts the program's texts, Qt's own (the standard buttons of message boxes
// and choosers) and the texts made below the interface into the language.
// Japanese is the source language, so it needs no translation of ours. Call
// after the application object exists and before the first window; calling
// again replaces the earlier choice.
void installTranslations(UiLanguage language);

// The language chosen from the environment, installed.
UiLanguage installTranslationsFromEnvironment();

}  // namespace tallyclock
