// The app step's block: the search field and its country, one column per store in the state of the
// search, the rows with the user's marked app, and the JSON the page draws.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+AppStep.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/Eventually.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::textcases::in;

namespace {

using Searching = OnboardingModel::Searching;
using Column = OnboardingPresenter::AppStep::Column;

// A model of its own, with no application model behind it: the block only reads its state.
std::shared_ptr<OnboardingModel> flowIn(const std::string& region) {
    // The region becomes the country searched at first: "fr" here gives a block whose country is
    // France.
    return std::make_shared<OnboardingModel>(std::weak_ptr<AppModel>{}, region);
}

// Works on its own copy of the app, so one found() value can be dressed differently for each case.
FoundApp withFace(FoundApp app, std::optional<std::string> subtitle, AppFace face) {
    app.subtitle = std::move(subtitle);
    app.face = std::move(face);
    return app;
}

// Row IDs carry the store before the store's own ID, as in "ios:1" or "android:com.notes", so
// equal IDs in two stores stay apart.
std::vector<std::string> rowIDs(const Column& column) {
    std::vector<std::string> ids;
    for (const OnboardingPresenter::AppStep::Row& row : column.rows)
        ids.push_back(row.id);
    return ids;
}

// The optional fields each state carries, whatever else the column holds.
void expectStateFields(const Column& column, const std::string& what) {
    // Each check goes both ways: the field has to be there in its own state and absent in the
    // others. A field left over from another state fails just as a missing one does.
    EXPECT_EQ(column.answering.has_value(), column.state == "searching") << what;
    EXPECT_EQ(column.problemTitle.has_value(), column.state == "noAnswer") << what;
    EXPECT_EQ(column.problemDetail.has_value(), column.state == "noAnswer") << what;
    // These three states show no app, not even the user's marked one. The "rows" state is left out
    // because it may hold rows or be empty, for instance when a store answered with nothing.
    if (column.state == "searching" || column.state == "noAnswer" || column.state == "ghosts") {
        EXPECT_TRUE(column.rows.empty()) << what;
    }
    // The notes on an empty result and on a changed search term only make sense beside a store's
    // answer, so they belong to the "rows" state alone.
    if (column.state != "rows") {
        EXPECT_FALSE(column.nothing) << what;
        EXPECT_FALSE(column.corrected) << what;
    }
}

TEST(OnboardingAppStepView, EachColumnFollowsTheSearchAndItsStoreAnswer) {
    const FoundApp notes = found(Store::appStore, "1", "Notes");
    const FoundApp jot = found(Store::appStore, "2", "Jot");
    const FoundApp playNotes = found(Store::googlePlay, "com.notes", "Notes");
    const std::map<Store, StoreAnswer> bothFound = {{Store::appStore, StoreAnswer::found({notes, jot})},
                                                    {Store::googlePlay, StoreAnswer::found({playNotes})}};
    struct Case {
        const char* what;
        Searching searching;
        bool adding;
        std::map<Store, StoreAnswer> answers;
        std::map<Store, FoundApp> mine;
        // The expected state of each column. It follows the search first, then the store's answer,
        // then the mark: a search under way wins over answers already held, and a marked app turns
        // a column that would show "ghosts" into "rows".
        std::string appStore, play;  // the states
        std::vector<std::string> appStoreRows, playRows;
        // busy holds during a search and also while a link is being added with no search running.
        // notListed depends on the search having been answered, even if no store gave an answer.
        bool busy, notListed;
    } cases[] = {
        {"before any search", Searching::idle, false, {}, {}, "ghosts", "ghosts", {}, {}, false, false},
        {"the user's app marked before any search",
         Searching::idle,
         false,
         {},
         {{Store::appStore, notes}},
         "rows",
         "ghosts",
         {"ios:1"},
         {},
         false,
         false},
        {"a search under way hides every row",
         Searching::searching,
         false,
         bothFound,
         {{Store::appStore, notes}},
         "searching",
         "searching",
         {},
         {},
         true,
         false},
        {"a link being added", Searching::idle, true, {}, {}, "ghosts", "ghosts", {}, {}, true, false},
        {"both stores answered",
         Searching::answered,
         false,
         bothFound,
         {},
         "rows",
         "rows",
         {"ios:1", "ios:2"},
         {"android:com.notes"},
         false,
         true},
        {"no store answered at all",
         Searching::answered,
         false,
         {},
         {{Store::googlePlay, playNotes}},
         "ghosts",
         "rows",
         {},
         {"android:com.notes"},
         false,
         true},
        {"a store without an answer hides the user's app too",
         Searching::answered,
         false,
         {{Store::appStore, StoreAnswer::noAnswer()}, {Store::googlePlay, StoreAnswer::found({})}},
         {{Store::appStore, notes}},
         "noAnswer",
         "rows",
         {},
         {},
         false,
         true},
    };
    // The language applies to the work done inside the lambda. A failing ASSERT in there returns
    // from the lambda, not from the test, and so ends the loop over the remaining cases.
    in(UILanguage::en, [&] {
        for (const Case& test : cases) {
            const std::shared_ptr<OnboardingModel> flow = flowIn("fr");
            flow->searching = test.searching;
            flow->adding = test.adding;
            flow->answers = test.answers;
            flow->mine = test.mine;
            const OnboardingPresenter::AppStep block = OnboardingPresenter::appStep(*flow);
            ASSERT_EQ(block.columns.size(), 2u) << test.what;
            const Column& appStore = block.columns[0];
            const Column& play = block.columns[1];
            EXPECT_EQ(appStore.store, "ios") << test.what;
            EXPECT_EQ(play.store, "android") << test.what;
            EXPECT_EQ(appStore.state, test.appStore) << test.what;
            EXPECT_EQ(play.state, test.play) << test.what;
            EXPECT_EQ(rowIDs(appStore), test.appStoreRows) << test.what;
            EXPECT_EQ(rowIDs(play), test.playRows) << test.what;
            expectStateFields(appStore, test.what);
            expectStateFields(play, test.what);
            EXPECT_EQ(block.busy, test.busy) << test.what;
            EXPECT_EQ(block.notListed.has_value(), test.notListed) << test.what;
            // A column built on its own has to equal the one inside the block, so the two ways of
            // building it cannot drift apart.
            EXPECT_EQ(OnboardingPresenter::column(Store::googlePlay, *flow), play) << test.what;
        }
    });
}

TEST(OnboardingAppStepView, NothingFoundAndNoAnswerAfterARealSearch) {
    OnboardingRig rig("fr");
    // Each store has its own market for a country. Scripting the search for this market alone is
    // what gives the App Store an empty answer while Google Play gets none.
    const std::optional<Market> appStoreFrance = OnboardingCountries::market("fr", Store::appStore);
    ASSERT_TRUE(appStoreFrance);
    // The App Store lists nothing by that name; Google Play is not scripted, so its search fails.
    rig.search->onSearch("Zzyzx", *appStoreFrance, {namedPage({})});
    // Marked on the store that will fail. The expected JSON below has no rows for Google Play,
    // which shows that a missing answer hides even the user's own app.
    rig.flow().mine = std::map<Store, FoundApp>{{Store::googlePlay, found(Store::googlePlay, "com.z", "Z")}};
    rig.flow().query = "Zzyzx";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));

    const JSON json = in(UILanguage::en, [&] { return JSON(OnboardingPresenter::appStep(rig.flow())); });
    // A store that answered with nothing is still in the "rows" state: its list is empty and the
    // "nothing" text explains why. That keeps it apart from a store that gave no answer, which
    // carries a problem title and detail instead.
    EXPECT_EQ(json["columns"][0], JSON::parse(R"({"store":"ios","title":"App Store",
        "detail":"in the store’s own order","state":"rows","rows":[],
        "nothing":"No app under this name on the App Store (France)."})"));
    EXPECT_EQ(json["columns"][1], JSON::parse(R"({"store":"android","title":"Google Play",
        "detail":"in the store’s own order","state":"noAnswer","problemTitle":"No answer from Google Play",
        "problemDetail":"Try again in a moment.","rows":[]})"));
    EXPECT_EQ(json["busy"], false);
    EXPECT_EQ(json["notListed"], "Not in the list? Paste its App Store or Google Play link in the field.");

    // The texts are written when the presenter runs, not when the search ends, so the same model
    // gives French without a new search.
    const JSON french = in(UILanguage::fr, [&] { return JSON(OnboardingPresenter::appStep(rig.flow())); });
    EXPECT_EQ(french["columns"][0]["nothing"], "Aucune app sous ce nom sur l'App Store (France).");
    EXPECT_EQ(french["columns"][1]["problemTitle"], "Pas de réponse de Google Play");
}

