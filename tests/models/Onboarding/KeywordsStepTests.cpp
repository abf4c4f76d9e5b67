// The keyword step of the first-run flow: candidates from the own listings, store suggestions prefix
// by prefix, one store check per candidate, ticking, the automatic choice, and the commit into real
// trackings of the database.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepPages.h"
#include "support/MainAwait.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Suggesting = OnboardingModel::Suggesting;
using Operation = FakeSearchService::Operation;

std::vector<std::string> texts(const std::vector<KeywordCandidate>& candidates) {
    std::vector<std::string> all;
    for (const KeywordCandidate& candidate : candidates)
        all.push_back(candidate.text);
    return all;
}

KeywordCandidate candidate(const std::string& text) {
    return KeywordCandidate{text, KeywordCandidate::Source::name()};
}

// Tracked (app name, keyword, country) triples of the database.
std::set<std::tuple<std::string, std::string, std::string>> trackedRows(QuorvelDatabase& db) {
    // Apps go by name here, not by store id, so the apps of a test need different names to be told
    // apart.
    std::set<std::tuple<std::string, std::string, std::string>> rows;
    for (const TrackingRow& row : db.trackings())
        rows.insert({row.app.name, row.phrase.text, row.phrase.market.country});
    return rows;
}

class KeywordsStep : public ::testing::Test {
  protected:
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();

    // Waits until the whole preparation has ended, suggestions and checks included, so a test can
    // read the results right after it.
    void prepare() { ASSERT_TRUE(awaitOnMain(rig.queue, flow.prepareKeywords())); }
    // The user's App Store app, marked on the app step with the subtitle its search showed.
    TrackedApp ownAppStoreApp(const std::string& name, const std::string& subtitle) {
        // The subtitle lives only on the marked search result in flow.mine; the app is followed
        // with just its name. The step needs both to get phrases out of name and subtitle.
        TrackedApp app = rig.follow(Store::appStore, "42", name, true);
        FoundApp marked = found(Store::appStore, "42", name);
        marked.subtitle = subtitle;
        flow.mine = {{Store::appStore, marked}};
        return app;
    }
};

TEST_F(KeywordsStep, CandidatesSuggestionsAndChecksOfTheOwnApps) {
    // Followed first, yet listed second below: the order goes by store, not by row.
    rig.follow(Store::googlePlay, "com.notes", "Notes Keeper: Daily Diary", true);
    ownAppStoreApp("Notes Keeper", "Daily diary & Journal");
    rig.search->onSuggestions("journal",
                              std::vector<std::string>{"journal with lock", "Journal: Notes", "journal"});
    rig.search->onSearch("journal with lock", {pageResult({"7", "42"})});

    prepare();

    // The App Store app first; "daily diary" of the Google Play name is a repeat and listed once.
    EXPECT_EQ(flow.appNames(), (std::vector<std::string>{"Notes Keeper", "Notes Keeper: Daily Diary"}));
    // "Daily diary & Journal" is split at the "&" and lowercased into two phrases.
    EXPECT_EQ(texts(flow.listing()), (std::vector<std::string>{"notes keeper", "daily diary", "journal"}));
    EXPECT_EQ(flow.stores(), (std::vector<Store>{Store::appStore, Store::googlePlay}));
    // Preparing ticks the listing phrases on its own, but not the suggestion, and chosenForYou
    // stays false; chooseForMe is what raises it.
    EXPECT_EQ(flow.ticked(), (std::vector<std::string>{"notes keeper", "daily diary", "journal"}));
    EXPECT_FALSE(flow.chosenForYou());
    // The suggestion with a title separator and the repeat of a listing phrase are left out.
    EXPECT_EQ(texts(flow.suggested()), (std::vector<std::string>{"journal with lock"}));
    EXPECT_EQ(flow.suggesting(), Suggesting::answered);
    EXPECT_EQ(flow.suggestionPlace(), OnboardingCountries::market("us", Store::appStore));
    EXPECT_EQ(flow.plan().keywords, 3);

    // Each candidate checked once, in the App Store market, for the App Store app.
    ASSERT_EQ(flow.checks().size(), 4u);
    const Ideas::Checked& ranked = flow.checks().at("journal with lock");
    ASSERT_FALSE(ranked.isUnavailable());
    EXPECT_EQ(OnboardingKeywords::detail(ranked), "2nd");
    EXPECT_TRUE(flow.checks().at("notes keeper").isUnavailable());
    // Suggestions and checks alike go to the one market; the Google Play app adds phrases but no
    // calls of its own.
    for (const FakeSearchService::Call& call : rig.search->calls()) {
        ASSERT_TRUE(call.market);
        EXPECT_EQ(call.market->key(), "ios:us") << call.text;
    }
}

