// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SpeechDialogBackEnds.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "speech/AsyncSpeechBackEnd.h"
#include "speech/SpeechEngine.h"

namespace tallyclock {

namespace {

// How often the waiting event loop looks for the answer.
constexpr auto kAnswerPoll = std::chrono::milliseconds(10);

// Asks that have not returned yet, answered or given up on.
std::atomic<int> unreturnedAsks{0};

// Waits for the answer while the thread's event loop keeps running, so the
// tick, the alarms and the shutdown go on meanwhile. The user's input waits
// with the dialog: nothing it does can start a second call or close the
// dialog under the one being answered.
template <typename Future>
bool answerArrives(const Future& answer, std::chrono::milliseconds bound) {
    if (answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return true;
    if (!QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return answer.wait_for(bound) == std::future_status::ready;
    const QDeadlineTimer deadline(bound);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired() ||
            answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start(kAnswerPoll);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Asks on a thread of its own and waits at most the bound: a speech service
// that stops answering costs the dialog its answer (the kind then reads as
// failed), never the whole program. The call must own what it uses.
template <typename T>
std::optional<T> answerWithinBound(std::chrono::milliseconds bound, std::function<T()> ask) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    ++unreturnedAsks;
    std::thread([promise, ask = std::move(ask)] {
        promise->set_value(ask());
        --unreturnedAsks;
    }).detach();
    if (!answerArrives(answer, bound))
        return std::nullopt;
    return answer.get();
}

// The live engine's back end of that kind once it has been made, which the
// dialog has done now if nothing spoke before; null when it failed or takes
// longer than the dialog waits.
const SpeechBackEnd* madeBackEnd(const SpeechEngine& engine, std::int32_t kind,
                                 std::chrono::milliseconds bound) {
    SpeechBackEnd* live = engine.backEnd(kind);
    auto* background = dynamic_cast<AsyncSpeechBackEnd*>(live);
    if (!background)
        return live;
    if (!answerArrives(background->whenSettled(), bound))
        return nullptr;
    return background->ready();
}

// An espeak-ng voice is chosen by its description, which is unique in the list.
class EspeakVoiceToken : public SpeechVoiceToken {
  public:
    explicit EspeakVoiceToken(std::string description) : description_(std::move(description)) {}
    const std::string& description() const { return description_; }

  private:
    std::string description_;
};

class EspeakTrialVoice : public SpeechTrialVoice {
  public:
    explicit EspeakTrialVoice(std::unique_ptr<EspeakBackEnd> voice) : voice_(std::move(voice)) {}

    void setVoice(const SpeechVoiceToken* token) override {
        if (const auto* espeak = dynamic_cast<const EspeakVoiceToken*>(token))
            voice_->selectVoice(espeak->description());
    }
    void setRate(std::int32_t rate) override { voice_->setRate(rate); }
    std::optional<std::int32_t> rate() override { return voice_->rate(); }
    void setVolume(std::int32_t volume) override { voice_->setVolume(volume); }
    std::optional<std::int32_t> volume() override { return voice_->volume(); }

  private:
    std::unique_ptr<EspeakBackEnd> voice_;
};

}  // namespace

int LinuxSpeechDialogBackEnds::asksInFlight() {
    return unreturnedAsks.load();
}

std::vector<SpeechVoiceEntry> LinuxSpeechDialogBackEnds::sapi5Voices() {
    std::vector<SpeechVoiceEntry> entries;
    const std::vector<EspeakVoiceItem> items =
        answerWithinBound<std::vector<EspeakVoiceItem>>(answerBound_, [] {
            return espeakVoiceList();
        }).value_or(std::vector<EspeakVoiceItem>());
    for (const EspeakVoiceItem& item : items)
        entries.push_back({item.description, std::make_unique<EspeakVoiceToken>(item.description),
                           item.language});
    return entries;
}

std::unique_ptr<SpeechTrialVoice> LinuxSpeechDialogBackEnds::createSapi5Voice() {
    SpeechSettings settings;
    settings.engineKind = kEngineSapi5;
    settings.speedUnset = settings.volumeUnset = settings.pitchUnset = true;
    const EspeakOptions options = espeak_;
    std::unique_ptr<EspeakBackEnd> voice =
        answerWithinBound<std::unique_ptr<EspeakBackEnd>>(answerBound_, [settings, options] {
            return EspeakBackEnd::create(settings, options);
        }).value_or(nullptr);
    if (!voice)
        return nullptr;
    return std::make_unique<EspeakTrialVoice>(std::move(voice));
}

std::optional<std::vector<std::string>> LinuxSpeechDialogBackEnds::sapi4Modes() {
    using Modes = std::optional<std::vector<std::string>>;
    const SpeechdOptions options = speechd_;
    return answerWithinBound<Modes>(answerBound_,
                                    [options] { return SpeechdBackEnd::listModes(options); })
        .value_or(std::nullopt);
}

std::optional<std::string> LinuxSpeechDialogBackEnds::sapi4CurrentModeName(
    const SpeechEngine& engine) {
    const SpeechBackEnd* live = madeBackEnd(engine, kEngineSapi4, answerBound_);
    if (const auto* speechd = dynamic_cast<const SpeechdBackEnd*>(live))
        return speechd->currentModeName();
    return std::nullopt;
}

void LinuxSpeechDialogBackEnds::settleEngine(const SpeechEngine& engine) {
    madeBackEnd(engine, engine.engineKind(), answerBound_);
}

std::optional<SpeechdProbe> LinuxSpeechDialogBackEnds::sapi4Probe(std::string_view modeName) {
    const SpeechdOptions options = speechd_;
    const std::string name(modeName);
    return answerWithinBound<std::optional<SpeechdProbe>>(
               answerBound_, [options, name] { return SpeechdBackEnd::probe(name, options); })
        .value_or(std::nullopt);
}

}  // namespace tallyclock