TEST(OnboardingAppStepView, ASearchMadeOfflineSaysSoInsteadOfAskingToTryInAMoment) {
    OnboardingRig rig("fr");
    const std::optional<Market> appStoreFrance = OnboardingCountries::market("fr", Store::appStore);
    const std::optional<Market> playFrance = OnboardingCountries::market("fr", Store::googlePlay);
    ASSERT_TRUE(appStoreFrance && playFrance);
    // Two kinds of failure in one search. Both columns end in the state "noAnswer", and the reason
    // kept with each answer decides the wording: offline for the App Store, a passing failure for
    // Google Play.
    rig.search->onSearch("Notes", *appStoreFrance, {SearchResult::offline()});
    rig.search->onSearch("Notes", *playFrance, {SearchResult::failed(FailureReason::transient)});
    rig.flow().query = "Notes";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));

    const OnboardingPresenter::AppStep block =
        in(UILanguage::en, [&] { return OnboardingPresenter::appStep(rig.flow()); });
    EXPECT_EQ(block.columns[0].state, "noAnswer");
    EXPECT_EQ(block.columns[0].problemTitle, "No connection");
    EXPECT_EQ(block.columns[0].problemDetail, "Try again once the PC is back online.");
    // A store that failed while the computer was online still asks for a moment.
    EXPECT_EQ(block.columns[1].problemTitle, "No answer from Google Play");
    EXPECT_EQ(block.columns[1].problemDetail, "Try again in a moment.");
    const OnboardingPresenter::AppStep french =
        in(UILanguage::fr, [&] { return OnboardingPresenter::appStep(rig.flow()); });
    EXPECT_EQ(french.columns[0].problemTitle, "Pas de connexion");
    EXPECT_EQ(french.columns[0].problemDetail, "Réessaie une fois le PC reconnecté.");
}

