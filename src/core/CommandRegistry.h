// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <unordered_map>

namespace tallyclock {

// Command id to handler, for every command the program carries out: the
// built-in ones and the dialogs alike. The handler gets the id it was called
// with, so one handler serves a row command's three ids.
class CommandRegistry {
  public:
    using Handler = std::function<void(int commandId)>;

    // Sets (or replaces) the handler of `count` ids from `firstId` on.
    void add(int firstId, Handler handler, int count = 1);
    // Runs the command's handler; false when the id has none.
    bool run(int commandId) const;
    bool contains(int commandId) const { return handlers_.contains(commandId); }

  private:
    std::unordered_map<int, Handler> handlers_;
};

}  // namespace tallyclock
