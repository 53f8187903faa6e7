// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A row started with one voice alarm that fires some seconds later, driven
// through the engine's own row and alarm actions into a speech engine, so
// that the back end is made ahead as the program makes it when the row
// starts.

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "engine/AlarmActions.h"
#include "engine/RowView.h"
#include "engine/TimerRow.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSettingStore.h"
#include "speech/SpeechEngine.h"
#include "support/TempProfile.h"

namespace tallyclock::bench {

// The program's outputs as far as speech goes.
class SpeechOutputs final : public AlarmOutputs {
  public:
    explicit SpeechOutputs(SpeechEngine& engine) : engine_(engine) {}
    void stopSound() override {}
    void playSound(std::string_view, SoundSource, int) override {}
    void runCommand(std::string_view) override {}
    void shellOpen(std::string_view) override {}
    void speak(std::string_view text) override { engine_.speak(text); }
    void prepareSpeech() override { engine_.prepare(); }

  private:
    SpeechEngine& engine_;
};

class QuietView final : public RowView {
  public:
    std::string comboText(int) override { return "Tea"; }
    void setDisplayText(int, std::string_view) override {}
    void showRowState(int, RowState, RowState) override {}
    void stopAlarmSound() override {}
};

class RowStartedAlarm {
  public:
    // A countdown of `seconds` whose voice alarm speaks `text` at its end.
    RowStartedAlarm(SpeechEngine& engine, int seconds, std::string_view text)
        : outputs_(engine), seconds_(seconds) {
        TimerSetting tea;
        tea.name = "Tea";
        tea.displayKind = Remaining;
        tea.time = seconds;
        tea.alarms = {AlarmEntry{0, 'V', 0, std::string(text)}};
        saveTimerSetting(store_, tea);
        writeSettingNames(store_, {"Tea"});
    }

    // Starts the row; the alarm is due `seconds` later.
    void start() { row_.applyCommand(kStart, RowCommand::Start); }
    // Waits until the alarm is due.
    void waitForAlarm() const { std::this_thread::sleep_for(std::chrono::seconds(seconds_)); }
    // The tick at which the alarm fires.
    void fire() { row_.tick(kStart + seconds_); }

  private:
    static constexpr Instant kStart = 1'781'085'600;

    TempProfile profile_;
    SettingsStore store_{profile_.path()};
    AppOptions options_{store_};
    SpeechOutputs outputs_;
    AlarmActions actions_{options_, outputs_};
    QuietView view_;
    TimerRow row_{0, store_, view_, actions_};
    int seconds_;
};

}  // namespace tallyclock::bench
