// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tallyclock {

// Names the controls of a dialog that have no text of their own for screen
// readers: each takes the text of the label it is read with, the nearest on
// its line to its left or else the nearest above it, and that label's
// mnemonic, where its text has one, moves the focus there. Arrows of an
// up-down are described by the control they step. A name given already stays.
void nameControlsFromLabels(QWidget& dialog);

}  // namespace tallyclock
