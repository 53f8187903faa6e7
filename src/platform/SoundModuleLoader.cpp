// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundModuleLoader.h"

#include "platform/ModuleLoader.h"

namespace tallyclock {

const TallyclockSoundModule* soundModule() {
    static const TallyclockSoundModule* const module = []() -> const TallyclockSoundModule* {
        const auto entry = reinterpret_cast<TallyclockSoundModuleEntry>(
            openModuleEntry(kSoundModuleName, kSoundModuleEntry));
        const TallyclockSoundModule* loaded = entry != nullptr ? entry() : nullptr;
        if (loaded == nullptr || loaded->version != kSoundModuleVersion || loaded->setUp() == 0)
            return nullptr;
        return loaded;
    }();
    return module;
}

}  // namespace tallyclock
