#pragma once
// One listing language of an app, the unit of one AI listing proposal: on the Apple stores one
// tracked country in its storefront's default locale; on Google Play the countries whose listing
// reads the same (ListingGroups::play).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

struct ProposalLanguage {
    std::string country{};                 // the first country of the group, named after it
    std::string locale{};                  // the listing language: an App Store locale or a Play code
    std::vector<std::string> countries{};  // every country the listing reaches, `country` first

    ProposalLanguage() = default;
    // Without `countries`: the language of `country` alone.
    ProposalLanguage(std::string country, std::string locale,
                     std::optional<std::vector<std::string>> countries = {});

    // The listing languages an app's listing can be written in, from its tracked markets: the Play
    // groups on Google Play, one tab per country elsewhere. Throws the database's error.
    static std::vector<ProposalLanguage> choices(const QuorvelDatabase& db, const TrackedApp& app, Day today);
    // One language per country of the store's markets (the first market met for each), in the
    // country order; an Apple country without a storefront gets none.
    static std::vector<ProposalLanguage> tabs(Store store, const std::vector<Market>& markets);

    // The note shown when one Google Play listing serves several countries; none for one country.
    std::optional<std::string> sharedNote() const;

    bool operator==(const ProposalLanguage&) const = default;
};

namespace ListingGroups {

// The Google Play countries of the app grouped by the listing they show (same name and short
// description on `today`, else in the latest snapshot before it), in the country order; a country
// without a named listing is a group of its own. None for an app without id. Throws the database's
// error.
std::vector<ProposalLanguage> play(const QuorvelDatabase& db, const TrackedApp& app, Day today);

}  // namespace ListingGroups

}  // namespace quorvel

template <>
struct std::hash<quorvel::ProposalLanguage> {
    size_t operator()(const quorvel::ProposalLanguage& language) const noexcept {
        size_t seed = quorvel::hashFields(language.country, language.locale);
        for (const std::string& country : language.countries)
            quorvel::hashCombine(seed, country);
        return seed;
    }
};
