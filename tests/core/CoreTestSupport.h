// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/MainFrame.h"
#include "engine/TimeSource.h"
#include "platform/SoundRecorder.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"

namespace tallyclock::test {

// A temporary profile with a store to write it before the program starts.
class Profile {
  public:
    // dir_ is declared before path_ and store_, so the directory exists before the path is built
    // in it and the store opened on that path. Keep that order. The directory is removed when the
    // Profile goes, so keep the Profile alive for as long as a Program uses its path.
    Profile() : path_(dir_.filePath(QStringLiteral("tallyclock.ini")).toStdString()) {
        store_ = std::make_unique<SettingsStore>(path_);
    }
    const std::string& path() const { return path_; }
    SettingsStore& store() { return *store_; }

    void set(const std::string& key, const std::string& value,
             const std::string& section = "Default") {
        store_->rawWrite(section, key, value);
    }
    std::string get(const std::string& key, const std::string& section = "Default") const {
        return store_->rawRead(section, key, "<absent>", 300);
    }
    // A named setting, appended to the list of names.
    void addSetting(const std::string& name, std::int32_t kind, std::int32_t atTimeOfDay,
                    std::int32_t time, std::vector<AlarmEntry> alarms = {}) {
        TimerSetting setting;
        setting.name = name;
        setting.displayKind = kind;
        setting.atTimeOfDay = atTimeOfDay;
        setting.time = time;
        setting.alarms = std::move(alarms);
        saveTimerSetting(*store_, setting);
        names_.push_back(name);
        // Writes the whole list again each time: after "Tea" and then "Egg" it holds both, in that
        // order. Names written straight through store() are not in names_, so the next call here
        // leaves them out.
        writeSettingNames(*store_, names_);
    }

  private:
    QTemporaryDir dir_;
    std::string path_;
    std::unique_ptr<SettingsStore> store_;
    std::vector<std::string> names_;
};

// The real program on a profile and a fake clock, sound into a recorder and
// commands recorded instead of run.
struct Program {
    // Reads the profile while it is being constructed, so write settings and keys before this.
    explicit Program(Profile& profile, Instant start = 1'700'000'000,
                     const std::function<void(Application::Config&)>& adjust = {})
        : clock(start) {
        Application::Config config;
        config.profilePath = profile.path();
        config.clock = &clock;
        config.outputs.recorder = &recorder;
        // The lambda keeps `this`, so a Program has to stay where it was built.
        config.outputs.runCommand = [this](const std::string& text) { commands.push_back(text); };
        config.outputs.shellOpen = [this](const std::string& text) { opened.push_back(text); };
        config.deferSpeech = false;
        // Runs after the defaults above, so a test can replace them, and before the config is
        // moved away. Calling an empty std::function would throw, hence the check.
        if (adjust)
            adjust(config);
        app = std::make_unique<Application>(std::move(config));
        initialised = app->initialise();
    }

    MainFrame& frame() const { return *app->mainFrame(); }
    TimerRow& row(int i) const { return app->row(i); }

    FakeTimeSource clock;
    SoundRecorder recorder{false};
    std::vector<std::string> commands;
    std::vector<std::string> opened;
    // Declared after the clock, the recorder and both lists, so it is destroyed before them. It
    // holds pointers to them until then.
    std::unique_ptr<Application> app;
    bool initialised = false;
};

}  // namespace tallyclock::test
