// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace tallyclock {

// What the options and speech dialogs share: the dialog font, a caption with
// only a close box, Escape doing nothing (Enter still presses the default
// button), centring on the screen when first shown, and the close box (or the
// window menu, or Alt+F4) asking whether to save before the dialog ends.
class TemplateDialog : public QDialog {
    Q_OBJECT
  protected:
    TemplateDialog(QWidget* owner, const QString& caption);

    // Ends the dialog with 0; the close box asks nothing afterwards.
    void finish();
    bool finished() const { return finished_; }
    // The answer to the close box's question; the dialog ends itself here,
    // through finish().
    virtual void closeBoxAnswered(bool save) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool finished_ = false;
    bool centred_ = false;
};

}  // namespace tallyclock
