// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/TemplateDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>

#include "dialogkit/AccessibleNames.h"
#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"

namespace tallyclock {

namespace {

// What a window manager's frame takes at most, where it is not known yet.
constexpr int kFrameAllowance = 16;

const char* const kSaveQuestion = QT_TRANSLATE_NOOP("Dialog", "設定を保存しますか？");

}  // namespace

TemplateDialog::TemplateDialog(QWidget* owner, const QString& caption, CloseBox closeBox)
    : QDialog(owner), closeBox_(closeBox) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFont(dialogFont());
}

void TemplateDialog::finish() {
    finished_ = true;
    done(0);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Cancels: the close box's end without saving, and without its question.
        if (!finished_ && mayClose()) {
            closeBoxAnswered(false);
            if (!finished_)
                finish();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
    if (!finished_ && !mayClose()) {
        event->ignore();
        return;
    }
    if (!finished_) {
        closeBoxAnswered(closeBox_ == CloseBox::AsksToSave &&
                         showMessage(this, MessageKind::YesNo,
                                     QCoreApplication::translate("Dialog", kSaveQuestion)) ==
                             MessageResult::Yes);
        if (!finished_)
            finish();
    }
    event->accept();
}

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        nameControlsFromLabels(*this);
        fitToScreen();
        centerWindow(this, false);
    }
}

void TemplateDialog::fitToScreen() {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr)
        return;
    // Room for the window manager's frame around the dialog.
    const QSize frame = frameGeometry().size() - size();
    const QSize room = shownOn->availableGeometry().size() -
                       frame.expandedTo(QSize(kFrameAllowance, 2 * kFrameAllowance));
    const QSize whole = size();
    if (whole.width() <= room.width() && whole.height() <= room.height())
        return;

    // A small screen (a laptop at 200 %, large fonts): the controls keep their
    // places on a page that scrolls inside a dialog the screen can hold.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dialogPage"));
    page->setFixedSize(whole);
    // A copy: moving a control changes the list.
    const QObjectList controls = children();
    for (QObject* object : controls) {
        auto* control = qobject_cast<QWidget*>(object);
        if (control == nullptr || control->isWindow())
            continue;
        const bool hidden = control->isHidden();
        control->setParent(page);
        control->setVisible(!hidden);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dialogScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize shown = whole;
    if (whole.height() > room.height())
        shown.rwidth() += bar;
    if (shown.width() > room.width())
        shown.rheight() += bar;
    shown = shown.boundedTo(room);
    setFixedSize(shown);
    scroll->setGeometry(rect());
    scroll->show();
}

}  // namespace tallyclock
