// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayeredWindowSupport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "PlatformLimits.h"
#include "settings/AppOptions.h"

namespace tallyclock {

void LayeredWindowSupport::load() {
    // A native Wayland client cannot set its opacity: its windows stay opaque,
    // as where the window system has no per-window alpha.
    loaded_ = QApplication::instance() != nullptr && !windowPlacementLimited();
}

void LayeredWindowSupport::unload() {
    loaded_ = false;
}

int LayeredWindowSupport::setAlpha(QWidget* window, int /*colorKey*/, int alpha, int flags) {
    if (!loaded_ || window == nullptr)
        return 0;
    if ((flags & kAlphaFlag) != 0) {
        // The half step keeps the stored 8-bit opacity at the alpha asked for;
        // Qt truncates opacity * 255 when it stores it.
        const int bounded = std::clamp(alpha, 0, 255);
        const double opacity =
            bounded == 0 ? 0.0 : (bounded == 255 ? 1.0 : (bounded + 0.5) / 255.0);
        window->window()->setWindowOpacity(opacity);
    }
    return 1;
}

int LayeredWindowSupport::applyActivation(QWidget* window, bool active, const AppOptions& options) {
    return setAlpha(window, 0, active ? options.activeAlpha : options.inactiveAlpha, kAlphaFlag);
}

void LayeredWindowSupport::followActivation(QWidget* window, const AppOptions& options) {
    if (window == nullptr)
        return;
    QWidget* topLevel = window->window();
    // The filter is a child of the window, so it goes away with it.
    topLevel->installEventFilter(new detail::ActivationOpacityFilter(topLevel, *this, options));
}

namespace detail {

ActivationOpacityFilter::ActivationOpacityFilter(QWidget* window, LayeredWindowSupport& support,
                                                 const AppOptions& options)
    : QObject(window), window_(window), support_(support), options_(options) {}

bool ActivationOpacityFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::ActivationChange:
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
                support_.applyActivation(window_, window_->isActiveWindow(), options_);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace detail

}  // namespace tallyclock
