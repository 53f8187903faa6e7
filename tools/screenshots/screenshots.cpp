// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the pictures of the main window, the compact window and every dialog
// for the documentation. Run it under an X server with a tray host
// (take.sh does so); the pictures go to the folder given as the argument.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/Application.h"
#include "core/CommandIds.h"
#include "core/MainFrame.h"
#include "core/TrayIcon.h"
#include "engine/TimeSource.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"
#include "translations/Translations.h"

using namespace tallyclock;

namespace {

// Drives the real application through three scenes and saves a picture of each. main() writes a
// temporary profile, starts the application on a fake clock, then for each scene sends a command
// or a tick, lets the event loop run for a moment so the windows can paint, and grabs the area
// from the screen. Time in the pictures moves only through clock.advance(), so they don't depend
// on how long the waits take. The exit code is 0 only if every picture was saved.
void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Window 0 stands for the whole screen, so the area is in screen coordinates and anything lying
// over the window is in the picture too.
bool saveScreen(const QString& path, const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The names are the user's own, in the user's language.
void writeProfile(const std::string& path, bool english) {
    SettingsStore store(path);
    const TimerSetting settings[] = {
        {english ? "Tea" : "お茶", Remaining, 0, 180, false, HMS, {}},
        {english ? "Meeting" : "会議",
         Elapsed,
         0,
         0,
         false,
         HMS,
         {{1800, 'S', 0, "ビープ音/.Default"}}},
        {english ? "Pasta" : "パスタ", Remaining, 0, 50, false, HMS, {}},
    };
    std::vector<std::string> names;
    for (const TimerSetting& setting : settings) {
        saveTimerSetting(store, setting);
        names.push_back(setting.name);
    }
    writeSettingNames(store, names);
    store.writeFlag("Save", true);
    store.writeFlag("Auto", true);
    for (std::size_t i = 0; i < names.size(); ++i)
        store.writeText("Select" + std::to_string(i), names[i]);
    store.writeText("X", "24");
    store.writeText("Y", "40");
    store.writeInt("MPos", 1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // TALLYCLOCK_LANG=en takes the English pictures, named with "-en"; a
    // second argument is added to the names (take.sh's "-125" for the
    // fonts at 1.25 times their size).
    const bool english = installTranslationsFromEnvironment() == UiLanguage::English;
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto picture = [&](const char* name) {
        return out.filePath(QString::fromLatin1(name) +
                            (english ? QStringLiteral("-en") : QString()) + suffix +
                            QStringLiteral(".png"));
    };
    QTemporaryDir dir;
    const std::string profile = (dir.path() + QStringLiteral("/tallyclock.ini")).toStdString();
    writeProfile(profile, english);

    FakeTimeSource clock(1'800'000'000);
    TrayIcon* tray = nullptr;
    Application::Config config;
    config.profilePath = profile;
    config.clock = &clock;
    config.deferSpeech = false;
    config.makeTray = [&tray] {
        auto icon = std::make_unique<TrayIcon>();
        tray = icon.get();
        return icon;
    };
    Application application(std::move(config));
    if (!application.initialise() || tray == nullptr)
        return 1;
    MainFrame& frame = *application.mainFrame();

    // A minute on: tea and the meeting go on, the pasta is past its time.
    clock.advance(62);
    frame.tick();
    wait(800);
    bool ok = saveScreen(picture("main-window"), frame.frameGeometry().adjusted(-8, -8, 8, 8));

    frame.dispatchCommand(CommandId::CompactWindow);
    clock.advance(1);
    frame.tick();
    wait(800);
    ok = saveScreen(picture("compact-window"), QGuiApplication::primaryScreen()->geometry()) && ok;
    frame.dispatchCommand(CommandId::CompactWindow);
    wait(300);

    // Each dialog as it opens, closed again without storing.
    const auto shootDialog = [&](CommandId command, const char* name) {
        QTimer::singleShot(800, [&, name] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ok =
                    saveScreen(picture(name), dialog->frameGeometry().adjusted(-8, -8, 8, 8)) && ok;
                dialog->done(0);
            } else {
                ok = false;
            }
        });
        frame.dispatchCommand(command);
        wait(300);
    };
    shootDialog(CommandId::About, "about-dialog");
    shootDialog(CommandId::Options, "options-dialog");
    shootDialog(CommandId::Speech, "speech-dialog");
    shootDialog(CommandId::SettingsEditor, "timer-settings-dialog");
    frame.shutdown();
    return ok ? 0 : 1;
}
