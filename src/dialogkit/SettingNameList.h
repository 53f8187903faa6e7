// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

class QComboBox;
class QObject;
class QStringListModel;

namespace tallyclock {

// The first entry of every setting list: the row runs as a plain clock.
inline constexpr const char* kNoSettingName = "---";

// The names of the timer settings as the panel's lists show them, "---"
// first. The three lists share one model, so a profile with many names is
// held once and filled in one pass.
QStringListModel* makeSettingNameModel(const std::vector<std::string>& names, QObject* parent);

// Shows a new list of names in the lists, filling each model they use once.
// The lists' selections are the caller's to restore.
void setSettingNames(std::span<QComboBox* const> lists, const std::vector<std::string>& names);

}  // namespace tallyclock
