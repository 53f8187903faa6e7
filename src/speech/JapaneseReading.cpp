// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/JapaneseReading.h"

#include <mutex>

extern "C" {
#include <libkakasi.h>
}

#include "settings/Text.h"

namespace tallyclock {

namespace {

// kakasi keeps global state and is not thread-safe: one converter for the
// process, set up once and used under this lock.
std::mutex& converterLock() {
    static std::mutex lock;
    return lock;
}

bool setUpConverter() {
    static const bool ready = [] {
        // Kanji to hiragana only; kana and ASCII stay as they are. Both
        // sides in EUC-JP, the code the converter works in.
        char arg0[] = "kakasi";
        char arg1[] = "-JH";
        char arg2[] = "-ieuc";
        char arg3[] = "-oeuc";
        char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
        return kakasi_getopt_argv(4, argv) == 0;
    }();
    return ready;
}

std::string eucToUtf8(std::string_view euc) {
    TextConverter back("UTF-8", "EUC-JP");
    return back.convert(euc, OnInvalid::Fail).value_or(std::string());
}

// One run of EUC-JP through the converter, back in UTF-8.
std::string readRun(std::string euc) {
    if (euc.empty())
        return {};
    char* read = kakasi_do(euc.data());
    if (!read)
        return eucToUtf8(euc);
    std::string out = eucToUtf8(read);
    kakasi_free(read);
    return out;
}

}  // namespace

bool japaneseReadingAvailable() {
    std::lock_guard<std::mutex> hold(converterLock());
    return setUpConverter();
}

std::string japaneseReading(std::string_view text) {
    std::lock_guard<std::mutex> hold(converterLock());
    if (text.empty() || !setUpConverter())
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
        out += readRun(std::move(run));
        run.clear();
        out.append(character);
    }
    out += readRun(std::move(run));
    return out;
}

}  // namespace tallyclock
