/*
 * Checks how a market model becomes the page that is displayed: titles with tracked words lit,
 * character counts, gauges, table rows and the JSON form. Most tests fill a model by hand with the
 * small builders below, pass it to view() and compare the result with literal text or with the
 * same Strings functions. Word lighting and the listing block are also called directly, since the
 * page is built on them. Each test makes its own model, and the one that changes the language does
 * so for the length of a callback only. The other literal texts expect English.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Fiche.h"
#include "QuorvelCore/Strings/Market.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/Keywords/MarketPresenter.h"
#include "QuorvelModels/Shared/FicheLit.h"

namespace quorvel {
namespace MarketPresenterTests {

using namespace MarketPresenter;

// Country and day are fixed so that texts and keys can be compared as literals. Passing no app ID
// gives the model of an app without one, which the page key has to cope with.
MarketModel marketOn(Store store, std::optional<int64_t> appID = 12) {
    MarketModel market;
    market.app.id = appID;
    market.app.store = store;
    market.app.storeID = "6448311069";
    market.country = "fr";
    market.day = Day{2025, 3, 31};
    return market;
}

// The ID goes into the row and into its cell, so both speak of the same phrase. Place, move,
// competition and status are left unset, and each test adds only what it checks. The trailing
// underscore is there because "concept" is a keyword since C++20.
MarketRow rowOf(int64_t id, std::string phrase, std::string concept_) {
    MarketRow row;
    row.phraseID = id;
    row.phrase = std::move(phrase);
    row.concept_ = std::move(concept_);
    row.cell.phraseID = id;
    return row;
}

// The pieces are compared in order and, put together, give back the whole title, separators
// included.
std::vector<Run> lit(std::vector<std::pair<std::string, bool>> pieces) {
    std::vector<Run> runs;
    for (auto& [text, on] : pieces)
        runs.push_back({text, on});
    return runs;
}

TEST(MarketRuns, TrackedWordsLightWholeWordsOnly) {
    // A tracked phrase lights word by word: the space between two lit words is a run of its own
    // and stays unlit. Unlit text that follows on is kept in one run, as in ": Daily Goals". Case
    // does not matter.
    EXPECT_EQ(runs("Habit Tracker: Daily Goals", {"habit tracker"}),
              lit({{"Habit", true}, {" ", false}, {"Tracker", true}, {": Daily Goals", false}}));
    // "Habitual" begins with the tracked word but is longer, so it stays unlit and joins the space
    // after it in one run.
    EXPECT_EQ(runs("Habitual habit", {"habit"}), lit({{"Habitual ", false}, {"habit", true}}));
    // Accents are not folded: "cafe" lights only the plain form; a flag or an accent is one character.
    EXPECT_EQ(runs("Caf\u00E9 cafe \U0001F1EB\U0001F1F7", {"cafe"}),
              lit({{"Caf\u00E9 ", false}, {"cafe", true}, {" \U0001F1EB\U0001F1F7", false}}));
    // A hyphen parts words as a space does, so "to do" is found in "To-do" while the hyphen itself
    // stays unlit.
    EXPECT_EQ(runs("To-do list", {"to do", "LIST"}),
              lit({{"To", true}, {"-", false}, {"do", true}, {" ", false}, {"list", true}}));
    // An empty title gives no run at all, not one empty run. A title with nothing to light gives a
    // single unlit run.
    EXPECT_TRUE(runs("", {"habit"}).empty());
    EXPECT_EQ(runs("Nothing here", {}), lit({{"Nothing here", false}}));
}

TEST(MarketRuns, RangesCountCharactersNotBytes) {
    // Three letters and a space come before the word, so it starts at 4 and ends before 11.
    // Counted in UTF-8 bytes, where each accented letter takes two, the range would be 6 to 14.
    const std::vector<FicheLit::Range> ranges =
        FicheLit::ranges("\u00C9t\u00E9 plan\u00E8te", {"plan\u00E8te"});
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], (FicheLit::Range{4, 11}));
}

TEST(MarketFiche, LinesCountTheirCharactersAgainstTheLimit) {
    ListingFiche listing;
    listing.day = Day{2025, 3, 28};
    // One line is a character over its limit, one is exactly at it and one is empty. The limit is
    // inclusive: 30/30 is not over, 31/30 is.
    listing.lines = {
        {"Name", std::string(31, 'a'), 30}, {"Subtitle", std::string(30, 'b'), 30}, {"Empty", "", 30}};
    MarketPresenter::Fiche block = fiche(listing, {"x"});
    EXPECT_EQ(block.readOn, Strings::Fiche::readOn("28 Mar"));
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(block.lines[0].count, "31/30");
    EXPECT_TRUE(block.lines[0].over);
    EXPECT_EQ(block.lines[0].help, Strings::Fiche::over(30));
    EXPECT_EQ(block.lines[1].count, "30/30");
    EXPECT_FALSE(block.lines[1].over);
    EXPECT_EQ(block.lines[1].help, "30 of the 30 characters allowed.");
    EXPECT_TRUE(block.lines[2].runs.empty());
    EXPECT_EQ(block.lines[2].count, "0/30");
    EXPECT_FALSE(block.missing);
    EXPECT_FALSE(block.absent);

    // The absent words bring the heading and its help with them; with an empty list, as above,
    // these fields have no value.
    listing.absent = {"streak", "goals"};
    block = fiche(listing, {});
    EXPECT_EQ(block.missing, Strings::Fiche::missing());
    EXPECT_EQ(block.missingHelp, Strings::Fiche::missingHelp());
    EXPECT_EQ(block.absent, "streak  \u00B7  goals");
}

TEST(MarketView, GaugesFollowTheStoreDepth) {
    MarketModel market = marketOn(Store::mac);
    market.bands.top10 = 3;
    market.bands.top50 = 5;
    market.bands.beyond = 2;
    market.bands.absent = 4;
    market.bands.corrected = 1;
    market.bands.noMeasure = 2;
    View page = view(market);
    // 3 + 5 + 2 + 4 + 1 + 2 = 17: the total takes in every band, even those without a gauge.
    EXPECT_EQ(page.total, "/17");
    EXPECT_EQ(page.top10, "3");
    // At a depth of 15 there is no gauge for ranks beyond fifty, so the absent gauge moves up to
    // index 2 and the corrected one to index 3. The depth also goes into the help texts in place
    // of 50.
    ASSERT_EQ(page.gauges.size(), 4u);
    EXPECT_EQ(page.gauges[0].hue, Hue::signal);
    EXPECT_EQ(page.gauges[1].help, Strings::Today::top50Help(15));
    EXPECT_EQ(page.gauges[2].value, 4);
    EXPECT_TRUE(page.gauges[2].faded);
    EXPECT_EQ(page.gauges[2].help, Strings::Today::absentHelp(15));
    EXPECT_EQ(page.gauges[3].value, 1);
    EXPECT_EQ(page.gauges[3].hue, Hue::amber);
    // The list of bands keeps all six counts whatever the gauges show, here also the 2 beyond and
    // the 2 without a measure.
    EXPECT_EQ(page.bands, (std::vector<int64_t>{3, 5, 2, 4, 1, 2}));

    market = marketOn(Store::appStore);
    market.bands.top10 = 1;
    market.bands.top50 = 2;
    page = view(market);
    // With a depth of 250 the gauge for ranks beyond fifty is present at index 2, which puts the
    // absent one at index 3.
    ASSERT_EQ(page.gauges.size(), 5u);
    EXPECT_EQ(page.gauges[1].help, Strings::Today::top50Help(50));
    EXPECT_EQ(page.gauges[2].help, Strings::Today::beyondHelp(250));
    EXPECT_EQ(page.gauges[0].label, "in the top 10");
    EXPECT_EQ(page.gauges[3].label, "not in the first 250");
    EXPECT_EQ(page.key, "12|fr");
    EXPECT_EQ(page.eyebrow, "By Country \u00B7 App Store");
    EXPECT_EQ(page.store, "ios");
    EXPECT_EQ(page.flag, "\U0001F1EB\U0001F1F7");
    // An app without an ID still gets a key, with 0 in the ID's place.
    EXPECT_EQ(view(marketOn(Store::iPad, std::nullopt)).key, "0|fr");
}

TEST(MarketView, ACountOfOneTakesTheSingularLabel) {
    // French agrees the absent and corrected bands with their count; English has one form.
    Strings::scoped.withValue(UILanguage::fr, [] {
        // Only a count of exactly one takes the singular; zero goes with the plural. Both bands
        // get the same count in each round, so one view checks both labels.
        for (const auto& [count, absent, corrected] :
             std::vector<std::tuple<int64_t, std::string, std::string>>{
                 {0, "absents des 250", "corrigés par le store"},
                 {1, "absent des 250", "corrigé par le store"},
                 {2, "absents des 250", "corrigés par le store"}}) {
            MarketModel market = marketOn(Store::appStore);
            market.bands.absent = count;
            market.bands.corrected = count;
            // The view is built inside the callback because its labels are made in the language in
            // force at that moment.
            const View page = view(market);
            EXPECT_EQ(page.gauges[3].label, absent) << count;
            EXPECT_EQ(page.gauges[4].label, corrected) << count;
        }
    });
}

TEST(MarketView, RowsCarryMeaningPlaceAndMove) {
    MarketModel market = marketOn(Store::googlePlay);
    // The first concept differs from its phrase by case only, so the row shows no meaning. The
    // second is another wording, so the row shows it.
    market.rows = {rowOf(1, "habit tracker", "Habit Tracker"), rowOf(2, "suivi", "habit log"),
                   rowOf(3, "streak", "streak"), rowOf(4, "daily goals", "daily goals")};
    market.rows[0].place = FichePlace::of(FichePlace::Kind::second);
    // A move of 0 is a value: it is passed on, only without help. Row 4 has no move set and passes
    // none on, so the two must stay distinct.
    market.rows[0].delta7 = 0;
    market.rows[1].place = FichePlace::partly({"daily", "goals"});
    market.rows[1].delta7 = -3;
    market.rows[2].place = FichePlace::of(FichePlace::Kind::absent);
    market.rows[2].delta7 = 2;
    market.rows[3].top = {{"com.a", "Alpha", false}, {"com.me", "Mine", true}};
    const View page = view(market);
    ASSERT_EQ(page.rows.size(), 4u);
    EXPECT_FALSE(page.rows[0].meaning);
    EXPECT_EQ(page.rows[0].place, Strings::Market::inShortDescription());
    EXPECT_EQ(page.rows[0].placeHue, Hue::signal);
    EXPECT_EQ(page.rows[0].delta, 0);
    EXPECT_FALSE(page.rows[0].deltaHelp);
    EXPECT_EQ(page.rows[1].meaning, "habit log");
    EXPECT_EQ(page.rows[1].place, Strings::Market::partly("daily goals"));
    EXPECT_EQ(page.rows[1].placeHue, Hue::amber);
    // The help takes the size of the move without its sign, -3 becoming 3 lost.
    EXPECT_EQ(page.rows[1].deltaHelp, Strings::Today::lost(3));
    EXPECT_EQ(page.rows[2].placeHue, Hue::graphite);
    EXPECT_EQ(page.rows[2].deltaHelp, Strings::Today::gained(2));
    EXPECT_FALSE(page.rows[3].place);
    EXPECT_FALSE(page.rows[3].delta);
    EXPECT_EQ(page.rows[3].top, (std::vector<Row::Top>{{"com.a", "Alpha", false}, {"com.me", "Mine", true}}));
    for (const Row& row : page.rows)
        EXPECT_EQ(row.difficultyMissing, Strings::Market::playShowsNoReviews());
    // A model without rows still gets its table detail, counted as 0.
    EXPECT_EQ(view(marketOn(Store::appStore)).tableDetail, Strings::Market::detail(0));
}

TEST(MarketView, RankCellIsPaleWhileTodaysSearchesRun) {
    MarketModel market = marketOn(Store::mac);
    market.rows = {rowOf(1, "habit", "habit"), rowOf(2, "streak", "streak"), rowOf(3, "goals", "goals")};
    // The three rows part the two conditions for a pale cell. Row 1 has a status but no sample
    // today, row 2 has both, row 3 has samples but no status. Only row 2 turns pale.
    market.rows[0].cell.status = ObservationStatus::measured(7);
    market.rows[1].cell.status = ObservationStatus::notRanked(15);
    market.rows[1].cell.samplesSoFar = 1;
    market.rows[2].cell.samplesSoFar = 2;
    market.rows[0].competition = Competition{99, 6, Competition::Level::low};
    const View page = view(market);
    EXPECT_EQ(page.rows[0].rank.kind, "rank");
    EXPECT_EQ(page.rows[0].rank.text, "7");
    EXPECT_EQ(page.rows[0].rank.hue, Hue::signal);
    EXPECT_FALSE(page.rows[0].rank.pale);
    EXPECT_EQ(page.rows[0].rank.help, Strings::Status::explanation(market.rows[0].cell.status, 15));
    EXPECT_TRUE(page.rows[1].rank.pale);
    EXPECT_EQ(page.rows[1].rank.help, Strings::Status::explanation(market.rows[1].cell.status, 15) +
                                          " (yesterday; today in progress)");
    // No status yet: nothing to make pale, but the help still says today is in progress.
    EXPECT_FALSE(page.rows[2].rank.pale);
    EXPECT_EQ(page.rows[2].rank.kind, "pending");
    // The difficulty is read through the optional just below, so the test has to stop here if it
    // is empty.
    ASSERT_TRUE(page.rows[0].difficulty);
    EXPECT_EQ(page.rows[0].difficulty->value, "39");
    EXPECT_EQ(page.rows[0].difficulty->label, Strings::Competition::low());
    EXPECT_EQ(page.rows[0].difficulty->hue, Hue::gain);
    EXPECT_FALSE(page.rows[1].difficulty);
    // A missing difficulty is explained according to the store: here for want of reviews, while
    // Google Play rows get a text of their own.
    EXPECT_EQ(page.rows[1].difficultyMissing, Strings::Market::notEnoughReviews());
}

TEST(MarketView, JSONLeavesAbsentFieldsOut) {
    MarketModel market = marketOn(Store::appStore);
    market.rows = {rowOf(1, "habit tracker", "habit tracker")};
    JSON json = view(market);
    // A field without a value is left out and not written as null, so readers can test for the key
    // alone. The rank is there even without a status, with the kind "pending".
    EXPECT_FALSE(json.contains("fiche"));
    EXPECT_FALSE(json["rows"][0].contains("meaning"));
    EXPECT_FALSE(json["rows"][0].contains("delta"));
    EXPECT_FALSE(json["rows"][0].contains("difficulty"));
    EXPECT_EQ(json["rows"][0]["rank"]["kind"], "pending");
    EXPECT_EQ(json["caretRight"], 0xE13A);

    ListingFiche listing;
    listing.lines = {{"Name", "Habit Tracker: Daily Goals", 30}};
    // The words to light come from the phrases of the rows: "habit tracker" in the table lights
    // "Habit" and "Tracker" in the listing's name.
    market.fiche = listing;
    json = view(market);
    // The runs are compared as written text, which fixes the order of the keys too.
    EXPECT_EQ(writeJSON(json["fiche"]["lines"][0]["runs"]),
              R"([{"text":"Habit","lit":true},{"text":" ","lit":false},{"text":"Tracker","lit":true},)"
              R"({"text":": Daily Goals","lit":false}])");
    EXPECT_FALSE(json["fiche"].contains("absent"));
}

}  // namespace MarketPresenterTests
}  // namespace quorvel
