// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tallyclock {

// UTF-8 to UTF-16 for the speech engines. Each malformed byte (a stray
// continuation byte, a cut or overlong sequence, an encoded surrogate or a
// value above U+10FFFF) becomes one U+FFFD, so the walk never reads past the
// text and no input is rejected.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace tallyclock