// Holds each store's search until its task is cancelled (or ten seconds passed), counting those given up.
void holdSearches(OnboardingRig& rig, const std::shared_ptr<std::atomic<int>>& givenUp) {
    // The hook runs inside the search's own task, so it sees that task being cancelled. A search
    // is counted only when the cancellation came within the ten seconds, not when the time ran
    // out. The counter is atomic because searches of several stores may raise it at once, and
    // shared so that the hook can keep it alive.
    rig.search->beforeAnswer([givenUp](const FakeSearchService::Call&) {
        if (quorvel::testing::eventually([] { return Task::isCancelled(); }, 10))
            ++*givenUp;
    });
}

// The probe's answer of an offline machine, once `asked` holds: the work beside it is under way.
ScriptedReply noNetworkOnce(std::function<bool()> asked) {
    // The wait's result is ignored on purpose: if the condition never holds, the probe still fails
    // after ten seconds and the test ends with a failed check instead of hanging.
    return replyAfter([asked = std::move(asked)] { (void)quorvel::testing::eventually(asked, 10); },
                      replyFailure(TransportError::Code::notConnectedToInternet));
}

void expectNoConnection(OnboardingRig& rig) {
    // Reads the block from the model as it stands, so callers have to wait for the search or the
    // message first. A failing ASSERT leaves this helper, not the test that called it.
    const OnboardingPresenter::AppStep block =
        in(UILanguage::en, [&] { return OnboardingPresenter::appStep(rig.flow()); });
    ASSERT_EQ(block.columns.size(), 2u);
    for (const auto& column : block.columns) {
        EXPECT_EQ(column.state, "noAnswer");  // no waiting rows
        EXPECT_EQ(column.problemTitle, "No connection");
        EXPECT_EQ(column.problemDetail, "Try again once the PC is back online.");
    }
}

