// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tallyclock {

// Names the controls of a dialog that have no text of their own for screen
// readers: each takes the text of the label placed before it, as a dialog
// template reads (a label, then the control it labels). Arrows of an up-down
// are described by the control they step. A name given already stays.
void nameControlsFromLabels(QWidget& dialog);

}  // namespace tallyclock
