// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SpeechDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cstdio>

#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"
#include "dialogs/SpeechDialogBackEnds.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextHelpers.h"
#include "settings/UiLanguage.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechSettings.h"
#include "speech/SpeechText.h"

namespace tallyclock {

namespace id = speechdlg;

namespace {

// The dialog's own texts, in the interface's language.
QString tx(const char* text) {
    // A text without a translation comes back unchanged, which is how the engines' own names pass
    // through here.
    return QCoreApplication::translate("Speech", text);
}

constexpr int kRateMin = -10;
constexpr int kRateMax = 10;
constexpr int kVolumeMax = 100;
// Slider positions for a voice that does not report its rate or volume.
constexpr int kRateWhenUnknown = 10;
constexpr int kVolumeWhenUnknown = 50;

// A voice list item's token lives on the heap; the item holds its address.
SpeechVoiceToken* tokenAt(const QComboBox* list, int index) {
    // An item without data, or one whose token was given back, yields a null pointer.
    return reinterpret_cast<SpeechVoiceToken*>(list->itemData(index).value<quintptr>());
}

}  // namespace

// The tip is a child for ownership, but the ToolTip flag makes it a window of its own, so it can
// stand above the slider without being clipped.
ValueTipSlider::ValueTipSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), tip_(new QLabel(this, Qt::ToolTip)) {
    setTickPosition(QSlider::NoTicks);
    setRange(0, 0);
    tip_->setObjectName(QStringLiteral("valueTip"));
    tip_->setMargin(2);
    tip_->setAlignment(Qt::AlignCenter);
    tip_->hide();
    connect(this, &QSlider::sliderPressed, this, &ValueTipSlider::showTip);
    connect(this, &QSlider::sliderMoved, this, &ValueTipSlider::showTip);
    connect(this, &QSlider::sliderReleased, tip_, &QWidget::hide);
}

void ValueTipSlider::setSpan(int minimum, int maximum) {
    setRange(minimum, maximum);
    setSingleStep(1);
    // A fifth of the span: -10 to 10 pages by 4, and 0 to 100 by 20. An empty span still gets a
    // step of 1.
    setPageStep(std::max(1, (maximum - minimum) / 5));
}

void ValueTipSlider::showTip() {
    // While dragging, value() still holds the old position; the thumb's is news.
    tip_->setText(QString::number(sliderPosition()));
    // The size must be settled before the move below, which uses it to centre the tip over the
    // thumb.
    tip_->adjustSize();
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = sliderPosition();
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint top = mapToGlobal(QPoint(handle.center().x(), 0));
    tip_->move(top.x() - tip_->width() / 2, top.y() - tip_->height() - 2);
    tip_->show();
}

// The checked radio decides what is shown: switchEngine() fills the list and sliders for it, and
// Test, OK, Cancel and the close box all lead to finishWith(). shownKind_ remembers which engine
// the list was filled for, and so whether its items own tokens.
SpeechDialog::SpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store,
                           SpeechDialogBackEnds& backEnds, std::function<std::time_t()> now)
    : TemplateDialog(owner, tx(id::kCaption), CloseBox::AsksToSave),
      engine_(engine),
      store_(store),
      backEnds_(backEnds),
      now_(std::move(now)) {
    // The radios and sliders must exist before one is checked and switchEngine() reads them.
    build();

    // Comes before engineKind() is read, since that kind picks the radio to check.
    backEnds_.settleEngine(engine_);
    const std::int32_t kind = engine_.engineKind();
    (kind == kEngineSapi4 ? sapi4_ : kind == kEngineSapi5 ? sapi5_ : none_)->setChecked(true);
    // setChecked() does not emit clicked(), so the controls have to be filled by an explicit call.
    switchEngine();
}

SpeechDialog::~SpeechDialog() {
    // A dialog destroyed without closing still gives its tokens back.
    releaseVoiceList();
}

