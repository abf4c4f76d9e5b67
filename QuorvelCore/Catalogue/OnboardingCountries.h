#pragma once
// The country vocabulary of the storefront countries: which languages people speak and search in
// each. Built once per process on first use and read-only after; safe from any thread.
#include <map>
#include <string>
#include <vector>

namespace quorvel::OnboardingCountries {

// Lower-case country code to the lower-case codes of the languages spoken there, in a fixed order
// per country; one row for each of the 175 storefront countries.
const std::map<std::string, std::vector<std::string>>& spoken();

}  // namespace quorvel::OnboardingCountries
