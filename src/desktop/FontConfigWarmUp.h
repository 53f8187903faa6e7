// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace tallyclock {

// fontconfig reads its configuration and its caches when the program first
// uses a font, several milliseconds before the first window can be laid out.
// Made before the application object, this does that on a second thread
// while Qt connects to the display; finish() waits for it, and must come
// before the first font is used.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void finish();

  private:
    std::thread thread_;
};

}  // namespace tallyclock
