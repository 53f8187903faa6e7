// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AboutDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "AppIdentity.h"
#include "TallyclockResources.h"
#include "desktop/OpenTarget.h"
#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"

namespace tallyclock {

namespace {

// Lays out the About box in dialog units and lets its run-time texts widen it. The constructor
// places the template's controls, measures the texts in the actual font, and then sizes the frame,
// places OK and fixes the dialog's size, so anything that changes a label's text or font belongs
// before the measuring. OK and a window manager's close both end in done(1). The link opens the
// home page on a mouse release, and a flag shared by its two mouse handlers keeps a double click
// from opening it twice.
QLabel* staticText(QWidget* parent, const DialogUnits& units, const char* name, int id,
                   const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("controlId", id);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(units.rect(rect.x(), rect.y(), rect.width(), rect.height()));
    return label;
}

}  // namespace

// Qt delivers a double click as press, release, double click, release. The first release has
// already emitted clicked(), so the flag set here makes mouseReleaseEvent() swallow the second.
void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        endsDoubleClick_ = true;
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && endsDoubleClick_) {
        endsDoubleClick_ = false;
        event->accept();
        return;
    }
    // The label still gets the release when the pointer was dragged off it; such a release is not
    // a click, so the user can back out.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

AboutDialog::AboutDialog(QWidget* parent, bool centreOnScreen)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      centreOnScreen_(centreOnScreen) {
    setObjectName(QStringLiteral("ABOUTDLG"));
    setWindowTitle(QCoreApplication::translate("About", "About"));
    setModal(true);
    setFont(dialogFont());
    const DialogUnits units = DialogUnits::of(font());

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("aboutFrame"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(units.rect(5, 6, 130, 42));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setGeometry(units.rect(10, 10, 32, 32));
    icon->setPixmap(iconResource(kIdleIconId).pixmap(32, 32));

    name_ = staticText(this, units, "aboutName", kNameId, {36, 10, 56, 10});
    name_->setText(QString::fromUtf8(kAppName));
    // As tall as its control, bold.
    QFont titleFont = font();
    // The font height comes from the label's own rectangle, so the geometry must be set first.
    // setPixelSize() needs a value above zero.
    titleFont.setPixelSize(std::max(1, name_->contentsRect().height()));
    titleFont.setBold(true);
    name_->setFont(titleFont);

    version_ = staticText(this, units, "aboutVersion", kVersionId, {92, 12, 37, 8});
    version_->setText(
        QCoreApplication::translate("About", "Version %1").arg(QString::fromUtf8(kVersion)));

    copyright_ = staticText(this, units, "aboutCopyright", kCopyrightId, {36, 23, 90, 8});
    copyright_->setText(QString::fromUtf8(kCopyrightLine));

    link_ = new ClickableLabel(this);
    link_->setObjectName(QStringLiteral("aboutLink"));
    link_->setProperty("controlId", kLinkId);
    link_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link_->setGeometry(units.rect(9, 33, 122, 8));
    link_->setText(QString::fromUtf8(kHomePageUrl));
    QFont linkFont = font();
    linkFont.setUnderline(true);
    link_->setFont(linkFont);
    QPalette linkPalette = link_->palette();
    // Set for each group, so the link stays blue when the window loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        linkPalette.setColor(group, QPalette::WindowText, QColor(0, 0, 255));
    link_->setPalette(linkPalette);
    link_->setCursor(Qt::PointingHandCursor);
    connect(link_, &ClickableLabel::clicked, this,
            [] { openTarget(QString::fromUtf8(kHomePageUrl)); });

    // The run-time texts may be longer in this font than the template allows:
    // their statics grow to fit, and the frame and the dialog with the link.
    for (QLabel* label : {version_, copyright_, static_cast<QLabel*>(link_)}) {
        // Measured with the label's own font. The two pixels are spare room at the end of the
        // text.
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
        if (label->width() < needed)
            label->resize(needed, label->height());
    }
    // The gap the template leaves between the link's right end and the frame's. It uses the
    // template width of 122 units, not link_->width(), which the loop above may have enlarged.
    const int margin = frame->x() + frame->width() - (link_->x() + units.x(122));
    // The furthest any of the three labels now reaches past its place in the frame. If the link
    // grew by 30 pixels and the others still fit, extra is 30; the 0 keeps the frame from
    // shrinking when all fit.
    const int extra =
        std::max({0, link_->x() + link_->width() + margin - (frame->x() + frame->width()),
                  copyright_->x() + copyright_->width() + margin - (frame->x() + frame->width()),
                  version_->x() + version_->width() + margin - (frame->x() + frame->width())});
    frame->resize(frame->width() + extra, frame->height());

    ok_ = new QPushButton(QCoreApplication::translate("About", "OK"), this);
    ok_->setObjectName(QStringLiteral("aboutOk"));
    ok_->setProperty("controlId", kOkId);
    // Half of the extra width keeps the button in the same place relative to the middle.
    ok_->setGeometry(units.rect(50, 53, 42, 14).translated(extra / 2, 0));
    setFixedSize(units.x(140) + extra, units.y(72));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the first show alone, so a dialog hidden and shown again stays where the user
    // moved it.
    if (!centred_) {
        centred_ = true;
        centerWindow(this, !centreOnScreen_);
    }
}

void AboutDialog::closeEvent(QCloseEvent* event) {
    // A window manager's close ends it as OK does: the dialog has one answer.
    event->accept();
    // Sets the result that exec() returns in runAboutDialog().
    done(1);
}

int runAboutDialog(QWidget* owner) {
    AboutDialog dialog(owner, true);
    return dialog.exec();
}

}  // namespace tallyclock
