// The block the page draws for the first-run measure step: the six summary rows, what happens before
// the start, the first pass's phase, share and first results while it runs, the offer of local words,
// and the JSON of each record.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+MeasureStep.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepViewJSON.h"
#include "support/TextCases.h"

namespace OP = quorvel::OnboardingPresenter;

namespace OnboardingMeasureViewTests {

using namespace quorvel;
using namespace quorvel::testing;

using Step = OP::MeasureStep;
using Measuring = OnboardingModel::Measuring;

// 2025-12-19 09:00:00 UTC, and later by some milliseconds.
Instant at(int64_t extraMilliseconds = 0) {
    return Instant{std::chrono::milliseconds{1766134800000 + extraMilliseconds}};
}

// The six numbers come in pairs of done and total, in the order the pass goes: listings, store
// checks, searches. They are all int64_t, so the compiler won't notice a swapped pair.
FirstMeasurement reading(int64_t listingsRead, int64_t listings, int64_t checked, int64_t markets,
                         int64_t searched, int64_t searches) {
    FirstMeasurement progress;
    progress.listingsRead = listingsRead;
    progress.listings = listings;
    progress.checked = checked;
    progress.markets = markets;
    progress.searched = searched;
    progress.searches = searches;
    return progress;
}

// Takes the market that belongs to the country and store. The lookup's answer is dereferenced
// without a check, so a test may only name a country code that the store has a market for. The
// time defaults to the whole second of at().
FirstMeasurement::Result result(const std::string& phrase, Store store, const std::string& country,
                                ObservationStatus status, Instant when = at()) {
    return {phrase, *OnboardingCountries::market(country, store), std::move(status), when};
}

// Each test gets a fresh rig, changes the flow directly and then reads the block built from it.
class MeasureView : public ::testing::Test {
  protected:
    OnboardingRig rig;
    // A reference into the rig, so it must stay declared after it: members are initialised in the
    // order of declaration.
    OnboardingModel& flow = rig.flow();

