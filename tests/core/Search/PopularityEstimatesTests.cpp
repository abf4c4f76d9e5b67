// The daily popularity estimates over a real database: which tracked terms are due, the run over
// them with recorded autocomplete answers, its stops, and the facts pack's filling.
#include "QuorvelCore/Search/PopularityEstimates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/FactsBuilder+Estimate.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace PopularityEstimatesTests {

using testing::FakeSearchService;
using testing::followApp;
using testing::trackApp;
using testvalues::day;

// Runs the daily estimates against an in-memory database and a fake search service, so the asserts
// can read both what was kept and which prefixes went to the store. A test tracks terms, may save
// lists or figures beforehand, scripts the fake's answers and then calls run, due or fill. What is
// saved has to be in place before the call, since it decides which terms are due and which
// prefixes need asking. The last tests use no database: they check the French wording of an
// estimate and the choice between Apple's figure and an estimate.
const Market usPhone = Market::appStore("us", "en");
const Market usPlay = Market::googlePlay("us", "en");
const Market usMac = Market::on(Store::mac, "us", "en");
const Day today = day("2026-12-19");
const Instant now = testvalues::at("2026-12-19 10:00:00.000");

// The recorded answers, read by the stores' own readers: the App Store hints of "pan" (panda, panda
// vpn, panda), Google Play's autocomplete of "pand" (pandora, panda express app, panda, ...) and of
// a prefix that suggests photo editors only.
std::vector<std::string> hintsOfPan() {
    return AppleHints::parse(fixtures::handMade("plist", "hints.xml"));
}
std::vector<std::string> playOfPand() {
    return PlaySuggest::parse(fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt"));
}
std::vector<std::string> playPhotoEditors() {
    return PlaySuggest::parse(fixtures::handMade("play-autocomplete", "two-suggestions.txt"));
}

// Holds what the steps of one test share: the database that is filled and read back, and the fake
// store that records its calls. A new Rig starts with both empty, so no list or estimate passes
// from one test or table row to another.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    int64_t nextID = 1;

    // Takes a new app id for each call, counted from 1, so two tracked texts do not meet on one
    // app. Returns the id of the phrase.
    int64_t track(const Market& market, const std::string& text) {
        return trackApp(*db, market, std::to_string(nextID++), text, today.adding(-30)).phrase;
    }
    int64_t run(int64_t limit = PopularityEstimates::perRun) const {
        return PopularityEstimates::run(db, search, today, now, limit);
    }
    // Keeps the order and the spelling of the requests, so one comparison checks their number,
    // their sequence and their letter case.
    std::vector<std::string> asked() const {
        std::vector<std::string> prefixes;
        for (const FakeSearchService::Call& call : search->calls())
            prefixes.push_back(call.text);
        return prefixes;
    }
    std::optional<PopularityEstimate> stored(const std::string& term, const Market& market) const {
        return PopularityStore::popularityEstimate(*db, term, market.store, market.country);
    }
};

