// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock::remote {

// Held by the running instance of a profile for its whole life, on a file
// beside the profile (not the store's lock, which each save takes for a
// moment), "<profile>.instance": a second instance on the same profile, reached through another
// session bus or none, finds it taken. Where no lock file can be made (a
// write-protected folder) nothing is held and nothing refused.
class InstanceLock {
  public:
    explicit InstanceLock(const std::string& profilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another process holds it.
    bool takenElsewhere() const { return takenElsewhere_; }

  private:
    int fd_ = -1;
    bool takenElsewhere_ = false;
};

}  // namespace tallyclock::remote