TEST_F(KeywordsStep, TheSameAppsKeepWhatWasGatheredAndTicked) {
    ownAppStoreApp("Notes Keeper", "Daily diary");
    prepare();
    // Preparing ticked both phrases. Unticking one makes a lost state visible, since gathering
    // from scratch would tick it again.
    flow.toggle(candidate("daily diary"));
    const int64_t calls = static_cast<int64_t>(rig.search->calls().size());
    const auto checks = flow.checks();

    prepare();

    EXPECT_EQ(static_cast<int64_t>(rig.search->calls().size()), calls);
    EXPECT_EQ(flow.ticked(), (std::vector<std::string>{"notes keeper"}));
    EXPECT_EQ(flow.checks(), checks);
}

TEST_F(KeywordsStep, WithoutOwnAppsNothingIsGatheredAndGoneAppsEmptyTheStep) {
    prepare();
    EXPECT_TRUE(flow.listing().empty());
    // With no app from the start nothing begins and the state stays idle. Once a followed app is
    // deleted, the step is emptied instead and ends as answered, again without a call.
    EXPECT_EQ(flow.suggesting(), Suggesting::idle);
    EXPECT_TRUE(flow.stores().empty());

    const TrackedApp app = ownAppStoreApp("Notes Keeper", "Daily diary");
    prepare();
    ASSERT_FALSE(flow.listing().empty());
    rig.db().deleteApp(*app.id);
    const size_t calls = rig.search->calls().size();

    prepare();

    EXPECT_TRUE(flow.appNames().empty());
    EXPECT_TRUE(flow.listing().empty());
    EXPECT_TRUE(flow.suggested().empty());
    EXPECT_TRUE(flow.checks().empty());
    EXPECT_TRUE(flow.ticked().empty());
    EXPECT_EQ(flow.suggesting(), Suggesting::answered);
    EXPECT_EQ(rig.search->calls().size(), calls);
}

TEST_F(KeywordsStep, NoChosenCountryAsksNoSuggestionNorCheck) {
    ownAppStoreApp("Notes Keeper", "Daily diary");
    // Phrases come from the app's name and subtitle and need no market. Suggestions and checks do
    // need one, so without a country no call is made, and the state is answered, not silent.
    flow.countries = {};
    prepare();
    EXPECT_EQ(texts(flow.listing()), (std::vector<std::string>{"notes keeper", "daily diary"}));
    EXPECT_EQ(flow.suggesting(), Suggesting::answered);
    EXPECT_FALSE(flow.suggestionPlace());
    EXPECT_TRUE(rig.search->calls().empty());
}

TEST_F(KeywordsStep, NoSuggestionAtAllIsASilentStore) {
    ownAppStoreApp("Notes Keeper", "Daily diary");
    prepare();
    EXPECT_EQ(flow.suggesting(), Suggesting::silent);
    EXPECT_EQ(texts(flow.listing()), (std::vector<std::string>{"notes keeper", "daily diary"}));
    // The prefixes asked are "notes keeper", "notes", "daily diary" and "daily".
    EXPECT_EQ(rig.search->count(Operation::suggestions), 4);  // both phrases and their first words
}

TEST(KeywordsStepMarket, TheFirstStoreWinsOverTheFirstCountry) {
    struct Case {
        std::vector<std::string> countries;
        std::vector<Store> stores;
        std::optional<std::string> market;
    };
    // The first store is tried with all the countries before the second gets a turn. With "cn" and
    // "us", Google Play has no market in China, so its US market is taken rather than the App
    // Store in China; with "cn" alone the App Store wins. If no pair has a market, the result is
    // empty.
    const std::vector<Case> cases = {
        {{"fr", "us"}, {Store::googlePlay, Store::appStore}, "android:fr"},
        {{"cn", "us"}, {Store::googlePlay, Store::appStore}, "android:us"},
        {{"cn"}, {Store::googlePlay, Store::appStore}, "ios:cn"},
        {{"cn"}, {Store::googlePlay}, std::nullopt},
        {{}, {Store::appStore}, std::nullopt},
        {{"us"}, {}, std::nullopt},
    };
    for (const Case& test : cases) {
        const std::optional<Market> market = OnboardingModel::suggestionMarket(test.countries, test.stores);
        EXPECT_EQ(market ? std::optional(market->key()) : std::nullopt, test.market)
            << ::testing::PrintToString(test.countries);
    }
}

