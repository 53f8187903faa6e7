// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader on arbitrary bytes: no crash, rewrites are stable, and a
// value written is the value read back after a round trip through text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniDocument.h"
#include "settings/TextEncoding.h"

using namespace tallyclock;

namespace {

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The last bytes, when there are enough, choose a section and a value to write.
    std::string_view file = input, section, value;
    if (input.size() > 8) {
        std::size_t cut = input.size() - 8;
        file = input.substr(0, cut);
        section = input.substr(cut, 4);
        value = input.substr(cut + 4);
    }
    IniDocument doc = IniDocument::parse(file);
    check(doc.serialize() == file);

    doc.set(section, "Key1", value);
    IniDocument reread = IniDocument::parse(doc.serialize());
    const std::string* found = reread.find(section, "key1");
    check(found != nullptr && *found == trimmedBlanks(singleLine(value)));
    reread.removeSection(section);
    check(IniDocument::parse(reread.serialize()).find(section, "Key1") == nullptr);

    return 0;
}