TEST(PopularityEstimatesRun, RecordedAutocompleteAnswersGiveTheEstimates) {
    Rig rig;
    rig.track(usPhone, "panda vpn");
    rig.track(usPhone, "Panda  VPN");  // the same term key: estimated once, under the first in text order
    rig.track(usPlay, "panda");
    rig.track(usMac, "panda");  // the Mac store has no autocomplete
    // The day's lists other readers kept earlier are shared.
    SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(usPhone), "pan", hintsOfPan(), now);
    // This list bounds the search for "panda": it is suggested at 4 letters, so only fewer letters
    // are left to try, first 2 ("pa") and then 3 ("pan").
    SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(usPlay), "pand", playOfPand(), now);
    // Both spellings are needed because a typed prefix keeps the case of its phrase. "Panda  VPN"
    // sorts before "panda vpn", so the App Store is asked for "Pa" and Google Play for "pa".
    rig.search->onSuggestions("Pa", playPhotoEditors());
    rig.search->onSuggestions("pa", playPhotoEditors());
    // An empty list is still an answer: it rules out 3 letters for "panda" and leaves the 4 of the
    // kept list.
    rig.search->onSuggestions("pan", std::vector<std::string>{});

    EXPECT_EQ(rig.run(), 2);

    // "panda" is third after "pand" on Google Play: 95 - 3 × 12 - 2 × 2.
    EXPECT_EQ(rig.stored("panda", usPlay), PopularityEstimate::made(4, 3, "pand", today));
    EXPECT_EQ(rig.stored("panda", usPlay)->value, 55);
    // "panda vpn" is second after "pan" on the App Store, typed as the first phrase writes it.
    EXPECT_EQ(rig.stored("panda vpn", usPhone), PopularityEstimate::made(3, 2, "Pan", today));
    // For 3 letters and second place: 95 - 2 × 12 - 1 × 2 = 69. The list was kept under "pan" and
    // the estimate names "Pan", so kept prefixes are matched whatever their case.
    EXPECT_EQ(rig.stored("panda vpn", usPhone)->value, 69);
    EXPECT_EQ(rig.stored("panda", usMac), std::nullopt);
    // Only the prefixes no list of the day answered went to the store, Google Play's market first.
    EXPECT_EQ(rig.asked(), (std::vector<std::string>{"pa", "pan", "Pa"}));
    // The empty answer was kept as well, so a later reader of the day need not ask Google Play for
    // "pan" again.
    EXPECT_EQ(SuggestionStore::suggestions(*rig.db, today, Demand::cacheKey(usPlay)).count("pan"), 1u);

    // A second run the same day finds every term fresh and asks nothing.
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.search->calls().size(), 3u);
}

TEST(PopularityEstimatesRun, ATermMissingFromItsWholeListIsNeverSuggested) {
    Rig rig;
    rig.track(usPlay, "photo album");
    rig.search->onSuggestions("photo album", playPhotoEditors());
    EXPECT_EQ(rig.run(), 1);
    // An estimate without letters, place or prefix is still stored with its day. That sets it
    // apart from a term the store gave no answer for, where nothing is stored.
    EXPECT_EQ(rig.stored("photo album", usPlay),
              PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today));
    EXPECT_EQ(rig.stored("photo album", usPlay)->value, PopularityEstimate::neverSuggested);
    EXPECT_EQ(rig.asked(), std::vector<std::string>{"photo album"});
}

TEST(PopularityEstimatesDue, AppleFiguresFreshEstimatesAndTheMacStoreAreNotDue) {
    Rig rig;
    rig.track(usPhone, "notes");
    rig.track(usPlay, "notes");
    rig.track(usPhone, "memo");
    rig.track(usPhone, "diary");
    rig.track(usPhone, "journal");
    rig.track(usMac, "todo");
    // Apple's figure counts on the App Store only.
    PopularityStore::savePopularity(*rig.db, {{"notes", "us", "2026-W50", 40}}, now);
    // The two ages lie on either side of the limit: 6 days back, 2026-12-13, is still fresh, and 7
    // days back, 2026-12-12, is due again. The country is saved as "US" and looked up as "us", so
    // its case must not matter.
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(2, 1, "me", today.adding(-6)),
                                            "memo", Store::appStore, "US", now);
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(2, 1, "di", today.adding(-7)),
                                            "diary", Store::appStore, "us", now);

    const std::vector<PopularityEstimates::DueTerm> due = PopularityEstimates::due(*rig.db, today);
    // The order is checked too: Google Play's market comes before the App Store's, and within a
    // market the terms follow text order.
    EXPECT_EQ(due, (std::vector<PopularityEstimates::DueTerm>{
                       {"notes", usPlay}, {"diary", usPhone}, {"journal", usPhone}}));
    EXPECT_FALSE(PopularityEstimates::isDue("notes", usPhone, *rig.db, today));
    EXPECT_TRUE(PopularityEstimates::isDue("notes", usPlay, *rig.db, today));
    // The accented, capitalised spelling has to find the estimate saved for "memo"; without it the
    // term would have no estimate and be due.
    EXPECT_FALSE(PopularityEstimates::isDue("Mémo", usPhone, *rig.db, today));
    // isDue itself leaves no store out.
    EXPECT_TRUE(PopularityEstimates::isDue("todo", usMac, *rig.db, today));
}