TEST_F(KeywordsStep, TicksStopAtTenAndTheAutomaticChoiceReplacesThem) {
    std::vector<KeywordCandidate> listed;
    for (const char* text : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
                             "india", "juliett", "kilo"})
        listed.push_back(candidate(text));
    flow.listing = listed;

    struct Step {
        std::string toggled;
        size_t count;
        bool ticked;
    };
    // The steps run on one flow. At ten ticks "kilo" is refused; "Alpha" matches "alpha" and frees
    // a place, leaving 9, and then "kilo" fits.
    const std::vector<Step> steps = {
        {"alpha", 1, true},  {"bravo", 2, true},    {"charlie", 3, true}, {"delta", 4, true},
        {"echo", 5, true},   {"foxtrot", 6, true},  {"golf", 7, true},    {"hotel", 8, true},
        {"india", 9, true},  {"juliett", 10, true}, {"kilo", 10, false},  // the eleventh is refused
        {"Alpha", 9, false},  // toggling a ticked one (any case) removes it
        {"kilo", 10, true},
    };
    for (const Step& step : steps) {
        flow.toggle(candidate(step.toggled));
        const std::vector<std::string>& ticked = flow.ticked();
        EXPECT_EQ(ticked.size(), step.count) << step.toggled;
        // Ticks are kept in key form, so the toggled text is converted before counting. Exactly
        // one hit also rules out a keyword ticked twice.
        EXPECT_EQ(std::count(ticked.begin(), ticked.end(), OnboardingKeywords::key(step.toggled)) == 1,
                  step.ticked)
            << step.toggled;
        EXPECT_EQ(flow.plan().keywords, static_cast<int64_t>(step.count));
    }

    flow.listing = {candidate("daily diary"), candidate("journal")};
    // "Daily Diary" is now an app name, so the candidate of the same text counts as the brand
    // despite the different case.
    flow.appNames = {"Daily Diary"};
    flow.ticked = {};
    flow.chooseForMe();
    EXPECT_EQ(flow.ticked(), (std::vector<std::string>{"journal"}));  // the brand is not chosen
    EXPECT_TRUE(flow.chosenForYou());
    // A tick added by hand leaves chosenForYou set. It comes later than "journal", yet
    // tickedKeywords lists it first, following the listing.
    flow.toggle(candidate("daily diary"));
    EXPECT_TRUE(flow.chosenForYou());
    // Ticked keywords are listed in candidate order, as found.
    EXPECT_EQ(flow.tickedKeywords(), (std::vector<std::string>{"daily diary", "journal"}));
}

TEST_F(KeywordsStep, TheAutomaticChoiceReplacesEveryEarlierTick) {
    flow.appNames = {"Pocket Ledger"};
    flow.listing = {candidate("pocket ledger"), candidate("bills"), candidate("savings"),
                    candidate("sorted")};
    flow.suggested = {KeywordCandidate{"bills reminder", KeywordCandidate::Source::suggested("bills")}};
    // The listing starts fully ticked and the suggestion does not, so each kind of change shows in
    // the result: one tick goes, one returns and one is added.
    flow.ticked = {"pocket ledger", "bills", "savings", "sorted"};
    flow.toggle(candidate("sorted"));  // unticked by hand
    flow.chooseForMe();
    // The app's name ticked by hand goes, the word unticked by hand comes back, and a close suggestion
    // comes in: the choice is the automatic one alone.
    EXPECT_EQ(flow.ticked(), (std::vector<std::string>{"bills", "savings", "sorted", "bills reminder"}));
    EXPECT_TRUE(flow.chosenForYou());

    flow.toggle(candidate("savings"));
    flow.toggle(candidate("pocket ledger"));
    // The ticks differ from those before the first choice, the candidates do not, and the result
    // is the same: the choice follows from the candidates, whatever was ticked.
    flow.chooseForMe();
    EXPECT_EQ(flow.ticked(), (std::vector<std::string>{"bills", "savings", "sorted", "bills reminder"}));
}

TEST_F(KeywordsStep, ALateSuggestionRunIsDropped) {
    ownAppStoreApp("Notes", "");
    flow.stores = {Store::appStore};
    flow.listing = {candidate("notes")};
    rig.search->onSuggestions("notes", std::vector<std::string>{"notes widget"});
    rig.search->onSuggestions("diary", std::vector<std::string>{"diary lock"});
    std::atomic<bool> held{true};
    // Holds the first run alone. The second asks for "diary" and must pass, or waiting for it
    // below would never end.
    rig.search->beforeAnswer([&](const FakeSearchService::Call& call) {
        if (call.operation == Operation::suggestions && call.text == "notes")
            holdWhile(held);
    });

    bool firstEnded = false;
    // The lambda captures nothing and gets its references as parameters: a coroutine keeps its
    // parameters, but not the captures of a lambda that is gone. What they refer to has to outlive
    // the run, so the test must not end before firstEnded is set.
    auto first = [](OnboardingModel& model, bool& ended) -> MainTask<void> {
        co_await model.gatherSuggestions();
        ended = true;
    };
    startOnMain(rig.queue, first(flow, firstEnded));
    ASSERT_TRUE(rig.settleUntil([&] { return flow.suggesting() == Suggesting::asking; }));

    flow.listing = {candidate("diary")};
    ASSERT_TRUE(awaitOnMain(rig.queue, flow.gatherSuggestions()));
    EXPECT_EQ(texts(flow.suggested()), (std::vector<std::string>{"diary lock"}));

    held = false;
    ASSERT_TRUE(rig.settleUntil([&] { return firstEnded; }));
    // The first run still ends normally, but its "notes widget" must not overwrite the newer
    // result, nor change the state.
    EXPECT_EQ(texts(flow.suggested()), (std::vector<std::string>{"diary lock"}));
    EXPECT_EQ(flow.suggesting(), Suggesting::answered);
}