// Offline, the connectivity probe asked beside the stores' searches tells it while they still wait,
// and they are given up.
TEST(OnboardingAppStepView, OfflineTheSearchSaysSoAtOnceWithoutWaitingForTheStores) {
    OnboardingRig rig("fr");
    const auto givenUp = std::make_shared<std::atomic<int>>(0);
    holdSearches(rig, givenUp);
    // The probe reports the missing network only once a store search has been counted. If it
    // answered earlier, the searches might never start, and the test would not show that searches
    // already waiting are given up.
    rig.transport->script(
        std::string(StoreHosts::connectivityCheck),
        {noNetworkOnce([&rig] { return rig.search->count(FakeSearchService::Operation::search) > 0; })});
    rig.flow().query = "Notes";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));
    // At least one, not exactly two: the probe may answer as soon as the first search is counted,
    // when the other store's search may not have begun.
    EXPECT_GT(*givenUp, 0);
    expectNoConnection(rig);
}

// Online, the stores are asked beside the probe, not after it: a probe that never answers holds
// nothing up.
TEST(OnboardingAppStepView, ASlowProbeHoldsNoSearchUp) {
    OnboardingRig rig("fr");
    const auto probeGivenUp = std::make_shared<std::atomic<bool>>(false);
    // This reply never comes. The flag is raised when the request is given up, which the last
    // check of the test waits for.
    rig.transport->script(std::string(StoreHosts::connectivityCheck), {replyStalled(probeGivenUp)});
    rig.search->onSearch("Notes", {namedPage({{"1", "Notes"}})});
    rig.flow().query = "Notes";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));
    // Stops the test on an empty list, because front() on an empty vector is undefined.
    ASSERT_EQ(rig.flow().results(Store::appStore).size(), 1u);
    EXPECT_EQ(rig.flow().results(Store::appStore).front().storeID, "1");
    // Once the stores have answered, the probe is no longer needed and has to be cancelled. It is
    // awaited separately because the answers do not wait for the probe to end.
    EXPECT_TRUE(rig.settleUntil([&] { return probeGivenUp->load(); }));
}

// A pasted store link offline: the probe beside the lookup says so at once, in the message and in both
// columns, which stop waiting.
TEST(OnboardingAppStepView, APastedLinkOfflineSaysSoAtOnce) {
    OnboardingRig rig("fr");
    const auto lookupGivenUp = std::make_shared<std::atomic<bool>>(false);
    // The lookup stalls, so the probe is the one that can end the wait. Its condition looks for a
    // request to the lookup host among those sent, which makes the offline answer arrive while the
    // lookup is really under way.
    rig.transport->script(lookupHost, {replyStalled(lookupGivenUp)});
    rig.transport->script(std::string(StoreHosts::connectivityCheck), {noNetworkOnce([&rig] {
                              for (const HTTPRequest& request : rig.transport->sent())
                                  if (request.host() == lookupHost)
                                      return true;
                              return false;
                          })});
    rig.flow().query = "https://apps.apple.com/us/app/notes/id123456789";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().appMessage.untracked().has_value(); }));
    // Read without waiting: by the time the message is shown, the lookup must already have been
    // given up.
    EXPECT_TRUE(*lookupGivenUp);
    EXPECT_FALSE(rig.flow().adding.untracked());
    EXPECT_EQ(in(UILanguage::en, [&] { return *rig.flow().appMessage.untracked(); }),
              in(UILanguage::en, [] { return Strings::Notice::addFailed(Strings::Errors::noConnection()); }));
    // The name was never looked up, so no store was searched by it. The columns must still report
    // the missing connection instead of staying in their waiting state.
    expectNoConnection(rig);
}