TEST(PopularityEstimatesRun, ThreeUnansweredTermsInARowEndTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> answered;  // whole terms the store answers, with an empty list
        int64_t saved;
        std::vector<std::string> asked;
    };
    // Seven terms are tracked in each case. In the second, a1 and a2 make two misses, a3 sets the
    // count back to zero, and a4 to a6 make three, so a7 is not asked.
    const Case cases[] = {
        {"nothing answers", {}, 0, {"a1", "a2", "a3"}},
        {"one answer resets the count", {"a3"}, 1, {"a1", "a2", "a3", "a4", "a5", "a6"}},
        {"every term answered",
         {"a1", "a2", "a3", "a4", "a5", "a6", "a7"},
         7,
         {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (int i = 1; i <= 7; ++i)
            rig.track(usPlay, "a" + std::to_string(i));
        // An empty list for the whole term settles it at once as never suggested. Each term
        // therefore costs one request, and the requests read as the list of terms tried.
        for (const std::string& term : c.answered)
            rig.search->onSuggestions(term, std::vector<std::string>{});
        EXPECT_EQ(rig.run(), c.saved);
        EXPECT_EQ(rig.asked(), c.asked);
    }
}

TEST(PopularityEstimatesRun, TheLimitCountsTheTermsTried) {
    Rig rig;
    for (const char* term : {"a1", "a2", "a3"})
        rig.track(usPlay, term);
    rig.search->onSuggestions("a2", std::vector<std::string>{});
    EXPECT_EQ(rig.run(0), 0);
    EXPECT_TRUE(rig.asked().empty());
    // a1 gets no answer and a2 does, and together they use up the limit of 2. Counting saved
    // estimates instead would have led the run on to a3.
    EXPECT_EQ(rig.run(2), 1);
    EXPECT_EQ(rig.asked(), (std::vector<std::string>{"a1", "a2"}));
}

TEST(PopularityEstimatesRun, ACancellationEndsTheRunWithTheCountSoFar) {
    Rig rig;
    for (const char* term : {"a1", "a2", "a3"})
        rig.track(usPlay, term);
    rig.search->onSuggestions("a1", std::vector<std::string>{});
    // The hook runs before the fake answers, so the cancellation arrives during the request for
    // a2, when the estimate of a1 is already stored.
    rig.search->beforeAnswer([](const FakeSearchService::Call& call) {
        if (call.text == "a2")
            Task::cancelCurrent();
    });
    // Gives cancelCurrent a task to cancel, so it has to be open before the run starts.
    TaskContext::Scope task{TaskContext()};
    // The run returns its count instead of throwing. Nothing is stored for a2, so an interrupted
    // term is not mistaken for one that is never suggested.
    EXPECT_EQ(rig.run(), 1);
    EXPECT_EQ(rig.asked(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(rig.stored("a1", usPlay));
    EXPECT_FALSE(rig.stored("a2", usPlay));
}

TEST(PopularityEstimatesFill, EstimatesTheWordsWithoutAFigure) {
    Rig rig;
    TrackedApp app = followApp(*rig.db, Store::googlePlay, "com.panda", "Panda", true);
    auto phrase = [&](const std::string& text) {
        const Phrase made = rig.db->addPhrase(rig.db->addConcept(text).id.value(), usPlay, text);
        rig.db->track(*app.id, *made.id, today.adding(-30));
        return *made.id;
    };
    FactsPack pack;
    pack.store = Store::googlePlay;
    // The four words cover four cases: no figure, a figure of Apple's, an estimate made yesterday,
    // and an id that no phrase made here has. Just the first is to be estimated.
    FactWord plain{.id = phrase("photo album"), .text = "photo album"};
    // With a reading present, fill has to write the estimate there as well as into the word.
    plain.reading = FactReading{};
    FactWord withApple{.id = phrase("photo editor"), .text = "photo editor", .popularity = 30};
    FactWord fresh{.id = phrase("photo frame"), .text = "photo frame"};
    FactWord untracked{.id = 999, .text = "photo booth"};
    pack.words = {plain, withApple, fresh, untracked};
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(3, 1, "pho", today.adding(-1)),
                                            "photo frame", Store::googlePlay, "us", now);
    rig.search->onSuggestions("photo album", playPhotoEditors());

    EXPECT_EQ(PopularityEstimates::fill(pack, app, rig.db, rig.search, today, now, 30), 1);
    const PopularityEstimate never =
        PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today);
    EXPECT_EQ(pack.words[0].estimate, FactsBuilder::estimate(never));
    EXPECT_EQ(pack.words[0].reading->estimate, never);
    EXPECT_FALSE(pack.words[1].estimate);
    // A stored estimate that is still fresh is not copied into the word; fill sets those it makes
    // in this call.
    EXPECT_FALSE(pack.words[2].estimate);
    EXPECT_FALSE(pack.words[3].estimate);
    EXPECT_EQ(rig.asked(), std::vector<std::string>{"photo album"});

    // A Mac pack, an app without id and a limit of 0 add nothing.
    FactsPack mac = pack;
    mac.store = Store::mac;
    // Makes the word one without a figure again, so the 0 below comes from the pack's store.
    mac.words[0].estimate.reset();
    EXPECT_EQ(PopularityEstimates::fill(mac, app, rig.db, rig.search, today, now, 30), 0);
    EXPECT_EQ(PopularityEstimates::fill(pack, TrackedApp{}, rig.db, rig.search, today, now, 30), 0);
    EXPECT_EQ(PopularityEstimates::fill(pack, app, rig.db, rig.search, today, now, 0), 0);
    EXPECT_EQ(rig.search->calls().size(), 1u);
}

TEST(FactsBuilderEstimate, SaysInFrenchHowTheStoreSuggestedTheTerm) {
    // Two spots follow the numbers: "lettre" takes its plural above one, and first place is "1re"
    // while second is "2e".
    EXPECT_EQ(FactsBuilder::estimate(PopularityEstimate::made(3, 2, "pan", today)),
              (FactEstimate{69, "suggérée après « pan » (3 lettres), 2e de la liste"}));
    EXPECT_EQ(FactsBuilder::estimate(PopularityEstimate::made(1, 1, "p", today)),
              (FactEstimate{95, "suggérée après « p » (1 lettre), 1re de la liste"}));
    EXPECT_EQ(
        FactsBuilder::estimate(PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today)),
        (FactEstimate{5, "jamais suggérée, même tapée en entier"}));
}

