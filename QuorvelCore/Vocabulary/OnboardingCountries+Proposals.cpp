/*
 * Ranks countries for an app by joining the fixed order of all() with the languages in spoken().
 * home() finds a language's main country, scanOrder() lists the countries to go through, and
 * proposals() gives the countries that have a reason to be offered, the most rated first. Language
 * codes go through normalised() before they are compared, and country codes are compared in lower
 * case. Ties fall back on the order of all(), so a change there changes the results here.
 */
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"

namespace quorvel::OnboardingCountries {

namespace {

// The spoken table writes Norwegian as nb; listings declare no or nn as well.
std::string normalised(std::string_view language) {
    std::string code = lowercased(language);
    if (code == "no" || code == "nn")
        return "nb";
    // A region is kept: "pt-BR" gives "pt-br", which equals no code in spoken().
    return code;
}

const std::vector<std::string>& spokenIn(const std::string& country) {
    // Static, so that the reference returned for a country without a row stays valid.
    static const std::vector<std::string> none;
    const auto row = spoken().find(country);
    return row == spoken().end() ? none : row->second;
}

bool speaksAny(const std::string& country, const std::set<std::string>& languages) {
    const std::vector<std::string>& row = spokenIn(country);
    return std::any_of(row.begin(), row.end(),
                       [&](const std::string& code) { return languages.contains(code); });
}

}  // namespace

// The first country in all() whose row starts with the language: "en" gives us, "pt" gives br
// because br stands before pt, and "es" gives es because us lists it second. A language that
// starts no row, such as "be", has no home.
std::optional<std::string> home(std::string_view language) {
    const std::string code = normalised(language);
    for (const std::string& country : all()) {
        const std::vector<std::string>& row = spokenIn(country);
        if (!row.empty() && row.front() == code)
            return country;
    }
    return std::nullopt;
}

// Every country of all() but `first`, in four groups: first wave speaking one of the languages,
// the rest of the first wave, later countries speaking one, the rest. With no languages, only the
// first-wave split remains.
std::vector<std::string> scanOrder(const std::vector<std::string>& languages, std::string_view first) {
    std::set<std::string> wanted;
    for (const std::string& language : languages)
        wanted.insert(normalised(language));
    const std::string skipped = lowercased(first);
    const std::set<std::string>& firstWave = StorefrontTable::firstCountries();

    std::vector<std::string> parts[4];
    for (const std::string& country : all()) {
        if (country == skipped)
            continue;
        const int later = firstWave.contains(country) ? 0 : 2;
        // The wave picks the pair of groups and the language the place within it: a later country
        // that speaks none goes to 2 + 1 = 3, the last group.
        parts[later + (speaksAny(country, wanted) ? 0 : 1)].push_back(country);
    }
    std::vector<std::string> order;
    for (const std::vector<std::string>& part : parts)
        order.insert(order.end(), part.begin(), part.end());
    return order;
}

// With languages {"en"}, no ratings and region "FR", the result is fr, then us: fr has the region
// as its reason, us is the home of en, and gb, which only shares the language, is left out. Keys
// of `ratings` must be lower-case codes to be found.
std::vector<CountryProposal> proposals(const std::vector<std::string>& languages,
                                       const std::map<std::string, int64_t>& ratings,
                                       const std::optional<std::string>& region) {
    std::vector<std::string> appLanguages;
    for (const std::string& language : languages) {
        std::string code = normalised(language);
        if (std::find(appLanguages.begin(), appLanguages.end(), code) == appLanguages.end())
            appLanguages.push_back(std::move(code));
    }
    std::set<std::string> homes;
    for (const std::string& language : appLanguages)
        if (std::optional<std::string> country = home(language))
            homes.insert(*country);
    const std::optional<std::string> userRegion = region ? std::optional(lowercased(*region)) : std::nullopt;

    using Reason = CountryProposal::Reason;
    std::vector<CountryProposal> proposed;
    for (const std::string& country : all()) {
        const auto counted = ratings.find(country);
        const int64_t n = counted == ratings.end() ? 0 : counted->second;
        // An empty optional equals no country, so without a region this stays false.
        const bool isRegion = userRegion == country;
        std::vector<Reason> reasons;
        if (n > 0)
            reasons.push_back(Reason::ratings(n));
        std::vector<std::string> shared;
        // Follows the country's row, so the shared languages keep its order and not the app's.
        for (const std::string& code : spokenIn(country))
            if (std::find(appLanguages.begin(), appLanguages.end(), code) != appLanguages.end())
                shared.push_back(code);
        // A shared language alone is no reason, or "en" would propose every country that lists it;
        // the country must also have ratings, be the user's region or be a home.
        if (!shared.empty() && (n > 0 || isRegion || homes.contains(country)))
            reasons.push_back(Reason::languages(std::move(shared)));
        if (isRegion)
            reasons.push_back(Reason::macRegion());
        if (!reasons.empty())
            proposed.push_back(CountryProposal{country, std::move(reasons)});
    }

    // Stable: countries of equal weight keep the order of all().
    const auto weight = [](const CountryProposal& proposal) { return proposal.ratings().value_or(0); };
    const auto regional = [](const CountryProposal& proposal) {
        return std::any_of(proposal.reasons.begin(), proposal.reasons.end(), [](const Reason& reason) {
            return std::holds_alternative<Reason::MacRegion>(reason.value);
        });
    };
    std::stable_sort(proposed.begin(), proposed.end(),
                     [&](const CountryProposal& a, const CountryProposal& b) {
                         // Ratings come first and the region only breaks ties: a country with 5
                         // ratings stands before the user's region with none.
                         if (weight(a) != weight(b))
                             return weight(a) > weight(b);
                         return regional(a) && !regional(b);
                     });
    return proposed;
}

}  // namespace quorvel::OnboardingCountries
