// The competitor finder's readings for the first run: the user's standing per keyword, the apps
// ahead of the user, the apps still to name, and the searches and countries it is fed from.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"

namespace quorvel {
namespace CompetitorFinderTests {

// Feeds made-up result pages to a CompetitorFinder and checks what it reads from them. A finder is
// built from the keywords and the user's own apps; add() tallies each answer under its search, and
// the readings are then taken per store. standing() gives the user's best place for each keyword,
// while all(), ranked() and aheadOfYou() order the other apps. Only named apps are in ranked(), so
// name() can bring in an app that all() already held. The helpers below build searches and pages
// and reduce competitors to ids for comparing order.
constexpr int64_t largest = std::numeric_limits<int64_t>::max();

// The user's app in most tests. It belongs to the App Store, so the same id in a Google Play page
// is somebody else's app.
TrackedApp mine{1, Store::appStore, "mine", "Mine", true, {}};

// The language is always "en"; only keyword, country and store tell the searches of these tests
// apart.
CompetitorSearch on(const std::string& keyword, const std::string& country = "us",
                    Store store = Store::appStore) {
    return {keyword, Market::on(store, country, "en")};
}

// A page listing the ids, each named "App <id>" unless its id is in `unnamed`.
SearchResult page(const std::vector<std::string>& list, const std::set<std::string>& unnamed = {}) {
    // An unnamed id still takes its place in `ids`; it is only missing from `top`, where the names
    // come from. Places therefore do not shift when an app has no name.
    SearchPage result;
    result.ids = list;
    for (const std::string& id : list)
        if (!unnamed.contains(id))
            result.top.push_back(SearchEntry{id, "App " + id, std::nullopt});
    return SearchResult::page(std::move(result));
}

// The store answered for another spelling than the one asked. The ids are still listed, but the
// tests expect them to give neither places nor competitors.
SearchResult corrected(const std::vector<std::string>& list, const std::string& to) {
    SearchPage result;
    result.ids = list;
    result.spellCorrection = to;
    return SearchResult::page(std::move(result));
}

// Counts from 1, so in a list that starts with them the number is also the place: a3 is third.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

// Works on its own copy of the list. Nineteen numbered ids followed by "mine" put the user's app
// at place 20.
std::vector<std::string> then(std::vector<std::string> list, const std::string& last) {
    list.push_back(last);
    return list;
}

// Keeps the order, so comparing the result checks the ranking as well as the members.
std::vector<std::string> ids(const std::vector<FoundCompetitor>& competitors) {
    std::vector<std::string> out;
    for (const FoundCompetitor& competitor : competitors)
        out.push_back(competitor.app.storeID);
    return out;
}

// The cut follows the given order and does not sort: of fr, us, de, gb and it, the first three
// stay as they are. A shorter list is returned whole.
TEST(CompetitorFinderCountries, TheFirstThreeAreSearched) {
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> searched;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"fr"}, {"fr"}},
        {{"fr", "us", "de"}, {"fr", "us", "de"}},
        {{"fr", "us", "de", "gb", "it"}, {"fr", "us", "de"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompetitorFinder::searchedCountries(c.given), c.searched) << c.given.size();
    EXPECT_EQ(CompetitorFinder::countriesSearched, 3);
    EXPECT_EQ(CompetitorFinder::preselectedCount, 3);
}

// The keyword comes last and is not escaped, so a colon inside it stays as it is: "a:b c" gives
// two colons before the keyword and one within it.
TEST(CompetitorSearchKey, StoreCountryAndKeywordUnescaped) {
    EXPECT_EQ(on("notes").key(), "ios:us:notes");
    EXPECT_EQ(on("a:b c", "fr", Store::googlePlay).key(), "android:fr:a:b c");
    EXPECT_EQ(on("notes", "gb", Store::mac).key(), "mac:gb:notes");
}

// Five searches go in and four remain, because only the repeated "notes" is equal in all fields. A
// market without its storefront id, another country or a capital letter makes a different key, so
// hash and equality must cover the same fields.
TEST(CompetitorSearchKey, SearchesAreMapKeysOverEveryFieldOfTheMarket) {
    CompetitorSearch withoutStorefront = on("notes");
    withoutStorefront.market.storefrontID.reset();
    const std::unordered_set<CompetitorSearch> searches = {on("notes"), on("notes"), withoutStorefront,
                                                           on("Notes"), on("notes", "gb")};
    EXPECT_EQ(searches.size(), 4u);
    EXPECT_TRUE(searches.contains(on("notes", "gb")));
}

TEST(CompetitorFinderPlaces, AbsentUserPutsEveryAppOfTheFirstTenAhead) {
    CompetitorFinder finder({"notes"}, {mine});
    // Forty apps are listed but only the first ten become competitors. The user's absence is still
    // measured against all forty.
    finder.add(page(numbered("a", 40)), on("notes"));
    const std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    ASSERT_EQ(all.size(), 10u);
    for (const FoundCompetitor& competitor : all) {
        EXPECT_EQ(competitor.ahead, (std::vector<std::string>{"notes"})) << competitor.app.storeID;
        // Ends the test when there is no lead, so the next line never dereferences an empty
        // optional.
        ASSERT_TRUE(competitor.lead);
        EXPECT_EQ(competitor.lead->yours, YourPlace::absent(40));
    }
    EXPECT_EQ(finder.standing(Store::appStore).places,
              (std::vector<KeywordPlace>{{"notes", YourPlace::absent(40), "us"}}));
}

TEST(CompetitorFinderPlaces, UserPastTheFirstTenIsRankedFromTheWholeList) {
    // Two apps of the user: both are skipped inside the first ten, and the first one listed counts.
    TrackedApp other{2, Store::appStore, "other", "Other", true, {}};
    CompetitorFinder finder({"notes"}, {mine, other});
    std::vector<std::string> list = numbered("a", 11);
    // The list now reads a1 to a4, "other" at 5, a5 to a11 at 6 to 12 and, after the next line,
    // "mine" at 13. The first ten places hold nine competitors, a1 to a9, since the user's own app
    // uses up one place without being replaced.
    list.insert(list.begin() + 4, "other");
    list.push_back("mine");
    finder.add(page(list), on("notes"));
    const std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    EXPECT_EQ(ids(all), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}));
    // A lead names the keyword, the country, the competitor's place and the user's: a1 is first
    // where the user's best app is fifth.
    EXPECT_EQ(all[0].lead, (Lead{"notes", "us", 1, YourPlace::ranked(5)}));
    EXPECT_TRUE(all[4].ahead.empty());  // a5 stands behind "other", at place 6
    EXPECT_EQ(finder.standing(Store::appStore).places[0].place, YourPlace::ranked(5));
}

