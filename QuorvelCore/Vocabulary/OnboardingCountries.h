#pragma once
// The countries the system offers wherever a country is chosen, the ones chosen by default for the
// user's region, the languages spoken in each, and the market of a country on a store. All codes are
// lower-case two-letter storefront codes. The tables are built once, on first use, and read-only after.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Market.h"
#include "QuorvelCore/Records/Store.h"

namespace quorvel::OnboardingCountries {

// The 175 storefront countries: the 32 first-wave ones in the country order, then the later ones.
const std::vector<std::string>& all();
// The languages spoken in each storefront country, the main one first.
const std::map<std::string, std::vector<std::string>>& spoken();

// The codes in the country order: the listed countries first, in list order, then the others by text.
std::vector<std::string> sorted(const std::set<std::string>& countries);
// The default countries of a user of that region (any case): the region's country, then us, when the
// region is a storefront; us alone otherwise.
std::vector<std::string> defaults(const std::optional<std::string>& region);

// The market of the country (any case) on the store: the storefront's language on the Apple stores,
// the Google Play language on Google Play. None for a country without a storefront, and for China on
// Google Play.
std::optional<Market> market(std::string_view country, Store store);
// The Google Play language of a first-wave country whose storefront speaks `language`.
std::string playLanguage(const std::string& country, const std::string& language);
// The Google Play language of a later country, from its main spoken language.
std::string laterPlayLanguage(const std::string& country);

}  // namespace quorvel::OnboardingCountries
