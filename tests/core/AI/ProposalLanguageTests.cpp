// The listing languages of an app: one tab per Apple country, Google Play countries grouped by the
// listing they show.
#include <gtest/gtest.h>

#include <algorithm>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"
#include "support/RivalRig.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Builds tabs straight from market lists first, then through a rig database that a test fills with
// tracked apps and listing snapshots before it asks for the choices. App Store tabs follow the
// tracked countries alone, while Google Play tabs also compare stored listings and merge
// countries. Trackings and snapshots have to be written before the call, because the result is
// read from the database as it stands. The day passed in is fixed here, so the snapshot dates in
// the tests keep their meaning whenever the suite runs.
const Day today = testvalues::day("2025-03-10");

// Flattens the tabs so that one equality checks their order, the leading country and the members
// of a group: a tab led by fr with the countries fr and be becomes "fr=fr+be".
std::vector<std::string> countriesOf(const std::vector<ProposalLanguage>& languages) {
    std::vector<std::string> all;
    for (const ProposalLanguage& language : languages) {
        std::string group;
        for (const std::string& country : language.countries)
            group += (group.empty() ? "" : "+") + country;
        all.push_back(language.country + "=" + group);
    }
    return all;
}

// The app must already have its id, which is dereferenced here. A snapshot is stamped 06:00 of its
// own day, so a later day also means a later instant.
void listing(const RivalRig& rig, const TrackedApp& app, const std::string& country, const std::string& day,
             std::map<ListingField, std::string> fields) {
    ListingStore::saveSnapshot(*rig.db, testvalues::day(day), *app.id, country,
                               ListingSnapshot{std::move(fields)}, testvalues::at(day + " 06:00:00.000"));
}

}  // namespace

TEST(ProposalLanguageTabs, AppleCountriesGoInTheCountryOrderInTheirStorefrontLocale) {
    // The markets come de first and us twice, yet the tabs come us, de: the order is not the
    // input's, and us in English and in Spanish makes one tab.
    const std::vector<Market> markets = {Market::appStore("de", "de"), Market::appStore("zz", "en"),
                                         Market::appStore("us", "en"), Market::appStore("us", "es"),
                                         Market::googlePlay("fr", "fr")};
    const std::vector<ProposalLanguage> tabs = ProposalLanguage::tabs(Store::appStore, markets);
    ASSERT_EQ(tabs.size(), 2u);  // zz has no storefront; the Play market is another store's
    EXPECT_EQ(tabs[0], ProposalLanguage("us", StoreLocales::appStore("us")->defaultLocale));
    EXPECT_EQ(tabs[1], ProposalLanguage("de", StoreLocales::appStore("de")->defaultLocale));
    EXPECT_EQ(tabs[0].locale, "en-US");
    EXPECT_EQ(tabs[1].countries, std::vector<std::string>{"de"});
}

TEST(ProposalLanguageTabs, OnGooglePlayTheFirstMarketOfACountryNamesItsLanguage) {
    const std::vector<ProposalLanguage> tabs = ProposalLanguage::tabs(
        Store::googlePlay, {Market::googlePlay("ch", "fr"), Market::googlePlay("ch", "de")});
    // Both markets are in Switzerland, so one tab is left and the second language, German, has no
    // say.
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].locale, "fr-CH");
}

TEST(ProposalLanguageChoices, AnAppStoreAppHasOneTabPerTrackedCountry) {
    RivalRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-1", "Soon", true);
    const TrackedApp other = rig.app(Store::appStore, "2", "Other", true);
    rig.trackedOn(app, Market::appStore("de", "de"), "kochen", "2025-03-01");
    rig.trackedOn(app, Market::appStore("us", "en"), "cook", "2025-03-01");
    // Tracked by the other app only: a jp tab in the result would mean that the trackings were not
    // filtered by app.
    rig.trackedOn(other, Market::appStore("jp", "ja"), "ryori", "2025-03-01");
    EXPECT_EQ(countriesOf(ProposalLanguage::choices(*rig.db, app, today)),
              (std::vector<std::string>{"us=us", "de=de"}));
}

