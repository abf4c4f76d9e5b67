#include "QuorvelCore/Onboarding/OnboardingRecord.h"

#include <optional>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

OnboardingProgress OnboardingRecord::load() const {
    std::optional<std::string> text;
    try {
        text = db->setting(key);
    } catch (const SQLiteError&) {
        // Read as no row: the launch rule then shows the flow only to a user with nothing tracked.
    } catch (const StorageError&) {
    }
    return OnboardingProgress::fromStored(text);
}

void OnboardingRecord::save(const OnboardingProgress& progress) const {
    db->setSetting(key, progress.stored());
}

}  // namespace quorvel