    // Builds the block anew from the flow as it stands at this call. A Step taken earlier doesn't
    // follow later changes, so the tests call this again after each assignment. Without an
    // argument there are no local-words facts.
    Step block(const std::optional<OP::LocalWordsFacts>& facts = std::nullopt) {
        return OP::measureStep(flow, facts);
    }
    // The quota is left out by default, which is the case where none is remembered.
    static OP::LocalWordsFacts facts(std::vector<std::string> countries,
                                     std::optional<AIQuota> quota = std::nullopt) {
        return {std::move(countries), std::move(quota)};
    }
};

// Pins the whole summary as JSON, so a changed label, kind, order or punctuation fails here. The
// figure of 180 is 10 keywords × 3 countries × 2 stores × 3 rounds.
TEST_F(MeasureView, TheSummaryOfTenKeywordsInThreeCountriesOfTwoStores) {
    flow.plan = OnboardingPlan{10, {"us", "fr", "de"}, {Store::appStore, Store::googlePlay}};
    flow.appName = "Notes Keeper";
    // The tracked app's own name differs from flow.appName on purpose: the row must show "Notes
    // Keeper", and only the store and the store's id "42" may come from this record, for the icon.
    // The record's number 7 appears nowhere in the row.
    flow.iconApp = TrackedApp{7, Store::appStore, "42", "Notes Keeper: Daily", true, std::nullopt};
    // The time shows up twice, in the "Every Day" row and in the fifth line of what happens.
    flow.dailyTime = "07:30";
    const JSON shown = jsonOf(block());

    EXPECT_EQ(shown["heading"], JSON::parse(R"({"eyebrow":"Step 6 of 6","title":"First Measurement",
        "lead":"Keldra searches each keyword as your customers do, then writes down what the store shows.",
        "leadWidth":720})"));
    EXPECT_EQ(shown["summaryTitle"], "What Will Be Measured");
    EXPECT_EQ(shown["rows"], JSON::parse(R"([
        {"label":"App","kind":"app","text":"Notes Keeper","stores":"App Store · Google Play",
         "storeMarks":[{"title":"App Store","glyph":59764},{"title":"Google Play","glyph":58004}],
         "icon":{"store":"ios","storeID":"42"}},
        {"label":"Keywords","kind":"text","text":"10"},
        {"label":"Countries","kind":"text","text":"United States, France and Germany"},
        {"label":"Searches a Day","kind":"figure","text":"180"},
        {"label":"Searching Time","kind":"text","text":"about 2 minutes a day, in 3 rounds"},
        {"label":"Every Day","kind":"text","text":"at 07:30, in the background, even with the window closed"}
    ])"));
    EXPECT_EQ(shown["glyphs"], JSON::parse(R"({"pauseCircle":58272,"wifiX":58612,"link":58082})"));
    EXPECT_EQ(shown["whatHappens"]["title"], "What Happens");
    // Index 4 is the line that carries the daily time. The test of a flow without a schedule
    // compares the full list of lines.
    EXPECT_EQ(shown["whatHappens"]["lines"][4], "Then every day at 07:30, with nothing for you to do.");
    EXPECT_EQ(shown["connect"]["title"], "Connect Your Stores (Optional)");
}

// The iPad title itself contains " · ", the same text that joins the stores, so four stores read
// as five pieces. The marks are the form that keeps one entry per store, in the plan's order.
TEST_F(MeasureView, EveryStoreHasItsMark) {
    flow.plan = OnboardingPlan{1, {"us"}, {Store::appStore, Store::iPad, Store::mac, Store::googlePlay}};
    // The row is copied, because the Step that block() returns is gone at the end of this
    // statement.
    const Step::Row app = block().rows.at(0);
    EXPECT_EQ(app.stores, "App Store · App Store · iPad · Mac App Store · Google Play");
    EXPECT_EQ(jsonOf(*app.storeMarks), JSON::parse(R"([{"title":"App Store","glyph":59764},
        {"title":"App Store · iPad","glyph":57830},{"title":"Mac App Store","glyph":58720},
        {"title":"Google Play","glyph":58004}])"));
}

// Separates empty from absent: with no stores the text is "" and the marks are an empty list, both
// still written, while a missing icon app leaves out the "icon" key altogether.
TEST_F(MeasureView, APlanWithoutStoresAndNoIconApp) {
    flow.plan = OnboardingPlan{};
    flow.appName = "Notes Keeper";
    const JSON app = jsonOf(block().rows.at(0));
    EXPECT_EQ(app, JSON::parse(
                       R"({"label":"App","kind":"app","text":"Notes Keeper","stores":"","storeMarks":[]})"));
    // An empty plan doesn't shorten the summary, so code that reads rows by position, as these
    // tests do, finds all six.
    EXPECT_EQ(block().rows.size(), 6u);
}

// No daily time is set here, so both places that would name it use the same wording, "once Keldra
// sets up its daily measurement", instead of an empty time.
TEST_F(MeasureView, WithoutAnInstalledScheduleTheDailyLinesWaitForIt) {
    const Step shown = block();
    EXPECT_EQ(shown.rows.at(5).text, "once Keldra sets up its daily measurement");
    // Stops the test if the block is missing, since the next check reads through the optional.
    ASSERT_TRUE(shown.whatHappens);
    // The whole list is compared, so the order and the number of the lines are pinned as well as
    // their words. The overview's name is taken from the navigation strings, so renaming that page
    // doesn't break the test.
    EXPECT_EQ(
        shown.whatHappens->lines,
        (std::vector<std::string>{
            "Keldra reads your listing in each country, so its checks know your app’s name there.",
            "It checks that each store answers for the right country, with your app’s own name.",
            "It searches each keyword once, about one search a second: the first ranks show in " +
                Strings::Nav::overview() + ".",
            "Twice more, at least 20 minutes apart: the day’s rank is the middle of the three.",
            "Then every day, once Keldra sets up its daily measurement.",
            "PC asleep or off at that time? It measures once your PC is back on, and a day it misses is "
            "filled from the Keldra network when possible.",
        }));
}

// What happens and the connect note don't depend on the facts. The local-words offer does: it
// needs facts that name at least one country.
TEST_F(MeasureView, BeforeTheStartWhatHappensAndTheOffers) {
    struct Case {
        std::string what;
        std::optional<OP::LocalWordsFacts> facts;
        bool localWords;
    };
    // Absent facts and facts with an empty country list must look the same on the page, since an
    // offer without a country to name would have nothing to say.
    const std::vector<Case> cases = {
        {"no facts", std::nullopt, false},
        {"facts without a country", facts({}), false},
        {"one country", facts({"jp"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Step shown = block(c.facts);
        EXPECT_TRUE(shown.whatHappens);
        EXPECT_TRUE(shown.connect);
        EXPECT_FALSE(shown.measuring);
        EXPECT_EQ(shown.localWords.has_value(), c.localWords);
    }
    // Copied out of the temporary Step. The dereference relies on the loop above having shown that
    // connect is present before the start.
    const Step::Connect connect = *block().connect;
    EXPECT_EQ(connect.note,
              "With an App Store Connect key, " + Strings::StoreHistory::title() +
                  " adds how many people found your app by searching; with a Google Play service "
                  "account, your listing’s visitors. Any time, in Settings.");
}

// A running pass replaces everything shown before the start, while the summary rows stay.
TEST_F(MeasureView, WhileRunningOnlyTheProgressShows) {
    flow.measuring = Measuring::running(reading(0, 1, 0, 1, 0, 2));
    // Facts with a country are passed on purpose: before the start they would bring the offer, so
    // its absence below is due to the running pass alone.
    const Step running = block(facts({"jp"}));
    ASSERT_TRUE(running.measuring);
    EXPECT_EQ(running.measuring->title, "Measuring");
    EXPECT_FALSE(running.measuring->stalled);
    EXPECT_FALSE(running.whatHappens);
    EXPECT_FALSE(running.connect);
    EXPECT_FALSE(running.localWords);
    EXPECT_EQ(running.rows.size(), 6u);

    // The same counts as above, so the extra sentence comes from the stalled state and not from
    // the numbers.
    flow.measuring = Measuring::stalled(reading(0, 1, 0, 1, 0, 2));
    const Step stalled = block(facts({"jp"}));
    ASSERT_TRUE(stalled.measuring);
    // Stalled is an optional text inside the progress block and not a block of its own: the page
    // goes on showing the progress, and the earlier blocks stay hidden.
    EXPECT_EQ(stalled.measuring->stalled, "No answer from the stores yet: Keldra keeps trying, and " +
                                              Strings::Nav::overview() + " shows what comes in.");
    EXPECT_FALSE(stalled.whatHappens);
    EXPECT_FALSE(stalled.localWords);
}

// The phase names the first stage that isn't finished, while the share counts all three stages
// together, so the bar doesn't start over when the phase changes.
TEST_F(MeasureView, ThePhaseAndShareOfTheFirstPass) {
    struct Case {
        FirstMeasurement progress;
        std::string phase;
        double fraction;
        bool firstPassDone;
    };
    // The share is (listingsRead + checked + searched) / (listings + markets + searches). With
    // totals 2, 3 and 10 the divisor is 15: one listing read gives 1/15, then (2 + 1 + 0) / 15 =
    // 0.2, then (2 + 3 + 4) / 15 = 0.6. All zeros must give 0 and not a division by zero, and must
    // not count as a finished pass although 0 of 0 is left.
    const std::vector<Case> cases = {
        {reading(0, 0, 0, 0, 0, 0), "Reading your listing: 0 of 0", 0, false},
        {reading(1, 2, 0, 3, 0, 10), "Reading your listing: 1 of 2", 1.0 / 15, false},
        {reading(2, 2, 1, 3, 0, 10), "Checking each store with your app’s name: 1 of 3", 0.2, false},
        {reading(2, 2, 3, 3, 4, 10), "Searching your keywords: 4 of 10", 0.6, false},
        {reading(2, 2, 3, 3, 10, 10), "Searching your keywords: 10 of 10", 1, true},
        // A pass whose counts overrun is not clamped.
        {reading(2, 2, 3, 3, 12, 10), "Searching your keywords: 12 of 10", 17.0 / 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        flow.measuring = Measuring::running(c.progress);
        // Copied by value, as a reference into the temporary Step would dangle after this line.
        const Step::Measuring shown = *block().measuring;
        EXPECT_EQ(shown.phase, c.phase);
        EXPECT_DOUBLE_EQ(shown.fraction, c.fraction);
        // The field is an optional sentence, so the table tells only whether it is there; its
        // words are checked after the loop.
        EXPECT_EQ(shown.firstPassDone.has_value(), c.firstPassDone);
        // Without results the heading above them is left out too, so the page has no title over an
        // empty list.
        EXPECT_FALSE(shown.firstSearches);
        EXPECT_TRUE(shown.results.empty());
    }
    flow.measuring = Measuring::running(reading(2, 2, 3, 3, 10, 10));
    EXPECT_EQ(block().measuring->firstPassDone,
              "Each keyword searched once. The second and third searches follow, at least 20 minutes apart.");
}

// The two results differ in store, country, status and time, so a field taken from the wrong
// result would show.
TEST_F(MeasureView, TheFirstResults) {
    FirstMeasurement progress = reading(1, 1, 1, 1, 2, 4);
    // The 250 milliseconds end up in the id as ".25"; the second result uses the whole second and
    // ends up as ".0".
    progress.latest = {result("notes", Store::appStore, "fr", ObservationStatus::measured(3), at(250)),
                       result("diary", Store::googlePlay, "us", ObservationStatus::notRanked(30))};
    flow.measuring = Measuring::running(progress);
    const Step::Measuring shown = *block().measuring;
    EXPECT_EQ(shown.firstSearches, "First Searches");
    // The checks below index the list, so a wrong size must end the test here. The results keep
    // the order of progress.latest.
    ASSERT_EQ(shown.results.size(), 2u);
    const Step::Result& notes = shown.results[0];
    // The id is built from the seconds, the store and country, and the bare phrase. The curly
    // quotes belong only to the shown phrase.
    EXPECT_EQ(notes.id, "1766134800.25|ios:fr|notes");
    EXPECT_EQ(notes.phrase, "“notes”");
    EXPECT_EQ(notes.flag, "🇫🇷");
    EXPECT_EQ(notes.store, "App Store");
    EXPECT_EQ(notes.place, "the App Store (France)");
    EXPECT_EQ(notes.cell.phraseID, 0);
    EXPECT_FALSE(notes.cell.pale);
    EXPECT_EQ(notes.cell.help, "3rd");
    // The result's cell must equal the one the keywords page's presenter makes from the same
    // status, so both places show a rank alike.
    EXPECT_EQ(notes.cell, KeywordsPresenter::cell(0, ObservationStatus::measured(3), false, "3rd"));
    // Google Play is written "android" in an id, while the shown name next to it is the store's
    // full title.
    EXPECT_EQ(shown.results[1].id, "1766134800.0|android:us|diary");
    EXPECT_EQ(shown.results[1].store, "Google Play");
}

// A whole second keeps one decimal, "1766134800.0"; otherwise the trailing zeros go, so 500 ms is
// ".5" and 1 ms is ".001".
TEST_F(MeasureView, AResultIDWritesItsSecondsInTheShortestForm) {
    EXPECT_EQ(OP::resultID(at(), "ios:us", "notes"), "1766134800.0|ios:us|notes");
    EXPECT_EQ(OP::resultID(at(1), "ios:us", "notes"), "1766134800.001|ios:us|notes");
    // A "|" in the phrase isn't escaped. The phrase comes last, so the first two separators still
    // mark off the time and the market.
    EXPECT_EQ(OP::resultID(at(500), "mac:fr", "a|b"), "1766134800.5|mac:fr|a|b");
    // Zero is the edge of the number format: it must read "0.0" and not "0" or an empty text.
    EXPECT_EQ(OP::resultID(Instant{std::chrono::milliseconds{0}}, "ios:us", "x"), "0.0|ios:us|x");
}

TEST_F(MeasureView, AResultsCellExplainsItAgainstTheDepthOfItsStore) {
    // The median of samples from 5th to 20th: beyond the Mac store's 15 results, within the App Store's 250.
    const ObservationStatus spread = ObservationStatus::measured(12, 5, 20);
    FirstMeasurement progress = reading(1, 1, 1, 1, 1, 2);
    progress.latest = {result("notes", Store::mac, "us", spread),
                       result("notes", Store::appStore, "us", spread)};
    flow.measuring = Measuring::running(progress);
    const Step::Measuring shown = *block().measuring;
    // Only the upper end changes: 20 lies beyond 15 and becomes "more than 15", while the median
    // 12 and the lower end 5 are within both depths and read the same for both stores.
    EXPECT_EQ(shown.results.at(0).cell.help, "12th (from 5 to more than 15 depending on the search)");
    EXPECT_EQ(shown.results.at(0).store, "Mac App Store");
    EXPECT_EQ(shown.results.at(1).cell.help, "12th (from 5 to 20 depending on the search)");
}

// Up to five countries are all named. From six on, four are named and the rest are counted.
TEST_F(MeasureView, TheLocalWordsOfferNamesUpToFiveCountries) {
    const std::string intro =
        "Your keywords are tracked as written in countries where people search in another language: ";
    const std::string outro =
        ". Before the first measurement, the agent can propose the word people type there; "
        "the store’s own suggestions check it, and you choose.";
    struct Case {
        std::vector<std::string> countries;
        std::string named;
    };
    // Six countries give four names and 6 - 4 = 2 more; seven give 7 - 4 = 3 more. Five is the
    // largest list without a count, so the lowest count is 2.
    const std::vector<Case> cases = {
        {{"jp"}, "Japan"},
        {{"de", "fr", "it", "jp", "kr"}, "Germany, France, Italy, Japan and South Korea"},
        {{"de", "fr", "it", "jp", "kr", "ru"}, "Germany, France, Italy, Japan and 2 more"},
        {{"br", "de", "fr", "it", "jp", "kr", "ru"}, "Brazil, Germany, France, Italy and 3 more"},
    };
    for (const Case& c : cases) {
        // The offer is dereferenced at once, which holds because every case names at least one
        // country.
        const Step::LocalWords offer = *block(facts(c.countries)).localWords;
        EXPECT_EQ(offer.note, intro + c.named + outro);
    }
    const Step::LocalWords offer = *block(facts({"jp"})).localWords;
    EXPECT_EQ(offer.title, "Some Countries Search in Another Language");
    EXPECT_EQ(offer.find, "Find the Local Words");
    EXPECT_EQ(offer.translate, Ph::translate);
}

// A remembered quota gives an exact number of proposals; without one the page can only say that
// asking uses some of them.
TEST_F(MeasureView, TheCostIsTheRememberedQuotaElseTheGeneralNote) {
    EXPECT_EQ(block(facts({"jp"})).localWords->cost, "Asking the agent uses this month’s proposals.");
    // The block is built inside the lambda, because the text takes the language in force while it
    // is made. A Step built before the switch would already hold the English words.
    EXPECT_EQ(textcases::in(UILanguage::fr, [&] { return block(facts({"jp"})).localWords->cost; }),
              "Demander à l'agent utilise les propositions du mois.");
    const AIQuota quota{12, std::nullopt, AIQuota::Period::month};
    EXPECT_EQ(block(facts({"jp"}, quota)).localWords->cost, "12 proposals left this month");
}

// Keys are compared as lists, so their order counts as well as their names. Each record is checked
// filled, and those with optional fields also empty, to see which keys are left out.
TEST_F(MeasureView, TheJSONKeysOfEveryRecordFollowItsFields) {
    using Keys = std::vector<std::string>;
    // The one-letter values are fillers. These records are filled by position, so a field added or
    // moved in a struct has to be followed here.
    const Step::Result first{"id", "p", "f", "s", "pl", KeywordsPresenter::Cell{}};
    const Step::Measuring measuring{"t", "p", 0.5, "f", {first}, "d", "s"};
    // All the optional parts of the row are set, since an unset one would drop its key.
    Step::Row app{
        "l", "app", "t", "s", std::vector<Step::StoreMark>{Step::StoreMark{}}, Step::Icon{"ios", "1"}};
    // Holds all the optional blocks at once, which the presenter doesn't do in the tests above:
    // progress and the blocks before the start exclude each other there. Only the writing of JSON
    // is at stake here.
    Step all;
    all.rows = {app};
    all.whatHappens = Step::WhatHappens{"t", {"l"}};
    all.measuring = measuring;
    all.connect = Step::Connect{"t", "n"};
    all.localWords = Step::LocalWords{"t", "n", "c", "f", Ph::translate};

    EXPECT_EQ(keysOf(jsonOf(app)), (Keys{"label", "kind", "text", "stores", "storeMarks", "icon"}));
    // Unset fields are left out and not written as null, so a row of plain text has three keys.
    EXPECT_EQ(keysOf(jsonOf(Step::Row{})), (Keys{"label", "kind", "text"}));
    EXPECT_EQ(keysOf(jsonOf(Step::StoreMark{})), (Keys{"title", "glyph"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Icon{})), (Keys{"store", "storeID"}));
    EXPECT_EQ(keysOf(jsonOf(*all.whatHappens)), (Keys{"title", "lines"}));
    EXPECT_EQ(keysOf(jsonOf(first)), (Keys{"id", "phrase", "flag", "store", "place", "cell"}));
    EXPECT_EQ(keysOf(jsonOf(first)["cell"]).front(), "phraseID");
    EXPECT_EQ(keysOf(jsonOf(measuring)),
              (Keys{"title", "phase", "fraction", "firstSearches", "results", "firstPassDone", "stalled"}));
    // "results" stays as an empty list, while the three optional texts disappear.
    EXPECT_EQ(keysOf(jsonOf(Step::Measuring{})), (Keys{"title", "phase", "fraction", "results"}));
    EXPECT_EQ(jsonOf(measuring)["fraction"], 0.5);
    EXPECT_EQ(keysOf(jsonOf(*all.connect)), (Keys{"title", "note"}));
    EXPECT_EQ(keysOf(jsonOf(*all.localWords)), (Keys{"title", "note", "cost", "find", "translate"}));
    // The glyph is written as a number and not as its name.
    EXPECT_EQ(jsonOf(*all.localWords)["translate"], 58530);
    EXPECT_EQ(keysOf(jsonOf(Step::Glyphs{})), (Keys{"pauseCircle", "wifiX", "link"}));
    EXPECT_EQ(keysOf(jsonOf(all)), (Keys{"heading", "summaryTitle", "rows", "whatHappens", "measuring",
                                         "connect", "localWords", "glyphs"}));
    // The four keys that stay in an empty block are the ones a reader of the JSON can count on.
    EXPECT_EQ(keysOf(jsonOf(Step{})), (Keys{"heading", "summaryTitle", "rows", "glyphs"}));
}

}  // namespace OnboardingMeasureViewTests
