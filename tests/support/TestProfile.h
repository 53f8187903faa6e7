// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/SettingsStore.h"
#include "settings/TimerSetting.h"
#include "settings/TimerSettingStore.h"

namespace tallyclock::test {

// Stores a timer setting under its name; the list of names stays as it is.
inline void storeTimerSetting(SettingsStore& store, const std::string& name, std::int32_t kind,
                              std::int32_t atTimeOfDay, std::int32_t time,
                              std::vector<AlarmEntry> alarms = {}) {
    TimerSetting setting;
    setting.name = name;
    setting.displayKind = kind;
    setting.atTimeOfDay = atTimeOfDay;
    setting.time = time;
    setting.alarms = std::move(alarms);
    saveTimerSetting(store, setting);
}

// A temporary profile with a store to write it before the program, a window
// or a dialog reads it.
class Profile {
  public:
    Profile() : path_(dir_.filePath(QStringLiteral("tallyclock.ini")).toStdString()) {
        store_ = std::make_unique<SettingsStore>(path_);
    }
    const std::string& path() const { return path_; }
    SettingsStore& store() { return *store_; }

    void set(const std::string& key, const std::string& value,
             const std::string& section = "Default") {
        store_->rawWrite(section, key, value);
    }
    // "<absent>" when the key is not there.
    std::string get(const std::string& key, const std::string& section = "Default") const {
        return store_->rawRead(section, key, "<absent>", 300);
    }
    QByteArray bytes() const {
        QFile file(QString::fromStdString(path_));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    // A named setting, appended to the list of names.
    void addSetting(const std::string& name, std::int32_t kind, std::int32_t atTimeOfDay,
                    std::int32_t time, std::vector<AlarmEntry> alarms = {}) {
        storeTimerSetting(*store_, name, kind, atTimeOfDay, time, std::move(alarms));
        names_.push_back(name);
        writeSettingNames(*store_, names_);
    }

  private:
    QTemporaryDir dir_;
    std::string path_;
    std::unique_ptr<SettingsStore> store_;
    std::vector<std::string> names_;
};

}  // namespace tallyclock::test
