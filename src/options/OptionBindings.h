// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/StoredEntry.h"

class QAbstractButton;
class QLineEdit;

namespace tallyclock {

class SettingsStore;

// Controls bound to the stored entries they show: each binding knows how to
// show its entry and how to write it back, so a dialog fills and stores all
// of them with one loop each, in the order they were bound.
class OptionBindings {
  public:
    // A check box over a flag.
    void bind(QAbstractButton* box, const FlagEntry& entry);
    // A number edit over a bounded number, shown and stored within the bound.
    // fallback gives a default that only the running program knows; without
    // one the entry's own default is shown.
    void bind(QLineEdit* edit, const IntEntry& entry, bool isSigned,
              std::function<std::int32_t()> fallback = {});
    // A text edit over a text the running program keeps in `kept`: shown from
    // there; stored cut to the entry's room, into `kept` and the store.
    void bind(QLineEdit* edit, const TextEntry& entry, std::string& kept);
    // Anything else, with its own two halves.
    void bind(std::function<void(const SettingsStore&)> fill,
              std::function<void(SettingsStore&)> store);

    void fill(const SettingsStore& store) const;
    void store(SettingsStore& store) const;

  private:
    struct Binding {
        std::function<void(const SettingsStore&)> fill;
        std::function<void(SettingsStore&)> store;
    };
    std::vector<Binding> bindings_;
};

// The number a number edit holds, as its entry stores it.
std::int32_t boundNumber(const QLineEdit* edit, const IntEntry& entry, bool isSigned);

}  // namespace tallyclock