TEST(OnboardingAppStepView, ASearchCountryWithoutAnAppStoreCountsAsAnswered) {
    OnboardingRig rig("fr");
    const FoundApp marked = found(Store::appStore, "1", "Notes");
    rig.flow().mine = std::map<Store, FoundApp>{{Store::appStore, marked}};
    rig.flow().searchCountry = "xx";  // no storefront has this code
    rig.flow().query = "Notes";
    rig.flow().search();
    // With no market for the country there is no store to ask, yet the search has to finish. If it
    // did not reach answered, the page would stay busy for good.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));
    EXPECT_TRUE(rig.search->calls().empty());

    const OnboardingPresenter::AppStep block = OnboardingPresenter::appStep(rig.flow());
    // No answer was stored for either store, which is not the same as a store failing to answer.
    // The App Store's column shows the marked app as its only row, and Google Play's, without a
    // mark, goes back to "ghosts" instead of reporting a problem.
    EXPECT_EQ(block.columns[0].state, "rows");
    EXPECT_EQ(rowIDs(block.columns[0]), (std::vector<std::string>{"ios:1"}));
    EXPECT_TRUE(block.columns[0].rows[0].mine);
    EXPECT_FALSE(block.columns[0].nothing);
    EXPECT_EQ(block.columns[1].state, "ghosts");
    EXPECT_TRUE(block.notListed);
    EXPECT_FALSE(block.busy);
}

TEST(OnboardingAppStepView, TheTermTheStoreSearchedInsteadStandsWithTheRows) {
    const std::shared_ptr<OnboardingModel> flow = flowIn("us");
    flow->searching = Searching::answered;
    // The second argument is the term the store searched in place of the typed one. The App
    // Store's answer holds a row and Google Play's is empty, to show that the note on the changed
    // term does not depend on rows.
    flow->answers = std::map<Store, StoreAnswer>{
        {Store::appStore, StoreAnswer::found({found(Store::appStore, "1", "Notes")}, "notes")},
        {Store::googlePlay, StoreAnswer::found({}, "notes")},
        {Store::iPad, StoreAnswer::found({found(Store::iPad, "9", "Pad")})}};
    const OnboardingPresenter::AppStep block =
        in(UILanguage::en, [&] { return OnboardingPresenter::appStep(*flow); });
    // No column for the iPad or the Mac stores.
    ASSERT_EQ(block.columns.size(), 2u);
    EXPECT_EQ(block.columns[0].state, "rows");
    EXPECT_EQ(rowIDs(block.columns[0]), (std::vector<std::string>{"ios:1"}));
    EXPECT_EQ(block.columns[0].corrected,
              "The App Store searched “notes” instead: paste your app’s link if it isn’t listed.");
    EXPECT_FALSE(block.columns[0].nothing);
    EXPECT_EQ(block.columns[1].corrected,
              "Google Play searched “notes” instead: paste your app’s link if it isn’t listed.");
    // An empty answer to a changed term carries both texts: nothing was found, and the store
    // searched something else. The App Store's column, which has a row, carries only the second.
    EXPECT_EQ(block.columns[1].nothing, "No app under this name on Google Play (United States).");
}

