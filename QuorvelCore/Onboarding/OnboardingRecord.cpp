#include "QuorvelCore/Onboarding/OnboardingRecord.h"

#include <optional>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

OnboardingProgress OnboardingRecord::load() const {
    std::optional<std::string> text;
    try {
        text = SettingStore::setting(*db, key);
    } catch (const SQLiteError&) {
        // Read as no row: the launch rule then shows the flow only to a user with nothing tracked.
    } catch (const StorageError&) {
    }
    return OnboardingProgress::fromStored(text);
}

void OnboardingRecord::save(const OnboardingProgress& progress) const {
    SettingStore::setSetting(*db, key, progress.stored());
}

}  // namespace quorvel
