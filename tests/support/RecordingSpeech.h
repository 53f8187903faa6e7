// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/SpeechEngine.h"

namespace tallyclock::test {

// A speech back end that keeps the texts it is given to speak, in order, and
// counts how often it is prepared when given a counter.
class RecordingSpeech final : public SpeechBackEnd {
  public:
    explicit RecordingSpeech(std::vector<std::string>& spoken, int* prepared = nullptr)
        : spoken_(spoken), prepared_(prepared) {}
    std::int32_t speak(std::string_view text) override {
        spoken_.emplace_back(text);
        return kSpeechOk;
    }
    std::int32_t purge() override { return kSpeechOk; }
    void prepare() override {
        if (prepared_ != nullptr)
            ++*prepared_;
    }

  private:
    std::vector<std::string>& spoken_;
    int* prepared_;
};

}  // namespace tallyclock::test
