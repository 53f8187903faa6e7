// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionBindings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <utility>

#include "dialogkit/SignedEdit.h"

namespace tallyclock {

// The entry is copied into both halves, but the control is held as a bare pointer, so neither fill
// nor store may run once the control is gone.
void OptionBindings::bind(QAbstractButton* box, const FlagEntry& entry) {
    bind([box, entry](const SettingsStore& store) { box->setChecked(entry.read(store)); },
         [box, entry](SettingsStore& store) { entry.write(store, box->isChecked()); });
}

void OptionBindings::bind(QLineEdit* edit, const IntEntry& entry, bool isSigned,
                          std::function<std::int32_t()> fallback) {
    bind(
        [edit, entry, fallback = std::move(fallback)](const SettingsStore& store) {
            // The fallback is asked at each fill, not when binding, so it gives the program's
            // value of that moment. Storing does not use it.
            const std::int32_t value =
                fallback ? entry.readOr(store, fallback()) : entry.read(store);
            edit->setText(QString::number(value));
        },
        [edit, entry, isSigned](SettingsStore& store) {
            entry.write(store, boundNumber(edit, entry, isSigned));
        });
}

// kept is captured by reference and must outlive the bindings. Filling ignores the store and shows
// the running program's text.
void OptionBindings::bind(QLineEdit* edit, const TextEntry& entry, std::string& kept) {
    bind([edit, &kept](const SettingsStore&) { edit->setText(QString::fromStdString(kept)); },
         [edit, entry, &kept](SettingsStore& store) {
             // The cut text goes into kept first and is written from there, so the program and the
             // profile hold the same words.
             kept = entry.fit(edit->text().toStdString());
             entry.write(store, kept);
         });
}

// The other overloads end here, so one list holds all bindings in the order of the calls.
void OptionBindings::bind(std::function<void(const SettingsStore&)> fill,
                          std::function<void(SettingsStore&)> store) {
    bindings_.push_back({std::move(fill), std::move(store)});
}

void OptionBindings::fill(const SettingsStore& store) const {
    for (const Binding& binding : bindings_)
        binding.fill(store);
}

void OptionBindings::store(SettingsStore& store) const {
    for (const Binding& binding : bindings_)
        binding.store(store);
}

// Also lets a caller use the number that was stored while the edit still shows what was typed.
std::int32_t boundNumber(const QLineEdit* edit, const IntEntry& entry, bool isSigned) {
    return entry.bound(dialogInteger(edit->text(), isSigned));
}

}  // namespace tallyclock
