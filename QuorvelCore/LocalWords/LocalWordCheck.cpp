/*
 * Cleans the word, gathers the suggestion lists for it and its first word, and has Demand decide
 * whether the cleaned word is among them.
 */
#include "QuorvelCore/LocalWords/LocalWordCheck.h"

#include <string>
#include <vector>

#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Search/Demand.h"

namespace quorvel::LocalWordCheck {

std::optional<StoreCheck> check(std::string_view word, const Market& market,
                                std::shared_ptr<const QuorvelDatabase> db,
                                std::shared_ptr<const SearchService> search, Day today, Instant now) {
    const std::string clean = LocalWords::typed(word);
    if (clean.empty())
        return std::nullopt;
    // The word itself and its first word: a multi-word term often shows only under the shorter query.
    const std::vector<std::string> queries = Demand::prefixes({clean});
    const Demand::Gathered lists =
        OnboardingSetup::suggestions(queries, market, std::move(db), std::move(search), today, now);
    // No list at all means the question stayed open; returning nothing keeps that apart from a
    // StoreCheck that says the word is not suggested.
    if (lists.empty())
        return std::nullopt;
    return StoreCheck{Demand::isSuggested(clean, lists), today};
}

}  // namespace quorvel::LocalWordCheck
