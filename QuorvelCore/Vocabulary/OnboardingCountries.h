#pragma once
// The storefront countries' vocabulary: here the languages spoken in each of the 175 storefront
// countries, in a fixed order per country.
#include <map>
#include <string>
#include <vector>

namespace quorvel::OnboardingCountries {

// Lower-case country code -> lower-case language codes; a country not listed has no languages.
const std::map<std::string, std::vector<std::string>>& spoken();

}  // namespace quorvel::OnboardingCountries
