// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommandRegistry.h"

namespace tallyclock {

void CommandRegistry::add(int firstId, Handler handler, int count) {
    for (int id = firstId; id < firstId + count; ++id)
        handlers_[id] = handler;
}

bool CommandRegistry::run(int commandId) const {
    const auto found = handlers_.find(commandId);
    if (found == handlers_.end() || !found->second)
        return false;
    // A copy: a handler may replace its own entry while it runs.
    const Handler handler = found->second;
    handler(commandId);
    return true;
}

}  // namespace tallyclock
