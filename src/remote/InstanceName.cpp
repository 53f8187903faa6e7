// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/InstanceName.h"

#include <QCryptographicHash>
#include <filesystem>
#include <string_view>

#include "AppIdentity.h"

#include "settings/ProfileLocation.h"

namespace tallyclock::remote {

static_assert(std::string_view(kBusName) == std::string_view(kAppId),
              "the bus name is the application id");

namespace {

// The file need not exist yet (it is made on first write): resolve what can be.
std::string resolved(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : full.string();
}

}  // namespace

QString instanceBusName(const std::string& profilePath) {
    const std::string profile = resolved(profilePath);
    const QString plain = QString::fromLatin1(kBusName);
    // Only the profile in ~/.config: a process with another XDG_CONFIG_HOME
    // on the same bus has another profile, and its own instance.
    if (profile == resolved(homeConfigProfilePath()))
        return plain;
    // A name element takes letters, digits and '_' and may not begin with a digit.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(profile), QCryptographicHash::Sha256);
    return plain + QStringLiteral(".profile_") + QString::fromLatin1(digest.toHex().left(16));
}

}  // namespace tallyclock::remote