TEST(OnboardingAppStepView, TheSecondLineIsTheSubtitleElseTheRatingElseTheStoreID) {
    // The cases run in order of preference. The first has a rating as well as a subtitle, and the
    // subtitle wins. 1234 reviews are shortened to 1.2 k with a narrow no-break space, U+202F, and
    // a rating keeps one decimal, so 4.0 does not become 4. A rating of 0 counts as no rating and
    // falls through to the store ID.
    struct Case {
        const char* what;
        std::optional<std::string> subtitle;
        AppFace face;
        std::string second;
    } cases[] = {
        {"a subtitle", "Quick notes", AppFace{std::nullopt, 4.6, 1234}, "Quick notes"},
        {"a rating and its count", std::nullopt, AppFace{std::nullopt, 4.6, 1234},
         "★ 4.6 · 1.2\u202Fk reviews"},
        {"a rating alone", std::nullopt, AppFace{std::nullopt, 4.0, std::nullopt}, "★ 4.0"},
        {"neither", std::nullopt, AppFace{"https://icons.example/1.png", std::nullopt, std::nullopt},
         "1234567"},
        {"a rating of 0", std::nullopt, AppFace{std::nullopt, 0.0, 0}, "1234567"},
    };
    in(UILanguage::en, [&] {
        for (const Case& test : cases) {
            const std::shared_ptr<OnboardingModel> flow = flowIn("us");
            flow->searching = Searching::answered;
            flow->answers = std::map<Store, StoreAnswer>{
                {Store::appStore, StoreAnswer::found({withFace(found(Store::appStore, "1234567", "Notes"),
                                                               test.subtitle, test.face)})}};
            const Column column = OnboardingPresenter::column(Store::appStore, *flow);
            ASSERT_EQ(column.rows.size(), 1u) << test.what;
            EXPECT_EQ(column.rows[0].second, test.second) << test.what;
        }
    });
}

TEST(OnboardingAppStepView, TheUsersAppLeadsWhenTheStoreDidNotListIt) {
    // Four listed apps, none of them the app with ID 99. Marking that one puts it in front without
    // pushing a listed app out, so five rows are expected. four[2] has ID 3 and keeps its place at
    // index 2.
    std::vector<FoundApp> four;
    for (const char* id : {"1", "2", "3", "4"})
        four.push_back(found(Store::appStore, id, std::string("App ") + id));
    const FoundApp own = found(Store::appStore, "99", "Mine");
    struct Case {
        const char* what;
        FoundApp mine;
        std::vector<std::string> rows;
        size_t mineAt;
    } cases[] = {
        {"not listed: first, a fifth row", own, {"ios:99", "ios:1", "ios:2", "ios:3", "ios:4"}, 0},
        {"listed: at its own place", four[2], {"ios:1", "ios:2", "ios:3", "ios:4"}, 2},
    };
    for (const Case& test : cases) {
        const std::shared_ptr<OnboardingModel> flow = flowIn("us");
        flow->searching = Searching::answered;
        flow->answers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found(four)}};
        flow->mine = std::map<Store, FoundApp>{{Store::appStore, test.mine}};
        const Column column = OnboardingPresenter::column(Store::appStore, *flow);
        EXPECT_EQ(rowIDs(column), test.rows) << test.what;
        // Checks each row and not just the marked one, so a second row wrongly shown as the user's
        // own fails too.
        for (size_t i = 0; i < column.rows.size(); ++i)
            EXPECT_EQ(column.rows[i].mine, i == test.mineAt) << test.what << " row " << i;
    }
}

