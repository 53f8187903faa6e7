// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechBackEnds.h"

#include "speech/EspeakBackEnd.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechdBackEnd.h"

namespace tallyclock {

void registerSpeechBackEnds(SpeechEngine& engine) {
    engine.setBackEndFactory(kEngineSapi5, [](const SpeechSettings& settings, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(EspeakBackEnd::create(settings));
    });
    engine.setBackEndFactory(kEngineSapi4, [](const SpeechSettings& settings, SpeechParent) {
        return std::unique_ptr<SpeechBackEnd>(SpeechdBackEnd::create(settings));
    });
}

}  // namespace tallyclock
