// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>

class QPushButton;

namespace tallyclock {

// A static text that reports a click, as the About dialog's link needs.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The release that ends a double click is no click of its own.
    bool endsDoubleClick_ = false;
};

// "ABOUTDLG": the program's name, version and copyright line, and a link to
// the home page. OK or Enter ends it with 1; nothing else ends it.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kOkId = 1;
    static constexpr int kNameId = 2;
    static constexpr int kVersionId = 3;
    static constexpr int kCopyrightId = 4;
    static constexpr int kLinkId = 5;
    static constexpr const char* kCopyrightLine = "(C) 2026 The Tallyclock developers";

    // centreOnScreen: over the screen (command 202), else over the parent.
    explicit AboutDialog(QWidget* parent, bool centreOnScreen = true);

    QLabel* nameLabel() const { return name_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* copyrightLabel() const { return copyright_; }
    ClickableLabel* linkLabel() const { return link_; }
    QPushButton* okButton() const { return ok_; }

  public slots:
    // Escape ends it as the close box does: the dialog has one answer.
    void reject() override { done(1); }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* name_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* copyright_ = nullptr;
    ClickableLabel* link_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool centreOnScreen_ = true;
    bool centred_ = false;
};

// Command 202: the About dialog, modal over the owner and centred on the
// screen. Returns the dialog's result (1).
int runAboutDialog(QWidget* owner);

}  // namespace tallyclock
