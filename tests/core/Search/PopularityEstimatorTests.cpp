// Popularity estimated from the store's autocomplete: the value rule, freshness, the typing prefixes,
// the day's suggestion lists, and the search for the fewest letters.
#include "QuorvelCore/Search/PopularityEstimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Search/SuggestionBook.h"
#include "support/FakeSearchService.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testing::FakeSearchService;
using testvalues::day;

// Checks the estimate from its smallest rules up to the whole search. A term is cut into one
// typing prefix per letter, a book of the day's suggestion lists answers a prefix from what is
// kept or else asks the store, and the search narrows down the fewest letters after which the term
// is suggested. Those letters and the term's place in that list then give the value. The tests of
// the book and of the search run on a fake service and an in-memory database, so they can check
// the exact requests as well as the result.
const Market usPhone = Market::appStore("us", "en");
const Day today = day("2026-12-19");
const Instant now = testvalues::at("2026-12-19 10:00:00.000");

TEST(PopularityEstimateRule, LettersAndPlaceGiveTheValue) {
    // The rows fit 95 - 12 × (letters - 1) - 2 × (place - 1), held at 10 or above: 5 letters in
    // first place give 95 - 48 = 47, while 8 letters in tenth place would give -7 and are raised
    // to 10. The 5 for no finding lies below that floor, so the value alone tells the two apart.
    const struct {
        std::optional<int64_t> letters, place;
        int64_t value;
    } cases[] = {
        {1, 1, 95},
        {1, 3, 91},
        {2, 1, 83},
        {3, 2, 69},
        {5, 1, 47},
        {8, 1, 11},
        {8, 10, 10},
        {0, 0, 95},            // below 1 counts as 1
        {-2, -5, 95},          //
        {40, 30, 10},          // a suggested term never falls below the floor
        {3, std::nullopt, 5},  // half a finding is no finding
        {std::nullopt, 2, 5},  //
        {std::nullopt, std::nullopt, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.letters) + " " + ::testing::PrintToString(c.place));
        EXPECT_EQ(PopularityEstimate::valueFor(c.letters, c.place), c.value);
        const PopularityEstimate made = PopularityEstimate::made(c.letters, c.place, std::nullopt, today);
        EXPECT_EQ(made.value, c.value);
        EXPECT_EQ(made.suggested(), c.letters.has_value());
    }
}

TEST(PopularityEstimateRule, AnEstimateIsFreshForSixDays) {
    // Seen from 2026-12-19, an estimate made 6 days back is still fresh and one made 7 days back
    // is not. A day in the future counts as fresh too.
    const struct {
        const char* made;
        bool fresh;
    } cases[] = {{"2026-12-19", true},
                 {"2026-12-13", true},
                 {"2026-12-12", false},
                 {"2026-11-01", false},
                 {"2026-12-25", true}};
    for (const auto& c : cases) {
        const PopularityEstimate estimate = PopularityEstimate::made(1, 1, "n", day(c.made));
        EXPECT_EQ(estimate.isFresh(today), c.fresh) << c.made;
    }
}

TEST(PopularityEstimatorPrefixes, OneForEachLetterWithSingleSpaces) {
    // Outer and repeated spaces are dropped first, which leaves "new york" with 7 letters and so 7
    // prefixes. The space gets no prefix of its own: index 2 is "new" and index 3 is already "new
    // y".
    const std::vector<std::string> york = PopularityEstimator::prefixes("  new   york ");
    ASSERT_EQ(york.size(), 7u);
    EXPECT_EQ(york.front(), "n");
    EXPECT_EQ(york[3], "new y");
    EXPECT_EQ(york.back(), "new york");
    // É takes two bytes in UTF-8 but gives one prefix, so the cut goes by characters and not by
    // bytes.
    EXPECT_EQ(PopularityEstimator::prefixes("\u00c9t\u00e9"),
              (std::vector<std::string>{"\u00c9", "\u00c9t", "\u00c9t\u00e9"}));
    EXPECT_TRUE(PopularityEstimator::prefixes(" \t").empty());
}

