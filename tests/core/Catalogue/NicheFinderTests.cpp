// The niche finder's records: niches, categories, circuit keys, the facts of a search and the JSON
// form of a top app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"

using namespace quorvel;

namespace {

using Facts = NicheFinder::Facts;
using TopApp = NicheFinder::TopApp;

TEST(NicheFinderNiche, OnlyTheIPhoneAndIPadStoresInACountryWithAMarket) {
    EXPECT_FALSE(NicheFinder::Niche::make(Store::mac, "us", 6000));
    EXPECT_FALSE(NicheFinder::Niche::make(Store::googlePlay, "us", 6000));
    // The store is a valid one here, so it is the unknown country that leaves the niche empty.
    EXPECT_FALSE(NicheFinder::Niche::make(Store::appStore, "zz", 6000));

    // The country is given in capitals and comes out in small letters, in the niche and in its
    // market alike.
    const std::optional<NicheFinder::Niche> niche = NicheFinder::Niche::make(Store::appStore, "FR", 6017);
    ASSERT_TRUE(niche);
    EXPECT_EQ(niche->country, "fr");
    EXPECT_EQ(niche->genre, 6017);
    EXPECT_EQ(niche->market.store, Store::appStore);
    EXPECT_EQ(niche->market.country, "fr");
    ASSERT_TRUE(NicheFinder::Niche::make(Store::iPad, "gb", 6000));
    // The iPad store stays its own market and is not folded into the iPhone's.
    EXPECT_EQ(NicheFinder::Niche::make(Store::iPad, "gb", 6000)->market.store, Store::iPad);
}

TEST(NicheFinderCategories, FortyFiveWithTheGameKindsAfterGames) {
    const std::vector<NicheFinder::Category>& list = NicheFinder::categories();
    // The places checked below fit 15 genres up to 6014, then 18 game kinds from 7001 to 7019
    // without 7010, then 12 genres from 6015 to 6027 without 6019: 15 + 18 + 12 = 45.
    ASSERT_EQ(list.size(), 45u);
    EXPECT_EQ(list[0], (NicheFinder::Category{6000, std::nullopt}));
    EXPECT_EQ(list[14], (NicheFinder::Category{6014, std::nullopt}));
    // The second field is the parent genre: a game kind points to 6014, while a genre of the top
    // level has none.
    EXPECT_EQ(list[15], (NicheFinder::Category{7001, 6014}));
    EXPECT_EQ(list[32], (NicheFinder::Category{7019, 6014}));
    EXPECT_EQ(list[33], (NicheFinder::Category{6015, std::nullopt}));
    EXPECT_EQ(list[44], (NicheFinder::Category{6027, std::nullopt}));
    for (const NicheFinder::Category& category : list) {
        EXPECT_NE(category.genre, 6019);
        EXPECT_NE(category.genre, 7010);
        EXPECT_EQ(category.id(), category.genre);
    }
}

TEST(NicheFinderCircuits, SearchThenSuggestionsThenCharts) {
    // The optional can be read without a check because this store and country are known to have a
    // market.
    const NicheFinder::Niche niche = *NicheFinder::Niche::make(Store::appStore, "us", 6000);
    // Suggestions have a circuit key of their own although they share the host with search. The
    // list is compared in order.
    EXPECT_EQ(NicheFinder::circuits(niche),
              (std::vector<std::string>{"search.itunes.apple.com", "search.itunes.apple.com/suggest",
                                        AppStoreCharts::circuitKey()}));
    // The list above takes this key from the same function, so only a literal here notices when
    // its text changes.
    EXPECT_EQ(AppStoreCharts::circuitKey(), "itunes.apple.com/charts");
}

// All these apps share the id "1", yet each counts by itself, since the facts are drawn from the
// ratings and not from the ids.
TopApp counted(std::optional<int64_t> ratings, std::optional<double> rating = std::nullopt) {
    return TopApp{"1", "App", std::nullopt, rating, ratings};
}

TEST(NicheFinderFacts, FromTheFirstTenResults) {
    struct Case {
        const char* name;
        std::vector<TopApp> top;
        int64_t results;
        int64_t known, weak;
        std::optional<int64_t> median;
        int64_t open, withinReach;
        std::optional<int64_t> difficulty, reach;
    };
    const std::vector<TopApp> noCounts = {counted(std::nullopt), counted(std::nullopt),
                                          counted(std::nullopt)};
    // Four known counts of ten are too few for a median, so difficulty and reach are absent too.
    // The weak apps are still counted.
    const std::vector<TopApp> fourOfTen = {
        counted(10),           counted(20),           counted(30),           counted(40),
        counted(std::nullopt), counted(std::nullopt), counted(std::nullopt), counted(std::nullopt),
        counted(std::nullopt), counted(std::nullopt)};
    // Sorted, these are 3, 50, 99, 100 and 5000, so the median is 99. An app with exactly 100
    // ratings is not weak, which leaves three.
    const std::vector<TopApp> five = {counted(5000), counted(3), counted(100), counted(50), counted(99)};
    // Sorted, the middle two are 3 and 4; their mean of 3.5 is kept as 3.
    const std::vector<TopApp> six = {counted(7), counted(1), counted(5), counted(2), counted(4), counted(3)};
    // If the twelfth app were read, weak would be 1 instead of 0.
    std::vector<TopApp> twelve(12, counted(100000));
    twelve[11] = counted(1);  // past the first ten: not read
    // Open places are what the results lack to ten, and withinReach adds the weak apps: three
    // results give 7 + 0. The difficulties fit 20 × log10 of the median, rounded down, so 99 gives
    // 39 and 100000 gives 100, while a median of 0 gives 0. Reach for 39 and 3 is 48.8 + 6,
    // rounded to 55.
    const std::vector<Case> cases = {
        {"three results without counts", noCounts, 3, 0, 0, 0, 7, 7, 0, 94},
        {"no results", {}, 0, 0, 0, 0, 10, 10, 0, 100},
        {"four counts of ten", fourOfTen, 10, 4, 4, std::nullopt, 0, 4, std::nullopt, std::nullopt},
        {"below one hundred is weak", five, 20, 5, 3, 99, 0, 3, 39, 55},
        {"even count, mean of the middle two", six, 10, 6, 6, 3, 0, 6, 9, 85},
        {"only the first ten", twelve, 12, 10, 0, 100000, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        // The number of results is passed apart from the apps because it can be larger: the case
        // with five apps has 20 results, and so no open place.
        const Facts facts = Facts::of(c.top, c.results);
        EXPECT_EQ(facts.results, c.results) << c.name;
        EXPECT_EQ(facts.known, c.known) << c.name;
        EXPECT_EQ(facts.weak, c.weak) << c.name;
        EXPECT_EQ(facts.medianRatings, c.median) << c.name;
        EXPECT_EQ(facts.open(), c.open) << c.name;
        EXPECT_EQ(facts.withinReach(), c.withinReach) << c.name;
        EXPECT_EQ(facts.difficulty(), c.difficulty) << c.name;
        EXPECT_EQ(facts.reach(), c.reach) << c.name;
    }
}

TEST(NicheFinderFacts, AverageOfThePositiveRatings) {
    // Only 4.0 and 5.0 count, so the mean is 9 / 2. Counting the zero as a rating would give 3.
    const Facts facts = Facts::of({counted(1, 4.0), counted(1, 0.0), counted(1, 5.0), counted(1)}, 4);
    ASSERT_TRUE(facts.averageRating);
    EXPECT_DOUBLE_EQ(*facts.averageRating, 4.5);
    // With no positive rating the average is absent rather than 0.
    EXPECT_FALSE(Facts::of({counted(1, 0.0), counted(1)}, 2).averageRating);
}

TEST(NicheFinderTopApp, JSONLeavesOutWhatIsAbsentAndNeedsIdAndName) {
    // An absent field is left out, not written as null. The texts are compared whole, so the order
    // of the keys counts as well.
    EXPECT_EQ(writeJSON(JSON(TopApp{"42", "Sun", std::nullopt, std::nullopt, std::nullopt})),
              R"({"id":"42","name":"Sun"})");
    const TopApp full{"42", "Sun", "https://example.com/i.png", 4.5, 1200};
    EXPECT_EQ(writeJSON(JSON(full)),
              R"({"id":"42","name":"Sun","icon":"https://example.com/i.png","rating":4.5,"ratings":1200})");
    EXPECT_EQ(parseJSON(writeJSON(JSON(full))).get<TopApp>(), full);
    EXPECT_THROW(parseJSON(R"({"name":"Sun"})").get<TopApp>(), DecodingError);
    // A number is not turned into a text id, so this fails just as a missing id does.
    EXPECT_THROW(parseJSON(R"({"id":42,"name":"Sun"})").get<TopApp>(), DecodingError);
    EXPECT_THROW(parseJSON(R"({"id":"42"})").get<TopApp>(), DecodingError);
}

TEST(NicheFinderRun, FinishedOnlyWithTheFinishedEnd) {
    NicheFinder::Run run;
    // A new run has no end yet, and that counts as unfinished.
    EXPECT_FALSE(run.finished());
    run.end = NicheFinder::Run::End::stopped;
    EXPECT_FALSE(run.finished());
    run.end = NicheFinder::end(NicheFinder::Ending::finished);
    EXPECT_TRUE(run.finished());
    run.store = Store::mac;
    run.country = "us";
    // The niche is made anew from the run's store and country, so a stored run for the Mac has
    // none even with a valid country.
    EXPECT_FALSE(run.niche());
    run.store = Store::iPad;
    ASSERT_TRUE(run.niche());
    EXPECT_EQ(run.niche()->store, Store::iPad);
}

TEST(NicheFinderRun, EndsAreStoredByTheirCaseNames) {
    using End = NicheFinder::Run::End;
    // Each ending goes to its stored end, then to text and back. The texts are literals because
    // saved runs are read by them, and a renamed case would otherwise go unnoticed.
    const std::vector<std::pair<NicheFinder::Ending, std::string>> cases = {
        {NicheFinder::Ending::finished, "finished"}, {NicheFinder::Ending::stopped, "stopped"},
        {NicheFinder::Ending::offline, "offline"},   {NicheFinder::Ending::unanswered, "unanswered"},
        {NicheFinder::Ending::blocked, "blocked"},
    };
    for (const auto& [ending, text] : cases) {
        const End end = NicheFinder::end(ending);
        EXPECT_EQ(storedValue(end), text);
        EXPECT_EQ(parseNicheRunEnd(text), end);
    }
    // Parsing minds the case of letters, and an unknown text gives no end instead of a default
    // one.
    EXPECT_FALSE(parseNicheRunEnd("Finished"));
    EXPECT_EQ(storedValue(NicheFinder::Source::names), "names");
    EXPECT_EQ(storedValue(NicheFinder::Source::suggested), "suggested");
}

}  // namespace
