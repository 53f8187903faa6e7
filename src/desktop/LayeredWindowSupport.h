// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace tallyclock {

struct AppOptions;

// Per-window opacity. A window follows its activation: the options' active
// alpha while it is the active window, the inactive alpha otherwise. The
// alphas are read at each change, so an edited option shows at the next one.
// A platform that cannot blend windows (no compositor, offscreen) ignores the
// opacity and the windows stay opaque; nothing is reported.
class LayeredWindowSupport {
  public:
    static constexpr int kColorKeyFlag = 1;
    static constexpr int kAlphaFlag = 2;

    LayeredWindowSupport() = default;
    LayeredWindowSupport(const LayeredWindowSupport&) = delete;
    LayeredWindowSupport& operator=(const LayeredWindowSupport&) = delete;

    // Needs a running QApplication; before load (and after unload) every
    // setAlpha does nothing and returns 0.
    void load();
    void unload();
    bool isLoaded() const { return loaded_; }

    // Sets the window's overall alpha (0 transparent .. 255 opaque) when flags
    // hold kAlphaFlag. Colour keys are not supported and are ignored.
    // Returns 1 when the opacity was handed to the window, 0 otherwise.
    int setAlpha(QWidget* window, int colorKey, int alpha, int flags);

    // Applies the active or the inactive alpha of the options to the window.
    int applyActivation(QWidget* window, bool active, const AppOptions& options);

    // Applies applyActivation on every activation change of the top-level
    // window from now on. The options must outlive the window.
    void followActivation(QWidget* window, const AppOptions& options);

  private:
    bool loaded_ = false;
};

namespace detail {

// Watches one top-level window for activation changes.
class ActivationOpacityFilter : public QObject {
    Q_OBJECT
  public:
    ActivationOpacityFilter(QWidget* window, LayeredWindowSupport& support,
                            const AppOptions& options);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    LayeredWindowSupport& support_;
    const AppOptions& options_;
};

}  // namespace detail

}  // namespace tallyclock