// Any Unicode white space separates words, and never counts as a letter.
TEST(PopularityEstimatorPrefixes, EveryUnicodeSpaceSeparates) {
    // Whatever space was typed, a plain one comes out between the words, and one at the end is
    // dropped. A term of white space alone leaves no prefixes.
    const struct {
        const char* term;
        std::vector<std::string> prefixes;
    } cases[] = {
        {"a\u00a0b", {"a", "a b"}},                                                       // no-break space
        {"\u5bb6\u8a08\u3000\u7c3f", {"\u5bb6", "\u5bb6\u8a08", "\u5bb6\u8a08 \u7c3f"}},  // ideographic space
        {"a\u2009\u2009b\u202f", {"a", "a b"}},  // thin and narrow no-break spaces
        {"\u3000", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopularityEstimator::prefixes(c.term), c.prefixes) << c.term;
    EXPECT_EQ(PopularityEstimate::termKey("Sleep\u00a0Sounds\u3000 Baby"), "sleep sounds baby");
}

// An ASCII term splits at ASCII's six white spaces alone (the separators below 32 are none), and its
// key is its words lower-cased, one space between them, as any other term's.
TEST(PopularityEstimatorCut, AnASCIITermSplitsAtItsWhiteSpaceAndKeysLowerCased) {
    // In the third row the separator 0x1f stays part of the word "a", and the split comes at the
    // plain space after it. A hyphen does not split a word either.
    const struct {
        const char* term;
        std::vector<std::string> words;
        const char* key;
    } cases[] = {
        {"Sleep  Sounds", {"Sleep", "Sounds"}, "sleep sounds"},
        {"\tBaby\r\nSleep\v\f", {"Baby", "Sleep"}, "baby sleep"},
        {"a\x1f b", {"a\x1f", "b"}, "a\x1f b"},
        {"   ", {}, ""},
        {"", {}, ""},
        {"MY-App 2", {"MY-App", "2"}, "my-app 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopularityEstimate::words(c.term), c.words) << c.term;
        EXPECT_EQ(PopularityEstimate::termKey(c.term), c.key) << c.term;
    }
}

TEST(PopularityEstimatorCut, WhereATypedTextStandsAmongATermsPrefixes) {
    const std::vector<std::string> editor = PopularityEstimator::prefixes("photo editor");
    const std::vector<std::string> photos = PopularityEstimator::prefixes("photos app");
    using Cut = PopularityEstimator::Cut;
    // A cut holds the number of letters typed and whether a space follows them. In "photo editor"
    // the fifth prefix is "photo" and the sixth is "photo e", so "photo " lies between the two: 5
    // letters with the flag set. The flag matters because the space ends the word, which rules out
    // a term that goes on as "photos".
    const struct {
        const char* typed;
        const std::vector<std::string>* prefixes;
        std::optional<Cut> cut;
    } cases[] = {
        {"pho", &editor, Cut{3, false}},
        {"PHOTO", &editor, Cut{5, false}},  // by term key
        {"photo ", &editor, Cut{5, true}},
        {"photo ", &photos, std::nullopt},  // "photo " is not the beginning of "photos app"
        {"photo e", &editor, Cut{6, false}},
        {"phx", &editor, std::nullopt},
        {"photo editor pro", &editor, std::nullopt},  // longer than the term
        {"photo editor ", &editor, std::nullopt},     // no word follows
        // Any Unicode white space at the end is the space before the next word.
        {"photo\u00a0", &editor, Cut{5, true}},  // no-break space
        {"photo\u3000", &editor, Cut{5, true}},  // ideographic space
        {"photo\u202f", &editor, Cut{5, true}},  // narrow no-break space
        {"photo\u00a0", &photos, std::nullopt},
        {"photo\u00ad", &editor, std::nullopt},  // a soft hyphen is no space
        {"", &editor, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopularityEstimator::cut(c.typed, *c.prefixes), c.cut) << "\"" << c.typed << "\"";
}

// Holds the database and the fake store of one test and opens books over them. Books opened one
// after another share both, so a later one finds the lists an earlier one kept.
struct Book {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();

    std::unique_ptr<SuggestionBook> open(Market market = usPhone) const {
        return std::make_unique<SuggestionBook>(db, search, market, today, now);
    }
    std::vector<std::string> asked() const {
        std::vector<std::string> prefixes;
        for (const FakeSearchService::Call& call : search->calls())
            prefixes.push_back(call.text);
        return prefixes;
    }
};

TEST(SuggestionBook, StartsFromTheListsKeptTodayForItsMarket) {
    Book rig;
    const std::string key = Demand::cacheKey(usPhone);
    SuggestionStore::saveSuggestions(*rig.db, today, key, "not", {"notes", "notion"}, now);
    // This list and the next must stay out of the book: one is of the day before, the other of
    // today but for another language.
    SuggestionStore::saveSuggestions(*rig.db, today.adding(-1), key, "no", {"notes"}, now);
    SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(Market::appStore("us", "es")), "n",
                                     {"notas"}, now);
    const auto book = rig.open();
    EXPECT_EQ(book->known(), (std::map<std::string, std::vector<std::string>>{{"not", {"notes", "notion"}}}));
    EXPECT_EQ(book->terms("not"), (std::vector<std::string>{"notes", "notion"}));
    // A prefix with a kept list is answered without the store, so the count of requests stays at
    // 0.
    EXPECT_EQ(book->asked(), 0);
    EXPECT_TRUE(rig.search->calls().empty());
}

TEST(SuggestionBook, KeepsEveryAnswerAndAsksAgainAfterNone) {
    Book rig;
    // Just "no" has a scripted answer; "x" plays the part of a store that does not reply.
    rig.search->onSuggestions("no", std::vector<std::string>{});
    const auto book = rig.open();
    EXPECT_EQ(book->terms("no"), std::vector<std::string>{});  // an empty answer is an answer
    EXPECT_EQ(book->terms("no"), std::vector<std::string>{});
    EXPECT_EQ(book->terms("x"), std::nullopt);
    EXPECT_EQ(book->terms("x"), std::nullopt);
    // The list for "no" was kept after its first request and served the second call, while "x"
    // went out twice. A missing reply is not kept, so it cannot pass for an empty list later in
    // the day. The book's own count includes the requests that got no reply.
    EXPECT_EQ(rig.asked(), (std::vector<std::string>{"no", "x", "x"}));
    EXPECT_EQ(book->asked(), 3);
    EXPECT_EQ(SuggestionStore::suggestions(*rig.db, today, Demand::cacheKey(usPhone)),
              (std::map<std::string, std::vector<std::string>>{{"no", {}}}));
    // A later book of the day asks nothing for what an earlier one was told.
    EXPECT_EQ(rig.open()->terms("no"), std::vector<std::string>{});
    EXPECT_EQ(rig.search->calls().size(), 3u);
}

TEST(SuggestionLists, AListThatDoesNotReadIsSkipped) {
    auto db = QuorvelDatabase::inMemory();
    SuggestionStore::saveSuggestions(*db, today, "ios:us:en", "a", {"app", "apple \"tv\""}, now);
    // The rows go straight into the table because saveSuggestions takes lists of strings and could
    // not produce them. One holds no JSON, the other valid JSON with numbers for items. Each has
    // to be left out without costing the day its readable list.
    db->write([](SQLiteConnection& connection) {
        connection.execute(
            "INSERT INTO suggestion (day, market, prefix, terms, fetched_at) VALUES (?, ?, ?, ?, ?)",
            today.string(), std::string("ios:us:en"), std::string("b"), std::string("not json"),
            databaseStamp(now));
        connection.execute(
            "INSERT INTO suggestion (day, market, prefix, terms, fetched_at) VALUES (?, ?, ?, ?, ?)",
            today.string(), std::string("ios:us:en"), std::string("c"), std::string("[1, 2]"),
            databaseStamp(now));
    });
    SuggestionStore::saveSuggestions(*db, today, "ios:us:en", "a", {"apps"}, now);  // replaces the first
    EXPECT_EQ(SuggestionStore::suggestions(*db, today, "ios:us:en"),
              (std::map<std::string, std::vector<std::string>>{{"a", {"apps"}}}));
    // The key joins store, country and language, and the iPad has a first part of its own, so its
    // lists stay apart from those under "ios".
    EXPECT_EQ(Demand::cacheKey(Market::on(Store::iPad, "fr", "fr")), "ipad:fr:fr");
}

TEST(PopularityEstimatorFind, HalvesTheLettersAfterTheWholeTerm) {
    Book rig;
    // Suggested from three letters on, second there.
    rig.search->onSuggestions("Notes", std::vector<std::string>{"notes", "notes app"});
    rig.search->onSuggestions("Not", std::vector<std::string>{"notion", "Notes"});
    rig.search->onSuggestions("No", std::vector<std::string>{"notion", "nord"});
    const auto book = rig.open();
    const std::optional<PopularityEstimate> made =
        PopularityEstimates::estimate("Notes", *book, *rig.db, today, now);
    // The whole term goes first, because a list that lacks it there settles the search. Of 1 to 5
    // letters the middle is 3, "Not", which holds the term; then 2, "No", does not, so 3 is the
    // fewest. One letter is not asked, since a term missing at 2 letters is taken to be missing at
    // 1.
    EXPECT_EQ(rig.asked(), (std::vector<std::string>{"Notes", "Not", "No"}));
    // The place is read from the list of "Not", where the term stands second, and not from that of
    // the whole term, where it is first. The value is 95 - 24 - 2 = 69.
    const PopularityEstimate expected{69, 3, 2, "Not", today};
    EXPECT_EQ(made, expected);
    // The estimate is stored as well as returned, and the lookup by "notes" finds it although the
    // term was given as "Notes".
    EXPECT_EQ(PopularityStore::popularityEstimate(*rig.db, "notes", Store::appStore, "us"), expected);
}

TEST(PopularityEstimatorFind, NeverSuggestedAndUnanswered) {
    Book rig;
    // "zzz app" begins with the term but is another term, so it does not count as a suggestion of
    // it.
    rig.search->onSuggestions("zzz", std::vector<std::string>{"zzz app"});
    // The temporary book lives until the end of the full expression, long enough for the call that
    // uses it.
    EXPECT_EQ(PopularityEstimator::find("zzz", *rig.open()), PopularityEstimator::Finding::never());
    EXPECT_EQ(rig.asked(), std::vector<std::string>{"zzz"});
    const std::optional<PopularityEstimate> never =
        PopularityEstimates::estimate("zzz", *rig.open(), *rig.db, today, now);
    EXPECT_EQ(never, (PopularityEstimate{5, std::nullopt, std::nullopt, std::nullopt, today}));

    // No answer for the whole term: nothing found, nothing kept.
    EXPECT_EQ(PopularityEstimates::estimate("quiet", *rig.open(), *rig.db, today, now), std::nullopt);
    EXPECT_EQ(PopularityStore::popularityEstimate(*rig.db, "quiet", Store::appStore, "us"), std::nullopt);
    // White space alone has no prefixes, so there is nothing to ask and no finding of either kind.
    EXPECT_EQ(PopularityEstimator::find(" ", *rig.open()), std::nullopt);
}

TEST(PopularityEstimatorFind, ListsKnownTodayBoundTheSearch) {
    const struct {
        const char* what;
        std::vector<std::string> spacedList;  // known under "photo "
        std::vector<std::string> asked;
        std::optional<PopularityEstimator::Finding> finding;
    } cases[] = {
        // Holding the term, "photo " counts as six letters: only lists within six are asked.
        {"the spaced list holds it",
         {"photo editor"},
         {"pho", "photo", "photo e"},
         PopularityEstimator::Finding::suggested(6, 1, "photo e")},
        // Not holding it, at least seven letters are needed.
        {"the spaced list lacks it",
         {"photo frame"},
         {"photo editor", "photo edi", "photo ed"},
         PopularityEstimator::Finding::suggested(8, 1, "photo edi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book rig;
        SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(usPhone), "photo ", c.spacedList,
                                         now);
        // The answers cover both cases and are more than either needs, so the requests show which
        // way the search went.
        rig.search->onSuggestions("photo e", std::vector<std::string>{"photo editor"});
        rig.search->onSuggestions("photo editor", std::vector<std::string>{"photo editor"});
        rig.search->onSuggestions("photo edi", std::vector<std::string>{"photo editor"});
        rig.search->onSuggestions("photo ed", std::vector<std::string>{"photo edge"});
        rig.search->onSuggestions("pho", std::vector<std::string>{"phone"});
        rig.search->onSuggestions("photo", std::vector<std::string>{"photos"});
        // In the first case the kept list already proves the term is suggested, so the whole term
        // is not asked. 3 and 5 letters fail, and "photo e" is then asked itself, as its list
        // gives the place and the prefix of the finding. In the second case the whole term holds,
        // 8 letters hold and 7 do not, so the answer is 8.
        EXPECT_EQ(PopularityEstimator::find("photo editor", *rig.open()), c.finding);
        EXPECT_EQ(rig.asked(), c.asked);
    }
}

TEST(PopularityEstimatorFind, ASpacedListTellsNothingOfAnotherWord) {
    Book rig;
    // The kept list holds the very term looked for, but it was typed with a space after "photo",
    // where "photos app" goes on with an s. As no prefix of the term leads to it, it must not
    // bound the search; the list of the whole term decides instead.
    SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(usPhone), "photo ", {"photos app"},
                                     now);
    rig.search->onSuggestions("photos app", std::vector<std::string>{"other"});
    EXPECT_EQ(PopularityEstimator::find("photos app", *rig.open()), PopularityEstimator::Finding::never());
    EXPECT_EQ(rig.asked(), std::vector<std::string>{"photos app"});
}

}  // namespace
}  // namespace quorvel
