// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechBackEnds.h"

#include "speech/AsyncSpeechBackEnd.h"
#include "speech/EspeakBackEnd.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechdBackEnd.h"

namespace tallyclock {

void registerSpeechBackEnds(SpeechEngine& engine, LateLimit lateLimit) {
    // Both engines start, speak and purge on a thread of their own: a speech
    // service that is slow to start or stops answering never holds up the
    // caller.
    engine.setBackEndFactory(kEngineSapi5, [lateLimit](const SpeechSettings& settings,
                                                       SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(std::make_unique<AsyncSpeechBackEnd>(
            [settings] { return std::unique_ptr<SpeechBackEnd>(EspeakBackEnd::create(settings)); },
            lateLimit));
    });
    engine.setBackEndFactory(kEngineSapi4, [lateLimit](const SpeechSettings& settings,
                                                       SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(std::make_unique<AsyncSpeechBackEnd>(
            [settings] { return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(settings)); },
            lateLimit));
    });
}

}  // namespace tallyclock
