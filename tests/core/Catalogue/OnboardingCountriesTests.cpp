// The languages spoken in each storefront country.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel {
namespace {

using Codes = std::vector<std::string>;

// Checks the table of spoken languages against the App Store's own country table, then samples six
// rows whose languages must match in content and order.
TEST(SpokenLanguages, OneRowForEachStorefrontCountry) {
    const auto& spoken = OnboardingCountries::spoken();
    EXPECT_EQ(spoken.size(), 175u);
    // EXPECT does not end the test, so one run names all the missing countries.
    for (const auto& [country, locales] : StoreLocales::appStoreTable())
        EXPECT_TRUE(spoken.contains(country)) << country;
    const struct {
        const char* country;
        Codes languages;
    } rows[] = {
        {"us", {"en", "es"}}, {"ch", {"de", "fr", "it"}},
        {"no", {"nb"}},       {"ba", {"bs", "hr", "sr", "en"}},
        {"xk", {"sq", "sr"}}, {"zw", {"en"}},
    };
    // Vectors compare element by element: en before es for us. at() throws on a missing row.
    for (const auto& row : rows)
        EXPECT_EQ(spoken.at(row.country), row.languages) << row.country;
}

}  // namespace
}  // namespace quorvel
