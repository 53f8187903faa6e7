#include <cstdio>

#include "settings/ProfileLocation.h"
#include "settings/SettingsStore.h"

// The main window comes next; until then the program only opens its profile.
int main() {
    tallyclock::SettingsStore store(tallyclock::defaultProfilePath());
    std::printf("Tallyclock: profile %s\nThe main window is not built yet; nothing to run.\n",
                store.filePath().c_str());
    return 0;
}
