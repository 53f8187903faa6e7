// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace tallyclock {

// What the program's dialogs share: the dialog font, a caption with only a
// close box, Escape cancelling (the dialog ends as its close box ends it when
// told not to save; Enter still presses the default button), centring on the
// screen when first shown, names for screen readers, and the close box (or the
// window menu, or Alt+F4) asking whether to save before the dialog ends, where
// the dialog asks that.
class TemplateDialog : public QDialog {
    Q_OBJECT
  protected:
    enum class CloseBox { AsksToSave, Closes };

    TemplateDialog(QWidget* owner, const QString& caption, CloseBox closeBox);

    // Ends the dialog with 0; the close box does nothing more afterwards.
    void finish();
    bool finished() const { return finished_; }
    // The close box was pressed: the answer to its question, or false when
    // it asks none. The dialog ends afterwards unless it ended itself here.
    virtual void closeBoxAnswered(bool save) = 0;
    // Asked first when the close box or Escape would end the dialog: false
    // keeps it open (the user chose to stay).
    virtual bool mayClose() { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // A dialog larger than its screen's free area scrolls inside one that fits.
    void fitToScreen();

    CloseBox closeBox_;
    bool finished_ = false;
    bool centred_ = false;
};

}  // namespace tallyclock
