// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/JapaneseReading.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

extern "C" {
#include <libkakasi.h>
}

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

// Length of the UTF-8 character at the start of the text: its lead byte's
// length when the continuation bytes follow, else 1 (a broken byte).
std::size_t characterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                                                       : 1;
    if (length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Converts the whole input, or gives nothing when any of it does not convert.
std::string convert(iconv_t cd, std::string_view text) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        char* outPtr = buffer;
        std::size_t room = sizeof buffer;
        std::size_t result = iconv(cd, &in, &left, &outPtr, &room);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
            return {};
    }
    return out;
}

std::string eucToUtf8(std::string_view euc) {
    Iconv back("UTF-8", "EUC-JP");
    return back.ok() ? convert(back.get(), euc) : std::string();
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
    Iconv toEuc("EUC-JP", "UTF-8");
    if (!toEuc.ok())
        return std::string(text);
    std::string out;
    std::string run;  // EUC-JP waiting for the converter
    while (!text.empty()) {
        std::size_t length = characterLength(text);
        std::string_view character = text.substr(0, length);
        text.remove_prefix(length);
        std::string euc = convert(toEuc.get(), character);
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