// An empty page is an answer too: "one" counts as searched and gives absent among 0, though it
// adds no competitor.
TEST(CompetitorFinderPlaces, EmptyAndShortPages) {
    CompetitorFinder finder({"one", "two"}, {mine});
    finder.add(page({}), on("one"));
    finder.add(page({"a", "mine", "b"}), on("two"));
    EXPECT_EQ(ids(finder.all(Store::appStore)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(finder.all(Store::appStore)[0].lead, (Lead{"two", "us", 1, YourPlace::ranked(2)}));
    EXPECT_EQ(finder.standing(Store::appStore).places,
              (std::vector<KeywordPlace>{{"one", YourPlace::absent(0), "us"},
                                         {"two", YourPlace::ranked(2), "us"}}));
    EXPECT_EQ(finder.searchedKeywords(Store::appStore), 2);
}

// The gap is the user's place less the competitor's. An equal gap does not replace an earlier
// lead, and a corrected page offers none.
TEST(CompetitorFinderPlaces, LeadOfTheLargestGapWins) {
    CompetitorFinder finder({"one", "two", "three"}, {mine});
    finder.add(page({"a", "b", "mine"}), on("one"));       // a leads by 2
    finder.add(page({"b", "a", "x", "mine"}), on("two"));  // a leads by 2 from place 2: the first stays
    finder.add(corrected({"a"}, "tree"), on("three"));
    const std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    ASSERT_EQ(ids(all), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(all[0].lead, (Lead{"one", "us", 1, YourPlace::ranked(3)}));
    // b stands at 2 against 3 on "one" and at 1 against 4 on "two", so the second page takes over
    // the lead.
    EXPECT_EQ(all[1].lead, (Lead{"two", "us", 1, YourPlace::ranked(4)}));  // gap 3 beats gap 1
    // Not being listed counts as a larger gap than any place seen so far, so this page replaces a
    // lead of 2 although it lists one app only.
    finder.add(page({"a"}), on("one", "gb"));  // the user's app is not listed there at all
    EXPECT_EQ(finder.all(Store::appStore)[0].lead, (Lead{"one", "gb", 1, YourPlace::absent(1)}));
}

// The best place of each keyword over its countries.
TEST(CompetitorFinderStanding, BestPlacePerKeyword) {
    // An empty `place` and `country` mean that no answer was recorded for the keyword.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, SearchResult>> answers;  // country, answer
        std::optional<YourPlace> place;
        std::optional<std::string> country;
    };
    // The order of preference is ranked, absent, corrected. Among ranks the smaller wins, among
    // absences the longer list. For equal ranks the finder's country order decides and not the
    // order of arrival: de is added first and fr still wins.
    const std::vector<Case> cases = {
        {"ranked beats absent",
         {{"fr", page({"a", "b"})}, {"de", page(then(numbered("a", 11), "mine"))}},
         YourPlace::ranked(12),
         "de"},
        {"equal ranks: the country first in the list",
         {{"de", page({"a", "mine"})}, {"fr", page({"b", "mine"})}},
         YourPlace::ranked(2),
         "fr"},
        {"smaller rank",
         {{"us", page({"a", "b", "mine"})}, {"gb", page({"mine"})}},
         YourPlace::ranked(1),
         "gb"},
        {"longer list without the app",
         {{"us", page({"a"})}, {"gb", page({"a", "b", "c"})}},
         YourPlace::absent(3),
         "gb"},
        {"absent beats corrected",
         {{"us", corrected({"a"}, "x")}, {"gb", page({})}},
         YourPlace::absent(0),
         "gb"},
        {"corrected alone", {{"us", corrected({"mine"}, "x")}}, YourPlace::corrected("x"), "us"},
        {"countries off the list come last",
         {{"xx", page({"mine"})}, {"sa", page({"mine"})}},
         YourPlace::ranked(1),
         "sa"},
        {"failures record nothing", {{"us", SearchResult::offline()}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each row needs its own finder, since tallies add up and an earlier row could supply the
        // better place.
        CompetitorFinder finder({"notes"}, {mine});
        for (const auto& [country, answer] : c.answers)
            finder.add(answer, CompetitorSearch{"notes", Market::on(Store::appStore, country, "en")});
        const Standing standing = finder.standing(Store::appStore);
        // A given keyword always has its row, even when the only answer was a failure, so there is
        // exactly one place to read.
        ASSERT_EQ(standing.places.size(), 1u) << c.name;
        EXPECT_EQ(standing.places[0], (KeywordPlace{"notes", c.place, c.country})) << c.name;
    }
}

TEST(CompetitorFinderStanding, CountsAndKeywordOrder) {
    CompetitorFinder finder({"four", "twenty", "gone", "fixed", "unsearched"}, {mine});
    // The user is 4th on "four", 20th on "twenty", absent on "gone" and corrected on "fixed". That
    // makes four searched keywords, two ranked and one in the top ten.
    finder.add(page({"a", "b", "c", "mine"}), on("four"));
    finder.add(page(then(numbered("x", 19), "mine")), on("twenty"));
    finder.add(page({"a"}), on("gone"));
    finder.add(corrected({"a"}, "fix"), on("fixed"));
    // Another store's standing, where the user has no app: "mine" is someone else's there.
    finder.add(page({"mine"}), on("four", "fr", Store::googlePlay));

    const Standing standing = finder.standing(Store::appStore);
    std::vector<std::string> keywords;
    for (const KeywordPlace& place : standing.places)
        keywords.push_back(place.keyword);
    // The rows follow the order in which the keywords were given, not how well the user stands.
    EXPECT_EQ(keywords, finder.keywords());
    EXPECT_EQ(standing.searched(), 4);
    EXPECT_EQ(standing.ranked(), 2);
    EXPECT_EQ(standing.topTen(), 1);
    // The fifth keyword was given but never searched: its row exists, with neither place nor
    // country.
    EXPECT_FALSE(standing.places[4].place);
    EXPECT_FALSE(standing.places[4].country);

    const Standing play = finder.standing(Store::googlePlay);
    EXPECT_EQ(play.searched(), 1);
    // Absent among 1 although the page lists "mine": own apps are matched by store as well as by
    // id.
    EXPECT_EQ(play.places[0].place, YourPlace::absent(1));
    // Without keywords there are no rows at all, which equals a default standing.
    EXPECT_EQ(CompetitorFinder({}, {mine}).standing(Store::appStore), Standing{});
    EXPECT_EQ(finder.standing(Store::mac).searched(), 0);
}

TEST(CompetitorFinderStanding, TopTenStopsAtTen) {
    for (const int64_t place : {1, 10, 11}) {
        // Built by hand without a finder, so the limit is checked on the standing alone: 10 is
        // inside, 11 is ranked but outside.
        const Standing standing{{{"k", YourPlace::ranked(place), "us"}}};
        EXPECT_EQ(standing.topTen(), place <= 10 ? 1 : 0) << place;
        EXPECT_EQ(standing.ranked(), 1);
    }
}

TEST(CompetitorFinderAhead, MostKeywordsAheadFirstKeepingTheFinderOrder) {
    CompetitorFinder finder({"one", "two", "three"}, {mine});
    // a: three keywords, ahead on none; b: two, ahead on two; c and d: two, ahead on one, d placed
    // better.
    finder.add(page({"mine", "a"}), on("one"));
    // b and c are ahead of the user here, while a stands behind at 4. On the next page only b is
    // ahead, with c third behind the user's second place.
    finder.add(page({"b", "c", "mine", "a"}), on("two"));
    finder.add(page({"b", "mine", "c", "a", "d"}, {"d"}), on("three"));
    // The page before left d without a name, and this one supplies it. It also gives d its best
    // place, 1, which puts it before c with 2.
    finder.add(page({"d"}), on("one", "gb"));
    EXPECT_EQ(ids(finder.ranked(Store::appStore)), (std::vector<std::string>{"a", "b", "d", "c"}));
    // Apps that are ahead nowhere are kept at the end, so a, first by number of keywords, comes
    // last here.
    EXPECT_EQ(ids(finder.aheadOfYou(Store::appStore)), (std::vector<std::string>{"b", "d", "c", "a"}));
    // Only b is ahead on two keywords. d and c are ahead on one each and are not picked, so the
    // result stays shorter than the five allowed.
    EXPECT_EQ(ids(finder.aheadPicks(Store::appStore, 5)), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(finder.aheadPicks(Store::appStore, 0).empty());
    EXPECT_TRUE(finder.aheadOfYou(Store::googlePlay).empty());

    // With a single keyword, one keyword ahead is enough.
    CompetitorFinder single({"one"}, {mine});
    single.add(page({"a", "b", "c", "mine", "d"}), on("one"));
    EXPECT_EQ(ids(single.aheadPicks(Store::appStore, 2)), (std::vector<std::string>{"a", "b"}));
    // The limit is only an upper bound: d stands behind the user and is not used to fill the list
    // up.
    EXPECT_EQ(ids(single.aheadPicks(Store::appStore, 10)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CompetitorFinderAll, TiesAreOrderedAsComesUpMoreOrdersThem) {
    // Apps alike in every count, named alike but for composition, case or nothing at all, then by id.
    const std::vector<std::pair<std::string, std::string>> named = {
        {"9", "Caf\u00e9"}, {"10", "Cafe\u0301"}, {"3", "Zeta"},
        {"7", "cafe"},      {"11", "Caf\u00e9"},  {"2", "Alpha"},
        {"5", "alpha"},     {"8", "Zeta"},        {"4", "\u00c5ngstr\u00f6m"}};
    // Every app gets a page of its own for both keywords, first with the user second, so all nine
    // agree in keywords, leads and best place. Only name and id are left to order them.
    CompetitorFinder finder({"one", "two"}, {mine});
    for (const char* keyword : {"one", "two"})
        for (const auto& [id, name] : named) {
            // Built by hand because page() would derive the name from the id, and the names are
            // what matters here.
            SearchPage result;
            result.ids = {id, "mine"};
            result.top = {SearchEntry{id, name, std::nullopt}};
            finder.add(SearchResult::page(std::move(result)), on(keyword));
        }
    std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    ASSERT_EQ(all.size(), named.size());
    std::vector<FoundCompetitor> sorted = all;
    // Reversed before a stable sort, so two apps that comesUpMore held equal would stay in
    // reversed order and differ from all(). Equal results show that it decides every pair.
    std::reverse(sorted.begin(), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(), CompetitorFinder::comesUpMore);
    EXPECT_EQ(ids(all), ids(sorted));
    // The two spellings of Café count as the same name, so their ids decide, compared as text: 10,
    // 11, 9. Capitals come before small letters, and the Å name comes last.
    EXPECT_EQ(ids(all), (std::vector<std::string>{"2", "10", "11", "9", "3", "8", "5", "7", "4"}));
}

// rankedCounts() against ranked(), app by app: the same apps, order, faces, counts and best places.
void expectCountsOfRanked(const CompetitorFinder& finder, Store store) {
    // The expected counts are derived from the full lists, so the cheaper reading cannot drift
    // from ranked() unnoticed. Comparing vectors checks the order too.
    const std::vector<FoundCompetitor> ranked = finder.ranked(store);
    std::vector<FoundCount> expected;
    for (const FoundCompetitor& one : ranked)
        expected.push_back(FoundCount{one.app, static_cast<int64_t>(one.keywords.size()),
                                      static_cast<int64_t>(one.ahead.size()), one.best});
    EXPECT_EQ(finder.rankedCounts(store), expected);
}

TEST(CompetitorFinderCounts, RankedCountsAreRankedWithItsListsCounted) {
    // Ties down to the composed names, unnamed apps left out, apps ahead on some keywords only,
    // several countries, another store.
    CompetitorFinder finder({"one", "two", "three"}, {mine});
    finder.add(page({"mine", "a", "Caf\u00e9"}), on("one"));
    finder.add(page({"b", "c", "mine", "a", "Cafe\u0301"}, {"c"}), on("two"));
    finder.add(page({"b", "mine", "c", "a", "d"}, {"d"}), on("three"));
    finder.add(page({"d", "b"}), on("one", "gb"));
    finder.add(page({"x", "y"}), on("one", "us", Store::googlePlay));
    LookupReading named;
    named.name = "Named C";
    named.icon = "https://icons.example/c/128x128bb.png";
    // c has its name from the page for "three", so this reading can only add a face. The counts
    // must carry that face as ranked() does.
    finder.name({{"c", named}}, Store::appStore);
    // a, b, c, d and the two spellings of Café: as ids the spellings differ, so they remain two
    // apps.
    ASSERT_EQ(finder.ranked(Store::appStore).size(), 6u);
    expectCountsOfRanked(finder, Store::appStore);
    expectCountsOfRanked(finder, Store::googlePlay);
    // Nothing was searched for the Mac, so both readings must be empty.
    expectCountsOfRanked(finder, Store::mac);

    CompetitorFinder many({"k1", "k2", "k3", "k4"}, {mine});
    // The pages list 3, 6, 9 and 12 apps before the user, alternating between us and fr. The last
    // one passes the first ten, so a11 and a12 are not tallied.
    for (int k = 1; k <= 4; ++k)
        many.add(page(then(numbered("a", 3 * k), "mine")), on("k" + std::to_string(k), k % 2 ? "us" : "fr"));
    expectCountsOfRanked(many, Store::appStore);
}

TEST(CompetitorFinderAhead, PreselectedAreTheFirstThreeClose) {
    CompetitorFinder finder({"one", "two"}, {mine});
    // Best places over both pages: e 1, b 2, d 2 and c 3. b and d tie and the name puts b first; a
    // is first here but appears on no other keyword.
    finder.add(page({"a", "b", "c", "d", "e"}), on("one"));
    finder.add(page({"e", "d", "c", "b"}), on("two"));
    // a showed on one keyword only; of the others, the better best place first, then the name.
    EXPECT_EQ(ids(finder.close(Store::appStore)), (std::vector<std::string>{"e", "b", "d", "c"}));
    EXPECT_EQ(ids(finder.preselected(Store::appStore)), (std::vector<std::string>{"e", "b", "d"}));
}

TEST(CompetitorFinderNames, UnnamedAppsAreLookedUpAndNamed) {
    CompetitorFinder finder({"one"}, {mine});
    finder.add(page({"a", "b", "c", "d"}, {"a", "c", "d"}), on("one"));
    // An unnamed app is held in the tallies and offered for lookup, but ranked() leaves it out
    // until it has a name.
    EXPECT_EQ(finder.unnamed(Store::appStore, 10), (std::vector<std::string>{"a", "c", "d"}));
    // The number limits the apps looked through, not the ids returned: of the first two, a and b,
    // only a lacks a name.
    EXPECT_EQ(finder.unnamed(Store::appStore, 2), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(finder.unnamed(Store::appStore, 0).empty());
    EXPECT_EQ(ids(finder.ranked(Store::appStore)), (std::vector<std::string>{"b"}));

    LookupReading alpha;
    alpha.name = "Alpha";
    alpha.icon = "https://icons.example/a/128x128bb.png";
    alpha.rating = 4.5;
    alpha.ratingCount = 120;
    LookupReading nameless;
    nameless.icon = "https://icons.example/c/128x128bb.png";
    LookupReading beta;
    beta.name = "Not B";
    LookupReading stranger;
    stranger.name = "Stranger";
    // Four different outcomes: a gains name and face, b keeps its name, c gains nothing without a
    // name, and z was in no page and is not added.
    finder.name({{"a", alpha}, {"b", beta}, {"c", nameless}, {"z", stranger}}, Store::appStore);
    // Google Play has no tally for d, so the App Store's d stays unnamed.
    finder.name({{"d", stranger}}, Store::googlePlay);  // another store's tallies

    const std::vector<FoundCompetitor> named = finder.ranked(Store::appStore);
    ASSERT_EQ(ids(named), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(named[0].app.name, "Alpha");
    EXPECT_EQ(named[0].app.face, (AppFace{alpha.icon, 4.5, 120}));
    EXPECT_EQ(named[1].app.name, "App b");  // a name is never replaced
    // c is still offered after a reading that had no name for it, and so is d.
    EXPECT_EQ(finder.unnamed(Store::appStore, 10), (std::vector<std::string>{"c", "d"}));
    // A reading without a name gives nothing, not even its face.
    EXPECT_EQ(finder.all(Store::appStore)[2].app.face, AppFace{});
}

TEST(CompetitorFinderNames, FaceOfTheReadingOnlyWhereTheTallyHasNone) {
    CompetitorFinder finder({"one"}, {mine});
    SearchPage result;
    result.ids = {"a", "b"};
    // a gets a face with a rating only, b none. Neither app is in `top`, so both still need a
    // name.
    result.faces["a"] = AppFace{std::nullopt, 3.0, std::nullopt};
    finder.add(SearchResult::page(result), on("one"));
    LookupReading reading;
    reading.name = "Named";
    reading.icon = "https://icons.example/x.png";
    finder.name({{"a", reading}, {"b", reading}}, Store::appStore);
    const std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    // A face is taken whole or not at all: a keeps its rating and does not receive the missing
    // icon, though the reading has one.
    EXPECT_EQ(all[0].app.face, (AppFace{std::nullopt, 3.0, std::nullopt}));
    EXPECT_EQ(all[1].app.face, (AppFace{reading.icon, std::nullopt, std::nullopt}));
}

// The daily read hands the finder each stored page's entries: they must tally as the same page does.
TEST(CompetitorFinderEntries, EntriesTallyAsTheSamePage) {
    TrackedApp other{2, Store::appStore, "other", "Other", true, {}};
    struct Searched {
        std::vector<std::string> ids;
        CompetitorSearch search;
        // The default lets the rows without a correction leave the field out.
        std::optional<std::string> correction = std::nullopt;
    };
    std::vector<std::string> pastTheTen = numbered("a", 12);
    // "other" goes in at place 3 and "mine" ends up at 14, after the twelve numbered apps. The
    // user's place is then 3, taken from the second of the own apps.
    pastTheTen.insert(pastTheTen.begin() + 2, "other");
    pastTheTen.push_back("mine");  // the user's first app listed past the first ten
    const std::vector<Searched> pages = {
        {{"a1", "mine", "a2", "other", "a3"}, on("one", "fr")},  // two own apps inside the first ten
        {pastTheTen, on("two", "us")},
        {{"a2", "a1"}, on("one", "us")},
        {{"a3", "a2", "a2"}, on("one", "gb")},  // an app twice on a page
        {{"a2", "a9"}, on("not given", "de")},  // a keyword the finder was not given
        {{"a1"}, on("two", "fr"), "tow"},       // a corrected page
        {{"a2", "mine"}, on("two", "gb")},
        {{"x1"}, on("one", "us", Store::googlePlay)},
    };
    CompetitorFinder byPage({"one", "two"}, {mine, other});
    CompetitorFinder byEntries({"one", "two"}, {mine, other});
    // Both finders get the same answers in the same order, one as whole pages and one as bare
    // entries, so any difference comes from the way of adding.
    for (const Searched& one : pages) {
        std::vector<SearchEntry> entries;
        for (const std::string& id : one.ids)
            entries.push_back(SearchEntry{id, "App " + id, std::nullopt});
        SearchPage page;
        page.ids = one.ids;
        page.top = entries;
        page.spellCorrection = one.correction;
        // The page is moved away here, but it holds a copy of the entries, so they are still
        // intact for the next call.
        byPage.add(SearchResult::page(std::move(page)), one.search);
        byEntries.addEntries(entries, one.correction, one.search.keyword, one.search.market);
    }
    // Compares the finders themselves first; the readings below show in which store and reading a
    // difference would surface.
    EXPECT_EQ(byEntries, byPage);
    for (Store store : {Store::appStore, Store::googlePlay}) {
        EXPECT_EQ(byEntries.all(store), byPage.all(store));
        EXPECT_EQ(byEntries.standing(store), byPage.standing(store));
        EXPECT_EQ(byEntries.searchedKeywords(store), byPage.searchedKeywords(store));
    }
    // a2: twice in gb, once in fr, us and de; most searches first, then in the usual country order.
    const std::vector<FoundCompetitor> all = byEntries.all(Store::appStore);
    const auto a2 =
        std::find_if(all.begin(), all.end(), [](const auto& one) { return one.app.storeID == "a2"; });
    // Stops the test when a2 is missing, because the lines below dereference the iterator.
    ASSERT_NE(a2, all.end());
    // Counting every listing, a2 comes up three times in gb, twice in us and once each in fr and
    // de.
    EXPECT_EQ(a2->countries, (std::vector<std::string>{"gb", "us", "fr", "de"}));
    // "not given" is no keyword of the finder and does not appear, although the country of its
    // page, de, is in the list above.
    EXPECT_EQ(a2->keywords, (std::vector<std::string>{"one", "two"}));
    // The page for the unknown keyword does not raise the number of searched keywords either.
    EXPECT_EQ(byEntries.searchedKeywords(Store::appStore), 2);
}

}  // namespace CompetitorFinderTests
}  // namespace quorvel
