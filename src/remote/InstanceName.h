// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace tallyclock::remote {

// The plain name is the application id, the object path its path form, the
// interface the id with its version (the service's class info spells it too).
inline constexpr const char* kBusName = "io.github.tallyclock.Tallyclock";
inline constexpr const char* kObjectPath = "/io/github/tallyclock/Tallyclock";
inline constexpr const char* kInterface = "io.github.tallyclock.Tallyclock1";
inline constexpr const char* kApplicationInterface = "org.freedesktop.Application";

// The session-bus name of the instance that runs on a profile: the plain name
// for ~/.config/tallyclock/tallyclock.ini, the name with a suffix drawn from
// the profile's canonical path for any other (another XDG_CONFIG_HOME, a
// portable copy, --profile), so that
// instances on two profiles run side by side and never answer for each other.
QString instanceBusName(const std::string& profilePath);

}  // namespace tallyclock::remote
