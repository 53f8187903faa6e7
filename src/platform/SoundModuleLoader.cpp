// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundModuleLoader.h"

#include "platform/ModuleLoader.h"

namespace tallyclock {

// Opens the module's function table and runs setUp inside a static initializer, so a null from
// either step is kept and later calls do not try again.
const TallyclockSoundModule* soundModule() {
    static const TallyclockSoundModule* const module = []() -> const TallyclockSoundModule* {
        const auto* loaded = openModuleTable<TallyclockSoundModule>(
            kSoundModuleName, kSoundModuleEntry, kSoundModuleVersion);
        return loaded != nullptr && loaded->setUp() != 0 ? loaded : nullptr;
    }();
    return module;
}

}  // namespace tallyclock
