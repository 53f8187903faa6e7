// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/JapaneseReading.h"

#include <mutex>

#include "platform/ModuleLoader.h"
#include "settings/Text.h"
#include "speech/ReadingModule.h"

namespace tallyclock {

namespace {

// kakasi keeps global state and is not thread-safe: one converter for the
// process, set up once and used under this lock.
std::mutex& converterLock() {
    static std::mutex lock;
    return lock;
}

// The converter's module, opened and set up on first use (from the speech
// thread); null when it is missing, of another version or has no dictionary.
const TallyclockReadingModule* converter() {
    static const TallyclockReadingModule* const module = []() -> const TallyclockReadingModule* {
        const auto* loaded = openModuleTable<TallyclockReadingModule>(
            kReadingModuleName, kReadingModuleEntry, kReadingModuleVersion);
        return loaded != nullptr && loaded->setUp() != 0 ? loaded : nullptr;
    }();
    return module;
}

std::string eucToUtf8(std::string_view euc) {
    TextConverter back("UTF-8", "EUC-JP");
    return back.convert(euc, OnInvalid::Fail).value_or(std::string());
}

// One run of EUC-JP through the converter, back in UTF-8.
std::string readRun(const TallyclockReadingModule& module, std::string euc) {
    if (euc.empty())
        return {};
    char* read = module.read(euc.data());
    if (!read)
        return eucToUtf8(euc);
    std::string out = eucToUtf8(read);
    module.release(read);
    return out;
}

}  // namespace

bool japaneseReadingAvailable() {
    std::lock_guard<std::mutex> hold(converterLock());
    return converter() != nullptr;
}

std::string japaneseReading(std::string_view text) {
    std::lock_guard<std::mutex> hold(converterLock());
    const TallyclockReadingModule* module = text.empty() ? nullptr : converter();
    if (module == nullptr)
        return std::string(text);
    TextConverter toEuc("EUC-JP", "UTF-8");
    if (!toEuc.ok())
        return std::string(text);
    std::string out;
    std::string run;  // EUC-JP waiting for the converter
    while (!text.empty()) {
        std::string_view character = text.substr(0, decodeUtf8(text, 0).length);
        text.remove_prefix(character.size());
        std::string euc = toEuc.convert(character, OnInvalid::Fail).value_or(std::string());
        // The converter knows only the two-byte and half-width codes: a
        // character that EUC-JP lacks or keeps in its three-byte set (JIS X
        // 0212, e.g. U+FF5E), and a broken byte, go past it untouched.
        if (!euc.empty() && static_cast<unsigned char>(euc[0]) != 0x8F) {
            run += euc;
            continue;
        }
        out += readRun(*module, std::move(run));
        run.clear();
        out.append(character);
    }
    out += readRun(*module, std::move(run));
    return out;
}

}  // namespace tallyclock