TEST(ProposalLanguageChoices, ACountryTrackedInTwoLanguagesTakesThatOfItsFirstTrackingInTheTrackingsOrder) {
    // The concept labels order the trackings: "a…" comes first whichever was added first.
    struct Case {
        const char* firstAdded;
        const char* secondAdded;
        const char* locale;
    };
    // Each language pair is added in both orders, so a result that followed the insertion order
    // would fail two of the four cases.
    for (const Case& c : {Case{"a fr", "b de", "fr-CH"}, Case{"b de", "a fr", "fr-CH"},
                          Case{"a de", "b fr", "de-CH"}, Case{"b fr", "a de", "de-CH"}}) {
        RivalRig rig;
        const TrackedApp app = rig.app(Store::googlePlay, "com.soon", "Soon", true);
        // The text is the tracked word and, from its third character on, the language too: "a fr"
        // gives "fr".
        for (const char* text : {c.firstAdded, c.secondAdded})
            rig.trackedOn(app, Market::googlePlay("ch", std::string(text).substr(2)), text, "2025-03-01");
        // Austria adds a second tab, so the Swiss one has to be looked up by country rather than
        // by position.
        rig.trackedOn(app, Market::googlePlay("at", "de"), "z at", "2025-03-01");
        const std::vector<ProposalLanguage> choices = ProposalLanguage::choices(*rig.db, app, today);
        ASSERT_EQ(choices.size(), 2u) << c.firstAdded;
        const auto swiss = std::find_if(choices.begin(), choices.end(), [](const ProposalLanguage& language) {
            return language.country == "ch";
        });
        ASSERT_NE(swiss, choices.end()) << c.firstAdded;
        EXPECT_EQ(swiss->locale, c.locale) << c.firstAdded << " then " << c.secondAdded;
    }
}

TEST(ListingGroupsPlay, CountriesShowingTheSameListingShareOneTab) {
    RivalRig rig;
    const TrackedApp app = rig.app(Store::googlePlay, "com.soon", "Soon", true);
    for (const char* country : {"be", "fr", "de", "it", "es", "gb"})
        rig.trackedOn(app, Market::googlePlay(country, country == std::string("gb") ? "en" : country),
                      std::string("word ") + country, "2025-03-01");
    const std::map<ListingField, std::string> same = {{ListingField::name, "Soon"},
                                                      {ListingField::shortDescription, "Cook"}};
    // France's and Belgium's snapshots are six days apart and still match: the newest one of each
    // country is compared, not those of a single day.
    listing(rig, app, "fr", "2025-03-08", same);
    listing(rig, app, "be", "2025-03-02", same);
    // Italy's listing of today differs, though an older one matched.
    listing(rig, app, "it", "2025-03-01", same);
    listing(rig, app, "it", "2025-03-10", {{ListingField::name, "Presto"}});
    // Spain's snapshot has no name; Germany and Britain none at all: each is a tab of its own.
    listing(rig, app, "es", "2025-03-09", {{ListingField::shortDescription, "Cook"}});

    const std::vector<ProposalLanguage> groups = ListingGroups::play(*rig.db, app, today);
    // Belgium was tracked first, yet France leads the shared tab and gives it its locale.
    EXPECT_EQ(countriesOf(groups),
              (std::vector<std::string>{"fr=fr+be", "de=de", "gb=gb", "it=it", "es=es"}));
    EXPECT_EQ(groups[0].locale, "fr-FR");
    EXPECT_EQ(groups, ProposalLanguage::choices(*rig.db, app, today));
    ASSERT_TRUE(groups[0].sharedNote());
    EXPECT_EQ(*groups[0].sharedNote(),
              "On Google Play, France and Belgium show the same listing (fr-FR): one proposal for both.");
    EXPECT_FALSE(groups[1].sharedNote());
}

TEST(ListingGroupsPlay, AnAppWithoutIdHasNoGroups) {
    RivalRig rig;
    EXPECT_TRUE(ListingGroups::play(*rig.db, TrackedApp{std::nullopt, Store::googlePlay, "com.x", "X"}, today)
                    .empty());
}
