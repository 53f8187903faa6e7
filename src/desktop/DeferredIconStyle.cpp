// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace tallyclock {

namespace {

// Asks the base style for its icon the first time the icon is looked at.
class DeferredIconEngine final : public QIconEngine {
  public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap icon) : style_(style), icon_(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return resolved().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return resolved().availableSizes(mode, state);
    }
    QString iconName() override { return resolved().name(); }
    // Not looked at for this: a button asks before it is drawn.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("tallyclock-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& resolved() {
        if (!read_) {
            read_ = true;
            if (style_)
                resolvedIcon_ = style_->standardIcon(icon_);
        }
        return resolvedIcon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap icon_;
    bool read_ = false;
    QIcon resolvedIcon_;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (option == nullptr &&
        (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void DeferredIconStyle::install() {
    QStyle* current = QApplication::style();
    if (current == nullptr || qobject_cast<DeferredIconStyle*>(current) != nullptr)
        return;
    // A fresh style of the same kind (the user's -style or the desktop's),
    // so that the one Qt made can go as usual.
    const QString name = current->name();
    if (name.isEmpty())
        return;
    QApplication::setStyle(new DeferredIconStyle(name));
}

}  // namespace tallyclock