TEST(OnboardingAppStepView, TheWholeBlockInEnglish) {
    const std::shared_ptr<OnboardingModel> flow = flowIn("fr");
    flow->query = "Notes";
    flow->searching = Searching::answered;
    flow->answers = std::map<Store, StoreAnswer>{
        {Store::appStore,
         StoreAnswer::found({withFace(found(Store::appStore, "7", "Notes"), "Quick notes", {})})},
        {Store::googlePlay, StoreAnswer::found({})}};
    // The mark has no subtitle although the listed app has one. The row below still reads "Quick
    // notes" and is marked as the user's: the two are matched by their ID, and the row is drawn
    // from the store's listing.
    flow->mine = std::map<Store, FoundApp>{{Store::appStore, found(Store::appStore, "7", "Notes")}};
    JSON json = in(UILanguage::en, [&] { return JSON(OnboardingPresenter::appStep(*flow)); });

    // Compares the keys as a list, so a key that is added, dropped or moved fails here even if no
    // check below reads it.
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"heading", "query", "placeholder", "country", "countryLabel",
                                        "countryHelp", "chooser", "search", "busy", "columns", "notListed",
                                        "myApp", "myAppHelp", "glyphs"}));
    EXPECT_EQ(json["heading"], JSON::parse(R"({"eyebrow":"Step 2 of 6","title":"Your App",
        "lead":"Search the App Store and Google Play by its name, or paste its store link. Then pick yours.",
        "leadWidth":720})"));
    EXPECT_EQ(json["query"], "Notes");
    EXPECT_EQ(json["placeholder"], "Your app’s name, or its App Store or Google Play link");
    EXPECT_EQ(json["country"], "fr");
    EXPECT_EQ(json["countryLabel"], "🇫🇷  France");
    EXPECT_EQ(json["countryHelp"], "Country");
    EXPECT_EQ(json["search"], "Search");
    EXPECT_EQ(json["myApp"], "My App");
    EXPECT_EQ(json["myAppHelp"], "Yours: its ranks are measured on your keywords.");
    EXPECT_EQ(
        json["glyphs"],
        JSON::parse(
            R"({"magnifyingGlass":58124,"caretUpDown":57664,"wifiX":58612,"corrected":57484,"check":57730})"));
    // The chooser offers every storefront country, sorted and searchable.
    EXPECT_EQ(json["chooser"]["countries"].size(), OnboardingCountries::all().size());
    EXPECT_EQ(json["chooser"]["finds"], true);
    EXPECT_EQ(json["columns"][0]["rows"], JSON::parse(R"([{"id":"ios:7","store":"ios","storeID":"7",
        "name":"Notes","second":"Quick notes","mine":true}])"));
    EXPECT_EQ(keysOf(json["columns"][0]["rows"][0]),
              (std::vector<std::string>{"id", "store", "storeID", "name", "second", "mine"}));

    // Absent fields are left out, never null.
    flow->searching = Searching::idle;
    // Going back to idle keeps the answers and the mark but takes away the hint about apps not
    // listed. The whole text is then searched for "null", which also covers nested objects such as
    // the columns and their rows.
    json = in(UILanguage::en, [&] { return JSON(OnboardingPresenter::appStep(*flow)); });
    EXPECT_FALSE(json.contains("notListed"));
    EXPECT_EQ(writeJSON(json).find("null"), std::string::npos);

    const OnboardingPresenter::AppStep french =
        in(UILanguage::fr, [&] { return OnboardingPresenter::appStep(*flow); });
    EXPECT_EQ(french.heading.eyebrow, "Étape 2 sur 6");
    EXPECT_EQ(french.heading.title, "Ton app");
    EXPECT_EQ(french.countryHelp, "Pays");
    EXPECT_EQ(french.myApp, "Mon app");
}

TEST(OnboardingAppStepView, ColumnKeysInFieldOrderForEachState) {
    struct Case {
        Searching searching;
        // Empty means the store has no entry in the answers at all, unlike noAnswer(), which is an
        // entry saying that the store failed.
        std::optional<StoreAnswer> answer;
        std::string state;
        std::vector<std::string> keys;
    } cases[] = {
        {Searching::searching,
         std::nullopt,
         "searching",
         {"store", "title", "detail", "state", "answering", "rows"}},
        {Searching::idle, std::nullopt, "ghosts", {"store", "title", "detail", "state", "rows"}},
        {Searching::answered,
         StoreAnswer::noAnswer(),
         "noAnswer",
         {"store", "title", "detail", "state", "problemTitle", "problemDetail", "rows"}},
        {Searching::answered,
         StoreAnswer::found({}, "note"),
         "rows",
         {"store", "title", "detail", "state", "rows", "nothing", "corrected"}},
    };
    for (const Case& test : cases) {
        const std::shared_ptr<OnboardingModel> flow = flowIn("us");
        flow->searching = test.searching;
        // Left unset, the model keeps its empty answers, as it has before a first search.
        if (test.answer)
            flow->answers = std::map<Store, StoreAnswer>{{Store::appStore, *test.answer}};
        const JSON json = OnboardingPresenter::column(Store::appStore, *flow);
        EXPECT_EQ(json["state"], test.state);
        // The rows key stays in all four states, even with an empty list, so the page can read it
        // without checking for it. The problem fields and answering stand before it, nothing and
        // corrected after it.
        EXPECT_EQ(keysOf(json), test.keys) << test.state;
    }
}

}  // namespace
