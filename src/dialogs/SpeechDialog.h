// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>
#include <QtGlobal>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "dialogkit/TemplateDialog.h"
#include "speech/SpeechSettings.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace tallyclock {

class SettingsStore;
class SpeechDialogBackEnds;
class SpeechEngine;
class SpeechVoiceToken;

// Control ids of the speech dialog "SAPIDLG".
namespace speechdlg {
inline constexpr int kOk = 11;
inline constexpr int kCancel = 12;
inline constexpr int kTest = 2248;
inline constexpr int kNoneRadio = 10001;
inline constexpr int kSapi4Radio = 10002;
inline constexpr int kSapi5Radio = 10003;
inline constexpr int kVoiceList = 10004;
inline constexpr int kSpeedSlider = 10005;
inline constexpr int kVolumeSlider = 10006;
inline constexpr int kPitchSlider = 10007;

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("Speech", "音声合成の設定");
inline constexpr const char* kSapi5Failed =
    QT_TRANSLATE_NOOP("Speech", "eSpeak NG を設定できませんでした。　　");
inline constexpr const char* kSapi4Failed =
    QT_TRANSLATE_NOOP("Speech", "speech-dispatcher を設定できませんでした。　　");
}  // namespace speechdlg

// A slider that shows its value in a tip above the thumb while the user
// drags it.
class ValueTipSlider : public QSlider {
    Q_OBJECT
  public:
    explicit ValueTipSlider(QWidget* parent);
    // Sets the range with a page step of a fifth of it.
    void setSpan(int minimum, int maximum);
    // The tip, shown while the thumb is held.
    QLabel* valueTip() const { return tip_; }

  private:
    void showTip();

    QLabel* tip_;
};

// The modal speech dialog: engine kind, voice, speed, volume and pitch, tried
// out with "テスト" and stored with "OK". It works on the one live engine.
class SpeechDialog : public TemplateDialog {
    Q_OBJECT
  public:
    // now gives the instant "テスト" speaks as a local time; time() when empty.
    SpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store,
                 SpeechDialogBackEnds& backEnds, std::function<std::time_t()> now = {});
    ~SpeechDialog() override;

    // The controls by id (labels have none).
    QWidget* control(int id) const;
    template <typename T>
    T* control(int id) const {
        return qobject_cast<T*>(control(id));
    }
    // The engine kind whose voices and sliders the dialog shows.
    std::int32_t shownEngineKind() const { return shownKind_; }

  protected:
    void closeBoxAnswered(bool save) override;

  private:
    enum class Finish { Save, Cancel, Test };

    void build();
    void switchEngine();
    void showSapi5();
    void showSapi4();
    void setUpSapi4Sliders();
    void failKind(QRadioButton* kindRadio, const char* message);
    void test();
    void closeWith(int id);
    void finishWith(Finish mode, const std::string& testText = {});
    SpeechSettings controlSettings() const;

    void fillVoiceList();
    void releaseVoiceList();
    const SpeechVoiceToken* selectedVoiceToken() const;

    SpeechEngine& engine_;
    SettingsStore& store_;
    SpeechDialogBackEnds& backEnds_;
    std::function<std::time_t()> now_;
    std::map<int, QWidget*> controls_;
    QRadioButton* none_ = nullptr;
    QRadioButton* sapi4_ = nullptr;
    QRadioButton* sapi5_ = nullptr;
    QComboBox* voices_ = nullptr;
    ValueTipSlider* speed_ = nullptr;
    ValueTipSlider* volume_ = nullptr;
    ValueTipSlider* pitch_ = nullptr;
    // The kind whose voices and sliders are shown; -1 before the first switch.
    std::int32_t shownKind_ = -1;
};

// Runs the dialog modally over the owner (with the Linux engines unless
// given others) until it is closed.
void runSpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store);
void runSpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store,
                     SpeechDialogBackEnds& backEnds);

}  // namespace tallyclock
