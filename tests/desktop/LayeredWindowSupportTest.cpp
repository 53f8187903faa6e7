// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "desktop/LayeredWindowSupport.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"

using tallyclock::AppOptions;
using tallyclock::LayeredWindowSupport;

namespace {

// Turns the opacity, a fraction from 0.0 to 1.0, back into the 0 to 255 scale that setAlpha takes.
// Rounding matters: 100 / 255 is not exact in binary, and cutting off the decimals could turn 100
// into 99.
int storedAlpha(const QWidget& window) {
    return qRound(window.windowOpacity() * 255.0);
}

}  // namespace

class LayeredWindowSupportTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function, so option values changed by one test do not reach the next
    // through the objects. The store has to exist first because the options are built on it. The
    // directory is a member and stays the same for the whole run.
    void init() {
        QVERIFY(dir_.isValid());
        const std::string path = (dir_.path() + QStringLiteral("/tallyclock.ini")).toStdString();
        store_ = std::make_unique<tallyclock::SettingsStore>(path);
        options_ = std::make_unique<AppOptions>(*store_);
    }

    void setAlphaNeedsLoad() {
        LayeredWindowSupport support;
        QWidget window;
        // Before load() the call reports 0 and leaves the window at full opacity, even though the
        // window and flag are valid.
        QCOMPARE(support.setAlpha(&window, 0, 100, LayeredWindowSupport::kAlphaFlag), 0);
        QCOMPARE(storedAlpha(window), 255);

        support.load();
        QVERIFY(support.isLoaded());
        QCOMPARE(support.setAlpha(nullptr, 0, 100, LayeredWindowSupport::kAlphaFlag), 0);
        QCOMPARE(support.setAlpha(&window, 0, 100, LayeredWindowSupport::kAlphaFlag), 1);
        QCOMPARE(storedAlpha(window), 100);

        support.unload();
        // After unload() calls are refused again, but the alpha set earlier stays: the window
        // keeps 100 and does not return to 255.
        QCOMPARE(support.setAlpha(&window, 0, 200, LayeredWindowSupport::kAlphaFlag), 0);
        QCOMPARE(storedAlpha(window), 100);
    }

    void everyAlphaIsKeptExactly() {
        LayeredWindowSupport support;
        support.load();
        QWidget window;
        // Tries each of the 256 values, since a conversion to a fraction and back that is off by
        // one may show only at some of them.
        for (int alpha = 0; alpha <= 255; ++alpha) {
            support.setAlpha(&window, 0, alpha, LayeredWindowSupport::kAlphaFlag);
            QCOMPARE(storedAlpha(window), alpha);
        }
        // The loop ended with 255, which has to be exactly 1.0 and not merely close to it; the
        // same goes for 0 and 0.0 below.
        QCOMPARE(window.windowOpacity(), 1.0);
        support.setAlpha(&window, 0, 0, LayeredWindowSupport::kAlphaFlag);
        QCOMPARE(window.windowOpacity(), 0.0);
        // Out-of-range alphas are bounded; without the alpha flag nothing changes.
        support.setAlpha(&window, 0, 300, LayeredWindowSupport::kAlphaFlag);
        QCOMPARE(storedAlpha(window), 255);
        // With no flag the 10 is ignored, so the 255 left by the bounded 300 is still there.
        support.setAlpha(&window, 0, 10, 0);
        QCOMPARE(storedAlpha(window), 255);
    }

    void childWidgetSetsItsWindow() {
        LayeredWindowSupport support;
        support.load();
        QWidget window;
        auto* child = new QWidget(&window);
        // In Qt, opacity belongs to top-level windows, so a value given for a child has to end up
        // on the window that contains it.
        support.setAlpha(child, 0, 64, LayeredWindowSupport::kAlphaFlag);
        QCOMPARE(storedAlpha(window), 64);
    }

    void opacityFollowsActivation() {
        options_->activeAlpha = 255;
        options_->inactiveAlpha = 128;
        LayeredWindowSupport support;
        support.load();

        QWidget mainWindow;
        QWidget other;
        mainWindow.setGeometry(10, 10, 200, 100);
        other.setGeometry(300, 10, 200, 100);
        support.followActivation(&mainWindow, *options_);
        mainWindow.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        // The main window goes first so that activating the other one is a real change that takes
        // the activation away from it.
        activate(&mainWindow);
        QCOMPARE(storedAlpha(mainWindow), 255);
        activate(&other);
        QCOMPARE(storedAlpha(mainWindow), 128);

        // Fully transparent while inactive; the active alpha comes back.
        options_->inactiveAlpha = 0;
        activate(&mainWindow);
        QCOMPARE(storedAlpha(mainWindow), 255);
        activate(&other);
        QCOMPARE(mainWindow.windowOpacity(), 0.0);

        // An edited option shows at the next activation change, not before.
        options_->activeAlpha = 200;
        QCOMPARE(mainWindow.windowOpacity(), 0.0);
        activate(&mainWindow);
        QCOMPARE(storedAlpha(mainWindow), 200);
        QCOMPARE(storedAlpha(other), 255);  // a window that does not follow stays opaque
    }

    void realActivationThroughThePlatform() {
        options_->activeAlpha = 230;
        options_->inactiveAlpha = 90;
        LayeredWindowSupport support;
        support.load();
        QWidget mainWindow;
        QWidget other;
        support.followActivation(&mainWindow, *options_);
        mainWindow.show();
        other.show();
        mainWindow.activateWindow();
        // Some platforms never grant activation. The test is then skipped rather than failed, and
        // opacityFollowsActivation still covers the logic by setting the active window inside Qt.
        if (!QTest::qWaitForWindowActive(&mainWindow, 1000))
            QSKIP("this platform does not activate windows");
        QCOMPARE(storedAlpha(mainWindow), 230);
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 1000));
        // The opacity may follow a little after the other window has become active, so the check
        // is repeated until it holds or times out.
        QTRY_COMPARE(storedAlpha(mainWindow), 90);
    }

  private:
    // Changes the active window the way the window system reports it.
    static void activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        // A failed check here marks the test as failed but returns only from this helper; the
        // calling test function goes on.
        QCOMPARE(QApplication::activeWindow(), window);
    }

    QTemporaryDir dir_;
    // Members are destroyed in reverse order: the options go before the store they were built on,
    // and the directory with the ini path goes last.
    std::unique_ptr<tallyclock::SettingsStore> store_;
    std::unique_ptr<AppOptions> options_;
};

QTEST_MAIN(LayeredWindowSupportTest)
#include "LayeredWindowSupportTest.moc"