TEST_F(KeywordsStep, CommitTracksTheTickedKeywordsAndReplacesAnEarlierCommit) {
    const TrackedApp app = ownAppStoreApp("Notes Keeper", "Daily diary");
    rig.follow(Store::appStore, "77", "Someone Else", false);
    flow.countries = {"us", "fr"};
    flow.listing = {candidate("notes keeper"), candidate("daily diary")};
    flow.ticked = {"daily diary", "notes keeper"};

    EXPECT_TRUE(rig.run(flow.commitKeywords()));
    EXPECT_FALSE(flow.committing());
    EXPECT_FALSE(flow.appMessage());
    const std::set<std::tuple<std::string, std::string, std::string>> both = {
        {"Notes Keeper", "notes keeper", "us"},
        {"Notes Keeper", "notes keeper", "fr"},
        {"Notes Keeper", "daily diary", "us"},
        {"Notes Keeper", "daily diary", "fr"},
    };
    EXPECT_EQ(trackedRows(rig.db()), both);  // the competitor is not tracked: it is not picked
    EXPECT_EQ(flow.tracked.size(), 4u);

    // Back on the step, one keyword unticked: its trackings go, the other keeps its own.
    flow.ticked = {"notes keeper"};
    // A commit does not just add: of the 2 x 2 = 4 rows, the two of "daily diary" go and the two
    // of "notes keeper" remain.
    EXPECT_TRUE(rig.run(flow.commitKeywords()));
    EXPECT_EQ(trackedRows(rig.db()),
              (std::set<std::tuple<std::string, std::string, std::string>>{
                  {"Notes Keeper", "notes keeper", "us"}, {"Notes Keeper", "notes keeper", "fr"}}));
    EXPECT_EQ(rig.db().trackings(*app.id).size(), 2u);
}

TEST_F(KeywordsStep, CommitRefusesWithNothingTickedOrWhileItRuns) {
    ownAppStoreApp("Notes Keeper", "Daily diary");
    flow.listing = {candidate("notes keeper")};
    // Both refusals are silent: the answer is false, with no row written and no message for the
    // user.
    EXPECT_FALSE(rig.run(flow.commitKeywords()));  // nothing ticked

    flow.ticked = {"notes keeper"};
    flow.committing = true;
    EXPECT_FALSE(rig.run(flow.commitKeywords()));
    EXPECT_TRUE(rig.db().trackings().empty());
    EXPECT_FALSE(flow.appMessage());
}

TEST_F(KeywordsStep, ACheckAnsweredAfterTheCommitStartedIsDropped) {
    ownAppStoreApp("Notes Keeper", "");
    flow.stores = {Store::appStore};
    flow.listing = {candidate("notes keeper")};
    flow.ticked = {"notes keeper"};
    // checkCandidates is called without preparing the step, so its market has to be set by hand.
    flow.suggestionPlace = OnboardingCountries::market("us", Store::appStore);
    std::atomic<bool> held{true};
    std::atomic<bool> asked{false};
    // Holds every search and reports that one has begun. The commit starts only after that, so the
    // check is surely in flight.
    rig.search->beforeAnswer([&](const FakeSearchService::Call&) {
        asked = true;
        holdWhile(held);
    });

    bool checked = false;
    auto checking = [](OnboardingModel& model, bool& ended) -> MainTask<void> {
        co_await model.checkCandidates();
        ended = true;
    };
    startOnMain(rig.queue, checking(flow, checked));
    ASSERT_TRUE(rig.settleUntil([&] { return asked.load(); }));

    // The commit needs no search answer, so it can finish while the check is held. If the hold
    // were lifted first, the answer could arrive in time and be accepted.
    EXPECT_TRUE(rig.run(flow.commitKeywords()));
    held = false;
    ASSERT_TRUE(rig.settleUntil([&] { return checked; }));
    // A failed search would otherwise leave an unavailable entry, so an empty map shows that the
    // late result was dropped altogether.
    EXPECT_TRUE(flow.checks().empty());
}

}  // namespace
