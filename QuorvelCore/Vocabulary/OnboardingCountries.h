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

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Onboarding/CountryProposal.h"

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
// The region of the process's locale, as the environment names it (LC_ALL, else LC_MESSAGES, else
// LANG, the first one set): "FR" for fr_FR.UTF-8, upper-cased. None for a locale without region (fr,
// C, POSIX) and when none is set. Read afresh on every call.
std::optional<std::string> macRegion();

// The market of the country (any case) on the store: the storefront's language on the Apple stores,
// the Google Play language on Google Play. None for a country without a storefront, and for China on
// Google Play.
std::optional<Market> market(std::string_view country, Store store);
// The Google Play language of a first-wave country whose storefront speaks `language`.
std::string playLanguage(const std::string& country, const std::string& language);
// The Google Play language of a later country, from its main spoken language.
std::string laterPlayLanguage(const std::string& country);

// Where the user's app should be measured. Language codes are compared lower-cased, with Norwegian
// "no" and "nn" read as "nb", the spoken table's code.

// The country a language belongs to first: the first country of all() whose spoken row begins with
// it; none when no row does.
std::optional<std::string> home(std::string_view language);
// The countries to read after `first` (any case; left out): first-wave storefronts where one of the
// languages is spoken, the other first-wave ones, then the later ones split the same way; each part in
// all() order.
std::vector<std::string> scanOrder(const std::vector<std::string>& languages, std::string_view first);
// The proposed countries: those with ratings, and those where an app's language is spoken that are
// that language's home or the user's region (any case), and the region itself. More ratings first,
// then the region, then all() order.
std::vector<CountryProposal> proposals(const std::vector<std::string>& languages,
                                       const std::map<std::string, int64_t>& ratings,
                                       const std::optional<std::string>& region);

}  // namespace quorvel::OnboardingCountries
