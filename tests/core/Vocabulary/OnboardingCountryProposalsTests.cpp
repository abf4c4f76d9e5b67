// Which storefronts are read first for the user's app, and which countries are proposed from what
// was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/StorefrontTable.h"
#include "QuorvelCore/Records/Onboarding/CountryProposal.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {
namespace {

using Codes = std::vector<std::string>;
using Reason = CountryProposal::Reason;

// Case does not matter, and no, nn and nb all lead to Norway. A language without a home gives
// nullopt, not a fallback such as us.
TEST(OnboardingCountryProposals, TheHomeOfALanguage) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"en", "us"},
        {"fr", "fr"},
        {"de", "de"},
        {"es", "es"},
        {"pt", "br"},
        {"zh", "cn"},
        {"ar", "sa"},
        {"nl", "nl"},
        {"EN", "us"},
        {"no", "no"},
        {"nn", "no"},
        {"nb", "no"},
        {"xx", std::nullopt},
        // Spoken second only, never first.
        {"ps", std::nullopt},
    };
    for (const auto& [language, country] : cases)
        EXPECT_EQ(OnboardingCountries::home(language), country) << language;
}

TEST(OnboardingCountryProposals, FrenchStorefrontsAreReadFirstForAFrenchApp) {
    const Codes order = OnboardingCountries::scanOrder({"fr"}, "FR");
    // One less than the 175 storefronts, because the user's own is left out, though it is passed
    // as FR in upper case. The assertion also guards the iterator arithmetic below, which reaches
    // index 38.
    ASSERT_EQ(order.size(), 174u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "fr"), 0);
    // The French-speaking countries of the first wave move to the front, then us resumes that
    // wave's usual order.
    EXPECT_EQ(Codes(order.begin(), order.begin() + 5), (Codes{"ca", "be", "ch", "lu", "us"}));
    // The rest of the first wave, then the later French-speaking storefronts in the order of all.
    EXPECT_EQ(order[31], "ma");
    EXPECT_EQ(Codes(order.begin() + 31, order.begin() + 38),
              (Codes{"ma", "dz", "tn", "lb", "ci", "cm", "sn"}));
    // The first wave has 32 countries; without fr it fills indexes 0 to 30, so index 31 is the
    // first place for a later storefront.
    for (size_t i = 0; i < 31; ++i)
        EXPECT_TRUE(StorefrontTable::firstCountries().contains(order[i])) << order[i];
    EXPECT_EQ(order.back(), "ye");
}

TEST(OnboardingCountryProposals, WithoutLanguagesTheFirstWaveComesFirstInItsOrder) {
    Codes expected = OnboardingCountries::all();
    // Erasing end() is undefined, so this relies on de being in all().
    expected.erase(std::find(expected.begin(), expected.end(), "de"));
    EXPECT_EQ(OnboardingCountries::scanOrder({}, "de"), expected);
    // Norwegian is spoken in Norway whatever code the listing declares.
    EXPECT_EQ(OnboardingCountries::scanOrder({"nn"}, "us").front(), "no");
}

// A language brings in its home country only. Other English-speaking storefronts such as gb need
// ratings or the region to be proposed.
TEST(OnboardingCountryProposals, AnEnglishAppWithoutRatingsIsProposedItsHomeOnly) {
    EXPECT_EQ(OnboardingCountries::proposals({"en"}, {}, std::nullopt),
              (std::vector<CountryProposal>{{"us", {Reason::languages({"en"})}}}));
}

TEST(OnboardingCountryProposals, RatingsFirstThenTheRegionThenTheOrderOfAll) {
    // EN and en count as one language, and de with 0 ratings gets no proposal, since zero is no
    // reason and nothing else speaks for it.
    const std::vector<CountryProposal> proposals =
        OnboardingCountries::proposals({"EN", "FR", "en"}, {{"gb", 12}, {"fr", 40}, {"de", 0}}, "FR");
    // The reasons of a country also have a fixed order: ratings, languages, region. With 12
    // ratings gb is in, and then en is listed for it although the home of English is us.
    const std::vector<CountryProposal> expected = {
        {"fr", {Reason::ratings(40), Reason::languages({"fr"}), Reason::macRegion()}},
        {"gb", {Reason::ratings(12), Reason::languages({"en"})}},
        {"us", {Reason::languages({"en"})}},
    };
    EXPECT_EQ(proposals, expected);
    EXPECT_EQ(proposals[0].ratings(), 40);
    // A proposal without a ratings reason answers nullopt, not 0.
    EXPECT_EQ(proposals[2].ratings(), std::nullopt);
    EXPECT_EQ(proposals[0].id(), "fr");
}

// Sweden leads with 9. Of the three countries tied at 5, it goes first as the region, then de
// before jp as in all(), although jp speaks the app's language.
TEST(OnboardingCountryProposals, EqualRatingsPutTheRegionFirstThenTheOrderOfAll) {
    const std::vector<CountryProposal> proposals =
        OnboardingCountries::proposals({"ja"}, {{"jp", 5}, {"de", 5}, {"it", 5}, {"se", 9}}, "it");
    Codes countries;
    // Only the countries are collected, so a wrong order shows up apart from a wrong reason.
    for (const CountryProposal& proposal : proposals)
        countries.push_back(proposal.country);
    EXPECT_EQ(countries, (Codes{"se", "it", "de", "jp"}));
    EXPECT_EQ(proposals[3].reasons, (std::vector<Reason>{Reason::ratings(5), Reason::languages({"ja"})}));
    EXPECT_EQ(proposals[1].reasons, (std::vector<Reason>{Reason::ratings(5), Reason::macRegion()}));
}

// Without ratings the region leads and the homes of the languages follow in the order of all().
// The row for ch is de, fr, it, and fr is dropped from the reason because the app lacks it.
TEST(OnboardingCountryProposals, TheRegionIsProposedWithTheAppsLanguagesSpokenThere) {
    // Switzerland: German first in its row, Italian after; the app's order does not count.
    EXPECT_EQ(OnboardingCountries::proposals({"it", "de"}, {}, "CH"),
              (std::vector<CountryProposal>{
                  {"ch", {Reason::languages({"de", "it"}), Reason::macRegion()}},
                  {"de", {Reason::languages({"de"})}},
                  {"it", {Reason::languages({"it"})}},
              }));
    // A region that speaks none of them is still proposed, and Norwegian matches as nb.
    EXPECT_EQ(OnboardingCountries::proposals({"no"}, {}, "jp"), (std::vector<CountryProposal>{
                                                                    {"jp", {Reason::macRegion()}},
                                                                    {"no", {Reason::languages({"nb"})}},
                                                                }));
    // With nothing to go by the list is empty; unlike defaults(), there is no fallback to us.
    EXPECT_TRUE(OnboardingCountries::proposals({}, {}, std::nullopt).empty());
}

}  // namespace
}  // namespace quorvel
