#include "QuorvelCore/Backups/BackupSetting.h"

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel::BackupSetting {

bool enabled() {
    const std::optional<std::string> value = Linux::string(key, LanguageChoice::domain());
    return !value || *value == "1";
}

void set(bool on) {
    Linux::set(key, std::string(on ? "1" : "0"), LanguageChoice::domain());
}

}  // namespace quorvel::BackupSetting
