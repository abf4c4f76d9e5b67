/*
 * Binds one fixed key and the domain from LanguageChoice to the shared switch functions in Linux,
 * holding no state of its own.
 */
#include "QuorvelCore/Backups/BackupSetting.h"

#include <algorithm>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel::BackupSetting {

// Stops the build if the key is missing from Linux::sendingSwitches, so renaming it means changing
// that list too.
static_assert(std::ranges::find(Linux::sendingSwitches, key) != std::end(Linux::sendingSwitches),
              "the backup switch is a sending switch");

bool enabled() {
    return Linux::switchOn(key, LanguageChoice::domain());
}

std::optional<bool> read() {
    return Linux::switchRead(key, LanguageChoice::domain());
}

bool wasReset() {
    return Linux::switchWasReset(key, LanguageChoice::domain());
}

bool wasResetAsGone() {
    return Linux::switchResetAsGone(key, LanguageChoice::domain());
}

void set(bool on) {
    Linux::setSwitch(key, on, LanguageChoice::domain());
}

}  // namespace quorvel::BackupSetting