void SpeechDialog::build() {
    const DialogUnits u = DialogUnits::of(font());
    // Wider than the first layout, for the engines' own names.
    setFixedSize(u.x(204), u.y(134));

    const auto label = [&](const char* text, int left, int top, int width) {
        auto* l = new QLabel(tx(text), this);
        l->setGeometry(u.rect(left, top, width, 8));
    };
    const auto radio = [&](int controlId, const char* name, const char* text, int left, int width) {
        auto* r = new QRadioButton(tx(text), this);
        r->setObjectName(QString::fromUtf8(name));
        r->setGeometry(u.rect(left, 10, width, 10));
        controls_[controlId] = r;
        connect(r, &QRadioButton::clicked, this, [this] { switchEngine(); });
        return r;
    };
    const auto slider = [&](int controlId, const char* name, int top) {
        auto* s = new ValueTipSlider(this);
        s->setObjectName(QString::fromUtf8(name));
        s->setGeometry(u.rect(42, top, 152, 16));
        controls_[controlId] = s;
        return s;
    };
    const auto button = [&](int controlId, const char* name, const char* text, int left) {
        auto* b = new QPushButton(tx(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(u.rect(left, 110, 40, 16));
        controls_[controlId] = b;
        return b;
    };

    label(QT_TRANSLATE_NOOP("Speech", "ｴﾝｼﾞﾝ"), 10, 11, 22);
    none_ = radio(id::kNoneRadio, "noneRadio", QT_TRANSLATE_NOOP("Speech", "なし"), 34, 30);
    // The engines by their own names, which need no translation.
    sapi4_ = radio(id::kSapi4Radio, "sapi4Radio", "speech-dispatcher", 66, 80);
    sapi5_ = radio(id::kSapi5Radio, "sapi5Radio", "eSpeak NG", 148, 50);

    label(QT_TRANSLATE_NOOP("Speech", "声"), 10, 29, 30);
    voices_ = new QComboBox(this);
    voices_->setObjectName(QStringLiteral("voiceList"));
    // A drop-down list's template height is that of its open list.
    voices_->setGeometry(u.x(42), u.y(26), u.x(152), voices_->sizeHint().height());
    voices_->setMaxVisibleItems(std::max(
        1, (u.y(58) - voices_->sizeHint().height()) / std::max(1, QFontMetrics(font()).height())));
    controls_[id::kVoiceList] = voices_;
    // activated() comes from the user's choice and not from setCurrentIndex(), so filling the list
    // does not probe each voice on the way.
    connect(voices_, &QComboBox::activated, this, [this] {
        if (shownKind_ == kEngineSapi4)
            setUpSapi4Sliders();
    });

    label(QT_TRANSLATE_NOOP("Speech", "速度"), 10, 49, 30);
    speed_ = slider(id::kSpeedSlider, "speedSlider", 44);
    label(QT_TRANSLATE_NOOP("Speech", "音量"), 10, 69, 30);
    volume_ = slider(id::kVolumeSlider, "volumeSlider", 64);
    label(QT_TRANSLATE_NOOP("Speech", "ﾋﾟｯﾁ"), 10, 89, 30);
    pitch_ = slider(id::kPitchSlider, "pitchSlider", 84);

    QPushButton* testButton =
        button(id::kTest, "testButton", QT_TRANSLATE_NOOP("Speech", "テスト"), 10);
    QPushButton* ok = button(id::kOk, "okButton", QT_TRANSLATE_NOOP("Speech", "OK"), 112);
    QPushButton* cancel =
        button(id::kCancel, "cancelButton", QT_TRANSLATE_NOOP("Speech", "ｷｬﾝｾﾙ"), 154);
    // Enter cancels unless another button has the focus.
    cancel->setDefault(true);
    connect(testButton, &QPushButton::clicked, this, [this] { test(); });
    connect(ok, &QPushButton::clicked, this, [this] { closeWith(id::kOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(id::kCancel); });
}

QWidget* SpeechDialog::control(int controlId) const {
    // Null for an id that build() did not register.
    auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

void SpeechDialog::switchEngine() {
    const std::int32_t wanted = sapi4_->isChecked()   ? kEngineSapi4
                                : sapi5_->isChecked() ? kEngineSapi5
                                                      : kEngineNone;
    // Clicking the radio of the engine already shown probes it again, which puts the sliders back
    // to the probed values.
    if (wanted == kEngineSapi4 && shownKind_ == kEngineSapi4)
        setUpSapi4Sliders();
    // Refilling for the same kind would throw away the voice and slider positions the user has
    // chosen.
    if (wanted == shownKind_)
        return;
    // The tokens must go before clear(), which drops the items holding their addresses.
    if (shownKind_ == kEngineSapi5)
        releaseVoiceList();
    voices_->clear();
    // Set before the show methods run, because failKind() calls back into this method. If
    // kEngineSapi5 fails, the nested call finds it as the shown kind, frees its tokens, empties
    // the list and disables the controls.
    shownKind_ = wanted;

    if (wanted == kEngineSapi5) {
        showSapi5();
    } else if (wanted == kEngineSapi4) {
        showSapi4();
    } else {
        voices_->setEnabled(false);
        for (ValueTipSlider* s : {speed_, volume_, pitch_}) {
            // An empty span also brings the values to 0, which controlSettings() then reads.
            s->setSpan(0, 0);
            s->setEnabled(false);
        }
    }
}

void SpeechDialog::showSapi5() {
    voices_->setEnabled(true);
    fillVoiceList();
    std::unique_ptr<SpeechTrialVoice> voice = backEnds_.createSapi5Voice();
    if (!voice) {
        // On return the controls already stand for no engine, so nothing below may touch them.
        failKind(sapi5_, id::kSapi5Failed);
        return;
    }
    // Lives to the end of the method, so it spans the stored name, speed and volume read below.
    SettingsStore::ReadSnapshot snapshot(store_);
    const std::string stored = options::kVoiceName.read(store_);
    if (!stored.empty()) {
        // Matches the whole text without regard to case. A name that is not in the list leaves the
        // choice fillVoiceList() made.
        const int found = voices_->findText(QString::fromStdString(stored), Qt::MatchFixedString);
        if (found >= 0)
            voices_->setCurrentIndex(found);
    }
    // The voice is chosen before it is asked for its rate and volume, so the sliders start from
    // what it reports.
    voice->setVoice(selectedVoiceToken());

    // The low 32 bits, as every stored number is taken.
    const auto storedNumber = [&](const OptionalIntEntry& entry) -> std::optional<std::int32_t> {
        const std::optional<std::int64_t> number = entry.read(store_);
        if (!number)
            return std::nullopt;
        // For example, 4294967295 becomes -1.
        return static_cast<std::int32_t>(*number);
    };
    speed_->setEnabled(true);
    speed_->setSpan(kRateMin, kRateMax);
    // The stored number goes to the voice and the slider shows what the voice reports back: a
    // stored 25 is passed on as 10. With nothing stored, the voice's own rate is shown.
    if (auto rate = storedNumber(options::kSpeechSpeed))
        voice->setRate(boundInt(*rate, kRateMin, kRateMax));
    speed_->setValue(voice->rate().value_or(kRateWhenUnknown));

    volume_->setEnabled(true);
    volume_->setSpan(0, kVolumeMax);
    if (auto level = storedNumber(options::kSpeechVolume))
        voice->setVolume(boundInt(*level, 0, kVolumeMax));
    volume_->setValue(voice->volume().value_or(kVolumeWhenUnknown));

    // This engine gets no pitch control; the value rests at 0, and that is what OK stores.
    pitch_->setSpan(0, 0);
    pitch_->setEnabled(false);
}

void SpeechDialog::showSapi4() {
    voices_->setEnabled(true);
    std::optional<std::vector<std::string>> modes = backEnds_.sapi4Modes();
    // No result means the engine cannot be used, whereas an empty list is accepted and leaves
    // nothing selected.
    if (!modes) {
        failKind(sapi4_, id::kSapi4Failed);
        return;
    }
    for (const std::string& name : *modes)
        voices_->addItem(QString::fromStdString(name));
    // Adding to an empty box selects its first item. Clearing that lets the check below tell a
    // missing or unmatched current mode, which leaves -1, from a match, and fall back to the first
    // item.
    voices_->setCurrentIndex(-1);
    if (std::optional<std::string> current = backEnds_.sapi4CurrentModeName(engine_))
        voices_->setCurrentIndex(
            voices_->findText(QString::fromStdString(*current), Qt::MatchFixedString));
    if (voices_->currentIndex() < 0 && voices_->count() > 0)
        voices_->setCurrentIndex(0);
    setUpSapi4Sliders();
}

void SpeechDialog::setUpSapi4Sliders() {
    // Asks about the mode now shown in the list, so it has to run after the selection is made.
    std::optional<SpeechdProbe> probe = backEnds_.sapi4Probe(voices_->currentText().toStdString());
    // Without an answer the sliders keep their span and value and are merely disabled.
    if (!probe) {
        for (ValueTipSlider* s : {speed_, volume_, pitch_})
            s->setEnabled(false);
        return;
    }
    for (ValueTipSlider* s : {speed_, volume_, pitch_})
        s->setEnabled(true);
    // The span comes before the value, since a slider bounds its value to its current range: with
    // 0 to 0 still set, a 50 would end as 0.
    speed_->setSpan(probe->speedMin, probe->speedMax);
    speed_->setValue(probe->speed);
    volume_->setSpan(0, kVolumeMax);
    volume_->setValue(probe->volumePercent);
    pitch_->setSpan(probe->pitchMin, probe->pitchMax);
    pitch_->setValue(probe->pitch);
}

// Falls back to no engine after a failure. The none radio must be checked before switchEngine()
// runs, because that method takes the wanted engine from the radios.
void SpeechDialog::failKind(QRadioButton* kindRadio, const char* message) {
    showMessage(this, MessageKind::Information, tx(message));
    none_->setChecked(true);
    // Stays disabled for the rest of this opening.
    kindRadio->setEnabled(false);
    switchEngine();
}

void SpeechDialog::fillVoiceList() {
    // The list puts Japanese first; the English interface shows the voice the
    // engine takes when none is stored, one of the user's language.
    const std::string wanted =
        currentUiLanguage() == UiLanguage::English ? defaultVoiceLanguage() : std::string();
    int preferred = -1;
    for (SpeechVoiceEntry& entry : backEnds_.sapi5Voices()) {
        // release() hands the token to the item as a plain number. Qt will not delete it, so
        // releaseVoiceList() must run before the items are dropped.
        voices_->addItem(QString::fromStdString(entry.description),
                         QVariant::fromValue(reinterpret_cast<quintptr>(entry.token.release())));
        // The first voice of the wanted language wins; later ones do not replace it.
        if (preferred < 0 && !wanted.empty() && primaryLanguage(entry.language) == wanted)
            preferred = voices_->count() - 1;
    }
    if (voices_->count() > 0)
        voices_->setCurrentIndex(std::max(preferred, 0));
}

void SpeechDialog::releaseVoiceList() {
    for (int i = 0; i < voices_->count(); ++i) {
        delete tokenAt(voices_, i);
        // Zeroing the address makes a second call harmless, as deleting null does nothing. The
        // destructor relies on this after a normal close. The item texts remain.
        voices_->setItemData(i, QVariant::fromValue(quintptr{0}));
    }
}

// The token stays owned by the list, so the pointer is good until releaseVoiceList() runs. Null
// when nothing is selected.
const SpeechVoiceToken* SpeechDialog::selectedVoiceToken() const {
    const int index = voices_->currentIndex();
    return index < 0 ? nullptr : tokenAt(voices_, index);
}

void SpeechDialog::test() {
    // The clock handed to the constructor is used if there is one, otherwise the system's.
    const std::time_t instant = now_ ? now_() : std::time(nullptr);
    std::tm local{};
    localtime_r(&instant, &local);
    char text[8];
    // Five past nine in the morning gives 09:05, five characters and a terminator in the eight
    // available.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    finishWith(Finish::Test, std::string(text));
}

SpeechSettings SpeechDialog::controlSettings() const {
    SpeechSettings settings;
    settings.engineKind = sapi4_->isChecked()   ? kEngineSapi4
                          : sapi5_->isChecked() ? kEngineSapi5
                                                : kEngineNone;
    settings.voiceName = options::kVoiceName.fit(voices_->currentText().toStdString());
    settings.speed = speed_->value();
    // The volume slider never spans more than 0 to 100, so the narrowing keeps the value.
    settings.volume = static_cast<std::int8_t>(static_cast<std::uint8_t>(volume_->value()));
    settings.pitch = pitch_->value();
    return settings;
}

// Any id other than kOk counts as Cancel.
void SpeechDialog::closeWith(int controlId) {
    finishWith(controlId == id::kOk ? Finish::Save : Finish::Cancel);
}

// The common end of Test, Save and Cancel. The running engine is released first, then either
// reloaded from the store or created from the controls. Test stores nothing, so a Cancel after it
// still brings back the stored engine.
void SpeechDialog::finishWith(Finish mode, const std::string& testText) {
    engine_.release();
    if (mode == Finish::Cancel) {
        // Back to the engine the stored keys describe.
        engine_.load(&store_, this);
    } else {
        // Read while the list and sliders still hold the user's choices, and used for both the
        // store and the engine.
        const SpeechSettings settings = controlSettings();
        if (mode == Finish::Save) {
            // The batch closes with this block, after the five writes and before the engine is
            // created.
            SettingsStore::WriteBatch batch(store_);
            options::kSpeechEngine.write(store_, settings.engineKind);
            options::kVoiceName.write(store_, settings.voiceName);
            options::kSpeechSpeed.write(store_, settings.speed);
            options::kSpeechVolume.write(store_, settings.volume);
            options::kSpeechPitch.write(store_, settings.pitch);
        }
        // The kind recorded is the one create() returns, not the one asked for.
        engine_.setEngineKind(engine_.create(settings, this));
        if (mode == Finish::Test) {
            // The dialog stays open with its list as it is.
            engine_.speak(testText);
            return;
        }
    }
    // Test has returned by now, so its list keeps its tokens for further trials; here the dialog
    // is ending and they are given back.
    if (shownKind_ == kEngineSapi5)
        releaseVoiceList();
    finish();
}

void SpeechDialog::closeBoxAnswered(bool save) {
    // Declining to save does the same as Cancel, reloading the stored engine.
    finishWith(save ? Finish::Save : Finish::Cancel);
}

void runSpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store,
                     SpeechDialogBackEnds& backEnds) {
    SpeechDialog dialog(owner, engine, store, backEnds);
    // Blocks until the dialog ends, so the engine, store and back ends have to last through the
    // call.
    dialog.exec();
}

void runSpeechDialog(QWidget* owner, SpeechEngine& engine, SettingsStore& store) {
    // A local is enough, as the call below returns after its dialog has been destroyed.
    LinuxSpeechDialogBackEnds backEnds;
    runSpeechDialog(owner, engine, store, backEnds);
}

}  // namespace tallyclock
