// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/TemplateDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShowEvent>

#include "dialogkit/AccessibleNames.h"
#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"

namespace tallyclock {

namespace {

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
        if (!finished_) {
            closeBoxAnswered(false);
            if (!finished_)
                finish();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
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
        centerWindow(this, false);
    }
}

}  // namespace tallyclock