TEST(KeywordFigures, ApplesFigureWinsEvenAtZero) {
    const PopularityEstimate estimate = PopularityEstimate::made(2, 1, "no", today);
    struct Case {
        std::optional<int64_t> apple;
        std::optional<PopularityEstimate> estimate;
        std::optional<PopularityFigure> figure;
    };
    // The first row is the delicate one: 0 is a figure Apple gave, so presence decides, not
    // whether the number is above zero. With neither source there is no figure, rather than a
    // zero.
    const Case cases[] = {
        {0, estimate, PopularityFigure{int64_t{0}}},
        {40, std::nullopt, PopularityFigure{int64_t{40}}},
        {std::nullopt, estimate, PopularityFigure{estimate}},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        KeywordRow row;
        row.popularity = c.apple;
        row.estimate = c.estimate;
        KeywordDetailModel detail;
        detail.popularity = c.apple;
        detail.estimate = c.estimate;
        // The function and both read models must agree on each row, or one term would show
        // different figures depending on the model.
        EXPECT_EQ(PopularityEstimates::figureOf(c.apple, c.estimate), c.figure);
        EXPECT_EQ(row.figure(), c.figure);
        EXPECT_EQ(detail.figure(), c.figure);
    }
}

TEST(KeywordFigures, TheNumberOfEitherCaseAndWhetherItIsAnEstimate) {
    const PopularityEstimate estimate = PopularityEstimate::made(2, 1, "no", today);
    const PopularityFigure apple{int64_t{40}}, estimated{estimate};
    EXPECT_EQ(apple.value(), 40);
    EXPECT_FALSE(apple.isEstimate());
    // The estimate is 95 - 12 = 83, a plain number like Apple's, so isEstimate is what tells the
    // two apart.
    EXPECT_EQ(estimated.value(), estimate.value);
    EXPECT_TRUE(estimated.isEstimate());
}

}  // namespace PopularityEstimatesTests
}  // namespace quorvel
