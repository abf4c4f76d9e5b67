#include "QuorvelCore/Onboarding/OnboardingSetup.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::OnboardingSetup {

TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, std::string_view country, const QuorvelDatabase& db,
               const Fetcher& fetcher) {
    const std::string local = lowercased(country);
    try {
        return AppAdder::add(reference, as, isMine, label, db, fetcher, "us", "en");
    } catch (const AppAdder::Error& error) {
        if (error.kind() != AppAdder::Error::Kind::notFound || local == "us")
            throw;
    }
    // Google Play is asked in the language of the country's own market; a country without one
    // (China) is asked with its code.
    const std::optional<Market> play = OnboardingCountries::market(local, Store::googlePlay);
    return AppAdder::add(reference, as, isMine, label, db, fetcher, local,
                         play ? play->playLanguage() : local);
}

}  // namespace quorvel::OnboardingSetup
