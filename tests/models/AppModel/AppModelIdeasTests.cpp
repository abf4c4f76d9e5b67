// The keyword-idea slots of the model: the seed and country of the shown app, the search and its
// generations, measuring all ideas, the popularity estimates, and the ideas search the start page
// opens, and following an idea as a tracked keyword. The App Store answers come from a scripted transport
// under the live search service.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/AppStoreAnswers.h"
#include "support/Eventually.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

namespace {

// The market the scripted addresses are built for. It must equal the one the model falls back to
// when no country is chosen or tracked, or the scripts would not be hit.
const Market usIdeas = Market::on(Store::appStore, "us", "us");

// Holds a scripted answer on the sending thread until released (or five seconds passed).
std::function<void()> holdUntil(const std::atomic<bool>& release) {
    // Keeps a reference to the flag, not a copy, so the flag must live for as long as the answer
    // may be held.
    return [&release] {
        // Real time, not the fixture's virtual clock, which would not bound a blocked thread.
        const auto bound = std::chrono::steady_clock::now() + 5s;
        while (!release && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(2ms);
    };
}
const std::string usFront = "143441";

// Shows one product with one app of the user's on the ideas page. The tests script the store, set
// a seed, run the model's tasks on the main queue and then read the app's slot.
class IdeasModel : public ::testing::Test {
  protected:
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, clock, "keldra-ideas"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    // The same day as the clock above. Estimates and tracking rows are dated by the clock and
    // compared with this value.
    const Day today = Day{2026, 12, 19};
    // The initialiser calls db(), which goes through the model, so this has to stay below the rig.
    // The stored record has its id, which id() and slot() dereference.
    TrackedApp mine = db().upsert(TrackedApp{std::nullopt, Store::appStore, "42", "Notes", true, {}});

    // A model over the data folder of the environment, whose requests go to the transport of the moment.
    std::shared_ptr<AppModel> modelHere() { return makeAppModel(queue, liveRuntimeOpener(transport, clock)); }
    // A model of its own, in its own data folder, showing the user's app on its ideas page.
    struct Other {
        // The order of the members matters: the variable needs the folder's path, and at the end
        // the model is let go before the variable and the folder.
        TempFolder folder{"keldra-ideas-case"};
        ScopedVariable moved{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
        std::shared_ptr<AppModel> model;
        TrackedApp app;
    };
    std::unique_ptr<Other> other() {
        auto made = std::make_unique<Other>();
        // Opened only now, with the variable already pointing at the new folder; any earlier and
        // it would open the rig's data.
        made->model = modelHere();
        // The app is stored again in the new database. Callers use the returned record's id for
        // the slot, not that of mine.
        made->app = made->model->runtime()->db->upsert(mine);
        made->model->products = {product("Notes", true, {made->app})};
        made->model->lastProductID = "mine|Notes";
        made->model->page = Page::ideas();
        return made;
    }
    QuorvelDatabase& db() { return *model->runtime()->db; }
    int64_t id() const { return *mine.id; }

    void SetUp() override {
        // Set by hand and not by a refresh, so the shown product does not depend on what the model
        // would load. The id in the next line names this product.
        model->products = {product("Notes", true, {mine})};
        model->lastProductID = "mine|Notes";
        model->page = Page::ideas();
        // Lets the work set off by these changes finish before the test starts.
        settle();
    }

    void settle() { settleOnMain(queue); }
    void await(MainTask<void> task) { EXPECT_TRUE(awaitOnMain(queue, std::move(task))); }
    // Starts the task and serves the queue until `ready` holds.
    void startUntil(MainTask<void> task, const std::function<bool()>& ready) {
        startOnMain(queue, std::move(task));
        EXPECT_TRUE(queue.runUntil(ready, waitLimit));
    }

    // A view of the live slot, which changes as the model works; take a copy to compare with
    // later. at() throws while the app has no slot, so a seed or country has to be set first.
    const AppModel::IdeasSlot& slot() const { return model->ideasSlots().untracked().at(*mine.id); }

    // Answers one exact text. A search asks for the seed and for the seed with a space behind it,
    // so both are scripted where both should answer.
    void hints(const std::string& prefix, const std::vector<std::string>& terms) {
        transport->script(hintsAddress(prefix, usIdeas), {replyWith(hintsAnswer(terms))});
    }
    // The ids are in ranking order and the user's app is 42: {"7", "42"} measures as place 2, and
    // {"7"} as not ranked.
    void ranks(const std::string& term, const std::vector<std::string>& ids) {
        transport->script(nativeSearchAddress(term, usIdeas),
                          {replyWith(nativeSearchAnswer(term, ids, usFront))});
    }
    // The seed "no" gives "notes" (ranked second; suggested from its first letter on) and "nova" (ranked
    // nowhere; suggested from two letters on, second, as the lists kept while estimating "notes" show;
    // never suggested when estimated alone).
    void scriptNo() {
        hints("no", {"notes", "nova"});
        hints("no ", {});
        ranks("notes", {"7", "42"});
        ranks("nova", {"7"});
        hints("notes", {"notes"});
        hints("not", {"notes"});
        hints("n", {"notes"});
        // The list for the full word does not hold the word itself, so an estimate that has to ask
        // for "nova" on its own finds it never suggested.
        hints("nova", {"novalis"});
    }
    // The texts the hints were asked for, in order.
    std::vector<std::string> hintsAsked() const {
        std::vector<std::string> prefixes;
        for (const HTTPRequest& request : transport->sent())
            if (request.url.find("MZSearchHints") != std::string::npos)
                prefixes.push_back(request.url.substr(request.url.rfind("term=") + 5));
        return prefixes;
    }
    // Counts by the whole address, so the spelling of the term matters: two spellings of one idea
    // are counted apart.
    int64_t searches(const std::string& term) const {
        int64_t n = 0;
        for (const HTTPRequest& request : transport->sent())
            n += request.url == nativeSearchAddress(term, usIdeas) ? 1 : 0;
        return n;
    }
};

// The value measuringAll had before every edit of the slots, then its last value, repeats dropped.
class ProgressHistory {
  public:
    // Starts watching at once, so it has to be made before the task whose progress is wanted.
    ProgressHistory(const AppModel& model, int64_t appID) : model_(model), appID_(appID) { arm(); }
    std::vector<std::optional<IdeasProgress>> seen() const {
        std::vector<std::optional<IdeasProgress>> all = seen_;
        // The handler notes values from before an edit, so the value after the last edit has to be
        // added here.
        all.push_back(now());
        // Drops neighbouring repeats only. The empty value before a run and the one after it are
        // both kept.
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

  private:
    std::optional<IdeasProgress> now() const {
        // Read without tracking, so that noting a value does not itself count as watching the
        // slots.
        const auto& slots = model_.ideasSlots().untracked();
        auto found = slots.find(appID_);
        return found == slots.end() ? std::nullopt : found->second.measuringAll;
    }
    void arm() {
        // The tracked read names what is watched. The handler notes the value and then arms again
        // for the next edit; without that the history would stop at the first one.
        Observation::track([this] { (void)model_.ideasSlots().get(); },
                           [this] {
                               seen_.push_back(now());
                               arm();
                           });
    }
    const AppModel& model_;
    int64_t appID_;
    std::vector<std::optional<IdeasProgress>> seen_;
};

TEST_F(IdeasModel, TheSeedAndCountryOnlyReachTheShownAppsSlot) {
    EXPECT_TRUE(model->ideasSlots().untracked().empty());
    model->setIdeasCountry("fr");
    AppModel::IdeasSlot expected;
    expected.country = "fr";
    // Comparing the whole map shows that no other app got a slot.
    EXPECT_EQ(model->ideasSlots().untracked(), (std::map<int64_t, AppModel::IdeasSlot>{{id(), expected}}));
    EXPECT_EQ(model->ideasCountry(), "fr");

    // Another store shows no app of the product: nothing is set, and the slot read is empty.
    model->store = Store::googlePlay;
    model->setIdeasSeed("meditation");
    // Unlike slot() in the fixture, the model's own reading gives a default slot when no app is
    // shown.
    EXPECT_EQ(model->ideasSlot(), AppModel::IdeasSlot());
    model->store = Store::appStore;
    EXPECT_EQ(model->ideasSeed(), "");

    model->products = {};
    model->setIdeasSeed("meditation");
    // Without a product the seed had no slot to go to, and the slot from before still holds just
    // its country.
    EXPECT_EQ(slot(), expected);
    EXPECT_TRUE(transport->sent().empty());
}

TEST_F(IdeasModel, TheCountryFallsBackToTheTrackedOnesInTheirOrder) {
    // The expected order is neither the one written here nor the map's alphabetical one (aa, fr,
    // us, zz), so the model must sort the countries itself.
    model->trackedMarkets = {{id(),
                              {{"zz", Market::on(Store::appStore, "zz", "en")},
                               {"fr", Market::on(Store::appStore, "fr", "fr")},
                               {"aa", Market::on(Store::appStore, "aa", "en")},
                               {"us", Market::make(Store::appStore, "us", "en", "143441")}}}};
    EXPECT_EQ(model->ideaCountries(), (std::vector<std::string>{"us", "fr", "aa", "zz"}));
    EXPECT_EQ(model->ideasCountry(), "us");
    EXPECT_EQ(model->ideaMarket(), Market::make(Store::appStore, "us", "en", "143441"));  // the tracked one
    model->setIdeasCountry("de");
    // No tracked market exists for "de", so one is built from the country.
    EXPECT_EQ(model->ideaMarket(), Market::on(Store::appStore, "de", "de"));
    model->trackedMarkets = {};
    model->setIdeasCountry("");
    EXPECT_EQ(model->ideasCountry(), "");
    // The country reads as empty, yet the market still falls back to the United States, so a
    // search has somewhere to go.
    EXPECT_EQ(model->ideaMarket(), usIdeas);
}

TEST_F(IdeasModel, ASearchFindsMeasuresAndEstimatesItsIdeas) {
    scriptNo();
    const Concept concept_ = db().addConcept("notes");
    // Tracked as "Notes", which is why the idea "notes" below comes back marked true: case does
    // not tell them apart.
    db().track(id(), *db().addPhrase(*concept_.id, usIdeas, "Notes").id, today);
    // The slot keeps the seed as typed, blanks included, while foundSeed and the requests use the
    // trimmed "no".
    model->setIdeasSeed("  no ");
    ProgressHistory progress(*model, id());
    await(model->findIdeas());

    const AppModel::IdeasSlot& found = slot();
    EXPECT_EQ(found.state, IdeasState::found);
    EXPECT_EQ(found.country, "us");  // none chosen: the market's
    EXPECT_EQ(found.seed, "  no ");
    EXPECT_EQ(found.foundSeed, "no");
    EXPECT_EQ(found.app, mine);
    EXPECT_EQ(found.market, usIdeas);
    EXPECT_EQ(found.run, 1);
    EXPECT_EQ(found.ideas, (std::vector<WordIdea>{{"notes", true}, {"nova", false}}));
    // The app 42 stands second in the answer for "notes" and is missing from the one for "nova".
    EXPECT_EQ(found.checks,
              (std::map<std::string, Ideas::Checked>{
                  {"notes", Ideas::Checked::of(ObservationStatus::measured(2), std::nullopt)},
                  {"nova", Ideas::Checked::of(ObservationStatus::notRanked(250), std::nullopt)}}));
    EXPECT_TRUE(found.checking.empty());
    EXPECT_FALSE(found.measuringAll);
    // After the score come the shortest beginning that suggests the term, as a length, and its
    // place in that list. "n" already gives "notes" first: 1, 1. "nova" is second under "no" and
    // missing under "n": 2, 2.
    const PopularityEstimate notes{95, 1, 1, "n", today};
    const PopularityEstimate nova{81, 2, 2, "no", today};
    EXPECT_EQ(found.estimates, (std::map<std::string, IdeaEstimate>{{"notes", IdeaEstimate::done(notes)},
                                                                    {"nova", IdeaEstimate::done(nova)}}));
    EXPECT_EQ(AppModel::figure(found.ideas[0], found, Store::appStore), PopularityFigure{notes});
    // The estimate is also written to the database, from where later searches can take it.
    EXPECT_EQ(PopularityStore::popularityEstimate(db(), "notes", Store::appStore, "us"), notes);
    // The lists the first estimate kept serve the second: "nova" asked nothing of its own.
    EXPECT_EQ(hintsAsked(), (std::vector<std::string>{"no", "no%20", "notes", "not", "no", "n"}));
    // One step for each idea measured, with no progress shown before the first and after the last.
    EXPECT_EQ(progress.seen(), (std::vector<std::optional<IdeasProgress>>{
                                   std::nullopt, IdeasProgress{0, 2}, IdeasProgress{1, 2},
                                   IdeasProgress{2, 2}, std::nullopt}));
    EXPECT_EQ(model->ideas(), found.ideas);

    // Measuring all again: every idea has its check.
    const size_t sent = transport->sent().size();
    await(model->checkAllIdeas());
    // Not one request more: ideas that already have a check are passed over.
    EXPECT_EQ(transport->sent().size(), sent);
}

TEST_F(IdeasModel, ABlankSeedOrAStoreThatDoesNotAnswer) {
    model->setIdeasSeed(" \n ");
    await(model->findIdeas());
    EXPECT_EQ(slot().state, IdeasState::idle);
    // A blank seed does not even count as a search, whereas the unanswered one below raises the
    // run to 1.
    EXPECT_EQ(slot().run, 0);
    EXPECT_TRUE(transport->sent().empty());

    model->setIdeasSeed("quiet");  // neither hints request is scripted
    await(model->findIdeas());
    EXPECT_EQ(slot().state, IdeasState::unavailable);
    EXPECT_FALSE(slot().offline);  // the machine is online: the store did not answer
    EXPECT_TRUE(slot().ideas.empty());
    EXPECT_EQ(slot().run, 1);
    EXPECT_EQ(hintsAsked(), (std::vector<std::string>{"quiet", "quiet%20"}));
}

TEST_F(IdeasModel, AnOfflineMachineIsToldApartFromAStoreThatDoesNotAnswer) {
    // The suggestions never answer, as on a network that lost its route: the probe beside them tells.
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // Covers the hints as well as the rest. The connectivity check has a script of its own below,
    // so it still answers.
    transport->script(ScriptedTransport::anyHost, {replyStalled(cancelled)});
    // The probe finds no network once the first suggestion request is under way.
    transport->script(
        std::string(StoreHosts::connectivityCheck),
        {replyAfter(
            [this] { (void)quorvel::testing::eventually([this] { return !hintsAsked().empty(); }, 10); },
            replyFailure(TransportError::Code::notConnectedToInternet))});
    model->setIdeasSeed("quiet");
    await(model->findIdeas());
    EXPECT_EQ(slot().state, IdeasState::unavailable);
    // The state is the same as for a silent store; this flag alone tells the two apart.
    EXPECT_TRUE(slot().offline);
    EXPECT_FALSE(hintsAsked().empty());  // asked beside the probe
    EXPECT_TRUE(*cancelled);             // and given up once it told

    // Back online, the next search forgets it even when the store still does not answer.
    transport->script(ScriptedTransport::anyHost, {replyStatus(404)});
    transport->script(std::string(StoreHosts::connectivityCheck), {replyStatus(200)});
    await(model->findIdeas());
    EXPECT_EQ(slot().state, IdeasState::unavailable);
    EXPECT_FALSE(slot().offline);
}

// Online, the suggestions are asked beside the probe, not after it: a probe that never answers holds
// nothing up, and is given up once the suggestions came.
TEST_F(IdeasModel, ASlowProbeHoldsNoSearchUp) {
    const auto probeCancelled = std::make_shared<std::atomic<bool>>(false);
    transport->script(std::string(StoreHosts::connectivityCheck), {replyStalled(probeCancelled)});
    scriptNo();
    model->setIdeasSeed("no");
    // Waits for the state and not for the whole task. If the search waited for the probe, the
    // state would not come and the limit would run out.
    startUntil(model->findIdeas(), [&] { return slot().state == IdeasState::found; });
    EXPECT_FALSE(slot().offline);
    ASSERT_FALSE(hintsAsked().empty());
    EXPECT_EQ(hintsAsked().front(), "no");
    // The probe may be given up a moment after the ideas show, so the queue is served until it is.
    EXPECT_TRUE(queue.runUntil([&] { return probeCancelled->load(); }, waitLimit));
}

TEST_F(IdeasModel, OneIdeaIsOneEntryWhateverItsCaseOrAccents) {
    hints("cafe", {"caf\u00e9"});
    hints("cafe ", {});
    ranks("caf\u00e9", {"42"});
    // The same word with a capital and a separate accent mark has an address of its own. Its
    // answer puts the app second where the first spelling had it first, so the new result can be
    // told from the old.
    ranks("CAFE\u0301", {"1", "42"});
    model->setIdeasSeed("cafe");
    await(model->findIdeas());
    ASSERT_EQ(slot().checks.size(), 1u);
    // Sent with the spelling given here but filed under the idea's key, so the place goes from 1
    // to 2 and the map keeps one entry.
    await(model->checkIdea(WordIdea{"CAFE\u0301", false}));  // checked again, under the same key
    EXPECT_EQ(slot().checks,
              (std::map<std::string, Ideas::Checked>{
                  {"caf\u00e9", Ideas::Checked::of(ObservationStatus::measured(2), std::nullopt)}}));
    // An idea not in the list is not checked.
    await(model->checkIdea(WordIdea{"tea", false}));
    EXPECT_EQ(searches("tea"), 0);
}

TEST_F(IdeasModel, AnOlderSearchAnsweringLateChangesNothing) {
    std::atomic<bool> release{false};
    const auto hold = holdUntil(release);
    // The first answer is held on the sending thread, so the older search hangs while the newer
    // one runs from start to end.
    transport->script(hintsAddress("old", usIdeas), {replyAfter(hold, replyWith(hintsAnswer({"old news"})))});
    hints("new", {"new york"});
    hints("new ", {});
    ranks("new york", {"42"});
    model->setIdeasSeed("old");
    // Returns once the request is out. Waiting for the task itself would block on the held answer.
    startUntil(model->findIdeas(), [&] { return !transport->sent().empty(); });
    EXPECT_EQ(slot().state, IdeasState::searching);

    model->setIdeasSeed("new");
    await(model->findIdeas());
    EXPECT_EQ(slot().run, 2);
    EXPECT_EQ(slot().state, IdeasState::found);
    release = true;
    // Once released, the older search goes on to its next request. Waiting for that makes sure
    // that its late answer really arrived before the slot is checked.
    EXPECT_TRUE(queue.runUntil([&] { return hintsAsked().size() >= 5; },
                               quorvel::testing::waitLimit));  // "old " is asked too
    settle();
    EXPECT_EQ(slot().foundSeed, "new");
    EXPECT_EQ(slot().ideas, (std::vector<WordIdea>{{"new york", false}}));
    // The outdated search stops before measuring, so its idea costs no ranking request.
    EXPECT_EQ(searches("old news"), 0);
}

TEST_F(IdeasModel, ANewSearchStopsAMeasureAllAfterTheIdeaUnderWay) {
    std::atomic<bool> release{false};
    const auto hold = holdUntil(release);
    hints("ab", {"abc", "abd", "abe"});
    hints("ab ", {});
    // Holding the first idea's answer keeps the measuring at 0 of 3, with "abd" and "abe" still
    // ahead.
    transport->script(nativeSearchAddress("abc", usIdeas),
                      {replyAfter(hold, replyWith(nativeSearchAnswer("abc", {"42"}, usFront)))});
    hints("xy", {"xyz"});
    hints("xy ", {});
    ranks("xyz", {"42"});
    model->setIdeasSeed("ab");
    startUntil(model->findIdeas(), [&] { return searches("abc") == 1; });
    EXPECT_EQ(slot().measuringAll, (IdeasProgress{0, 3}));
    EXPECT_EQ(slot().checking, std::set<std::string>{"abc"});

    model->setIdeasSeed("xy");
    // The run number rises when the search starts, so the slot is looked at while "abc" is still
    // held.
    startUntil(model->findIdeas(), [&] { return slot().run == 2; });
    EXPECT_FALSE(slot().measuringAll);  // the search start took it away
    EXPECT_TRUE(slot().checking.empty());
    release = true;
    EXPECT_TRUE(queue.runUntil(
        [&] {
            // All three are needed: the state alone is reached before the measuring ends, and a
            // single check shows that "xyz" has been measured.
            return slot().state == IdeasState::found && !slot().measuringAll && slot().checks.size() == 1;
        },
        5s));
    settle();
    EXPECT_EQ(searches("abd"), 0);
    EXPECT_EQ(searches("abe"), 0);
    // The answer for "abc" arrived after the new search had begun and is not written into its
    // checks.
    EXPECT_EQ(slot().checks, (std::map<std::string, Ideas::Checked>{
                                 {"xyz", Ideas::Checked::of(ObservationStatus::measured(1), std::nullopt)}}));
    EXPECT_FALSE(slot().measuringAll);
}

TEST_F(IdeasModel, AStopEndsTheMeasureAllAndCutsItsStoreRequestShort) {
    hints("ab", {"abc", "abd", "abe"});
    hints("ab ", {});
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    // Wraps a stalled answer to learn when its wait is broken off. The flags are shared pointers
    // because the answer may outlive this scope, and the exception is thrown on so that the
    // request still fails.
    transport->script(nativeSearchAddress("abc", usIdeas), {replyAfter([cancelled, ended] {
                          try {
                              replyStalled(cancelled).before();
                          } catch (...) {
                              *ended = true;
                              throw;
                          }
                      })});
    model->setIdeasSeed("ab");
    startUntil(model->findIdeas(), [&] { return searches("abc") == 1; });
    EXPECT_EQ(slot().measuringAll, (IdeasProgress{0, 3}));

    model->stopIdeas();
    // Checked without serving the queue first: the stop clears the slot at once and does not wait
    // for the request to end.
    EXPECT_FALSE(slot().measuringAll);
    EXPECT_TRUE(slot().checking.empty());
    // Wait until the sending thread has left the stall; before that, the checks below would prove
    // little.
    EXPECT_TRUE(queue.runUntil([&] { return ended->load(); }, quorvel::testing::waitLimit));
    settle();
    EXPECT_TRUE(*cancelled);  // the store request was given up, not waited for
    EXPECT_EQ(searches("abd"), 0);
    EXPECT_TRUE(slot().checks.empty());
    // A stop ends the measuring only. The ideas found stay, and so does the state.
    EXPECT_EQ(slot().ideas.size(), 3u);
    EXPECT_EQ(slot().state, IdeasState::found);

    // The ideas can be measured again afterwards.
    ranks("abd", {"42"});
    // The second idea, "abd", which the stopped run had not reached.
    await(model->checkIdea(slot().ideas[1]));
    EXPECT_EQ(slot().checks.at("abd"), Ideas::Checked::of(ObservationStatus::measured(1), std::nullopt));
}

TEST_F(IdeasModel, AStopWithNothingUnderWayChangesNothing) {
    scriptNo();
    model->setIdeasSeed("no");
    await(model->findIdeas());
    // A copy, since slot() is a live view and would compare equal to itself.
    const AppModel::IdeasSlot before = slot();
    model->stopIdeas();
    EXPECT_EQ(slot(), before);
}

TEST_F(IdeasModel, StoredFiguresDecideWhatIsEstimated) {
    // "notes" has Apple's figure; "nova" an estimate of its own.
    const struct {
        const char* what;
        std::optional<Day> novaMade;  // the day of nova's stored estimate
        bool novaRedone;
    } cases[] = {
        {"none stored", std::nullopt, true},
        {"six days old", today.adding(-6), false},
        {"seven days old", today.adding(-7), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced before other() opens its model, which takes the transport of the moment.
        // hintsAsked() then counts this case's requests alone.
        transport = std::make_shared<ScriptedTransport>();
        scriptNo();
        const std::unique_ptr<Other> made = other();
        const std::shared_ptr<AppModel>& shown = made->model;
        const TrackedApp& app = made->app;
        const QuorvelDatabase& base = *shown->runtime()->db;
        // Stored beside a fresh estimate for the same word, so the figure of 40 below shows which
        // of the two wins.
        PopularityStore::savePopularity(base, {{"notes", "us", "2026-W50", 40}}, clock->now());
        PopularityStore::savePopularityEstimate(base, PopularityEstimate{60, 2, 1, "no", today}, "notes",
                                                Store::appStore, "us", clock->now());
        // In the case without a stored day the fallback only fills the field; the record is not
        // saved then.
        const PopularityEstimate stale{47, 5, 1, "novas", c.novaMade.value_or(today)};
        if (c.novaMade)
            PopularityStore::savePopularityEstimate(base, stale, "nova", Store::appStore, "us", clock->now());
        shown->setIdeasSeed("no");
        await(shown->findIdeas());

        const AppModel::IdeasSlot& found = shown->ideasSlots().untracked().at(*app.id);
        EXPECT_EQ(found.popularity, (std::map<std::string, int64_t>{{"notes", 40}}));
        EXPECT_EQ(AppModel::figure(found.ideas[0], found, Store::appStore), PopularityFigure{int64_t{40}});
        const std::vector<std::string> asked = hintsAsked();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "notes"), 0);  // Apple's figure: no estimate
        // The age limit lies between the cases: six days old is kept, seven days old is made
        // again.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "nova"), c.novaRedone ? 1 : 0);
        // Nothing was estimated for "notes" here, so no kept list holds "nova". It is asked for on
        // its own, the answer is just "novalis", and the estimate has neither length nor place.
        const PopularityEstimate never{5, std::nullopt, std::nullopt, std::nullopt, today};
        EXPECT_EQ(found.estimates.at("nova"), IdeaEstimate::done(c.novaRedone ? never : stale));
    }
}

TEST_F(IdeasModel, AnUnansweredEstimateKeepsAnOlderOne) {
    const struct {
        const char* what;
        bool stale;  // a stale estimate of "nova" is stored
    } cases[] = {{"a stale estimate stays", true}, {"none known: unanswered", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport = std::make_shared<ScriptedTransport>();
        hints("no", {"nova"});
        hints("no ", {});
        ranks("nova", {"42"});  // "nova" hints are not answered
        const std::unique_ptr<Other> made = other();
        const std::shared_ptr<AppModel>& shown = made->model;
        const TrackedApp& app = made->app;
        // Thirty days old and so due to be made again; only the missing answer keeps it in use.
        const PopularityEstimate old{47, 5, 1, "novas", today.adding(-30)};
        if (c.stale)
            PopularityStore::savePopularityEstimate(*shown->runtime()->db, old, "nova", Store::appStore, "us",
                                                    clock->now());
        shown->setIdeasSeed("no");
        await(shown->findIdeas());
        const AppModel::IdeasSlot& found = shown->ideasSlots().untracked().at(*app.id);
        // With nothing older to show, the slot says that the store did not answer, and figure()
        // then gives no number.
        EXPECT_EQ(found.estimates.at("nova"), c.stale ? IdeaEstimate::done(old) : IdeaEstimate::unanswered());
        EXPECT_EQ(AppModel::figure(found.ideas[0], found, Store::appStore),
                  c.stale ? std::optional(PopularityFigure{old}) : std::nullopt);
    }
}

TEST_F(IdeasModel, AFailedCheckGetsNoEstimate) {
    hints("no", {"nova"});
    hints("no ", {});
    // A refused ranking request makes the check unavailable. The hints asked further down are then
    // just the search's two, so no estimate was even tried.
    transport->script(nativeSearchAddress("nova", usIdeas), {replyStatus(503)});
    model->setIdeasSeed("no");
    await(model->findIdeas());
    EXPECT_EQ(slot().checks,
              (std::map<std::string, Ideas::Checked>{{"nova", Ideas::Checked::unavailable()}}));
    EXPECT_FALSE(slot().estimates.contains("nova"));
    EXPECT_EQ(hintsAsked(), (std::vector<std::string>{"no", "no%20"}));
}

TEST(IdeasFigure, ApplesFigureCountsOnTheAppStoreAndIPadOnly) {
    // Written with a capital while the slot's keys are lower case: the figure is looked up by the
    // folded key.
    const WordIdea idea{"Notes", false};
    const PopularityEstimate estimate{69, 3, 2, "Not", Day{2026, 12, 1}};
    AppModel::IdeasSlot both;
    both.popularity = {{"notes", 40}};
    both.estimates = {{"notes", IdeaEstimate::done(estimate)}};
    // An estimate still under way gives no figure where Apple's does not count, and does not hide
    // Apple's where it does.
    AppModel::IdeasSlot estimating;
    estimating.popularity = {{"notes", 40}};
    estimating.estimates = {{"notes", IdeaEstimate::estimating()}};
    const struct {
        const AppModel::IdeasSlot* slot;
        Store store;
        std::optional<PopularityFigure> figure;
    } cases[] = {
        {&both, Store::appStore, PopularityFigure{int64_t{40}}},
        {&both, Store::iPad, PopularityFigure{int64_t{40}}},
        {&both, Store::mac, PopularityFigure{estimate}},
        {&both, Store::googlePlay, PopularityFigure{estimate}},
        {&estimating, Store::googlePlay, std::nullopt},
        {&estimating, Store::appStore, PopularityFigure{int64_t{40}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppModel::figure(idea, *c.slot, c.store), c.figure) << storedValue(c.store);
}

TEST_F(IdeasModel, FollowingAnIdeaTracksItUnderTheSeedsMeaning) {
    scriptNo();
    // The app already tracks the seed itself under a meaning of its own: followed ideas join it.
    db().track(id(), *db().addPhrase(*db().addConcept("Note apps").id, usIdeas, "No").id, today.adding(-3));
    model->setIdeasSeed("no");
    await(model->findIdeas());
    // Tracking the seed "no" marks neither idea, as they are other words.
    ASSERT_EQ(slot().ideas, (std::vector<WordIdea>{{"notes", false}, {"nova", false}}));

    await(model->followIdea(WordIdea{"nova", false}));
    EXPECT_EQ(slot().ideas, (std::vector<WordIdea>{{"notes", false}, {"nova", true}}));
    EXPECT_TRUE(slot().tracking.empty());
    EXPECT_EQ(model->notice.untracked(), Strings::Notice::tracked("nova", "US"));
    EXPECT_FALSE(model->failure.untracked());
    std::optional<TrackingRow> row;
    // The app now has two rows, the seed's and the new one, so the right one is picked by its
    // text.
    for (const TrackingRow& one : db().trackings(id()))
        if (one.phrase.text == "nova")
            row = one;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->concept_.label, "Note apps");
    EXPECT_EQ(row->phrase.market, usIdeas);
    // The day of following, not the seed's start three days earlier, although both share a
    // meaning.
    EXPECT_EQ(row->since, today);
}

TEST_F(IdeasModel, AFollowMarksItsIdeaWhicheverSearchTheSlotHoldsByThen) {
    scriptNo();
    model->setIdeasSeed("no");
    await(model->findIdeas());
    std::atomic<bool> release{false};
    const auto hold = holdUntil(release);
    // Held so that the second search stays in its searching state while the follow finishes.
    transport->script(hintsAddress("nov", usIdeas), {replyAfter(hold, replyWith(hintsAnswer({"nova"})))});
    hints("nov ", {});

    // Started but not awaited, so that the new search can begin while the follow is under way.
    startOnMain(queue, model->followIdea(WordIdea{"nova", false}));
    model->setIdeasSeed("nov");
    startOnMain(queue, model->findIdeas());
    // The notice is the sign that the follow has ended.
    EXPECT_TRUE(queue.runUntil([&] { return model->notice.untracked().has_value(); }, waitLimit));
    EXPECT_EQ(slot().run, 2);
    EXPECT_EQ(slot().state, IdeasState::searching);
    // The ideas of the first search stay in the slot until the second has its own, so the mark
    // still finds "nova" although the run has moved on to 2.
    EXPECT_EQ(slot().ideas, (std::vector<WordIdea>{{"notes", false}, {"nova", true}}));
    EXPECT_TRUE(slot().tracking.empty());
    EXPECT_EQ(model->notice.untracked(), Strings::Notice::tracked("nova", "US"));

    release = true;
    EXPECT_TRUE(
        queue.runUntil([&] { return slot().state == IdeasState::found && !slot().measuringAll; }, waitLimit));
    EXPECT_EQ(slot().foundSeed, "nov");
}

TEST_F(IdeasModel, AFailedFollowLeavesTheIdeaUntrackedAndSaysWhy) {
    scriptNo();
    model->setIdeasSeed("no");
    await(model->findIdeas());
    db().deleteApp(id());  // removed meanwhile: its tracking row cannot be written

    await(model->followIdea(WordIdea{"nova", false}));
    // The idea is not left marked, and the key that shows a follow under way is gone, so it can be
    // tried again.
    EXPECT_EQ(slot().ideas, (std::vector<WordIdea>{{"notes", false}, {"nova", false}}));
    EXPECT_TRUE(slot().tracking.empty());
    EXPECT_FALSE(model->notice.untracked());
    // The fixed opening of the message, made with an empty reason. The test does not depend on the
    // wording of the database's error.
    const std::string prefix = Strings::Notice::trackFailed("");
    ASSERT_TRUE(model->failure.untracked());
    EXPECT_EQ(model->failure.untracked()->substr(0, prefix.size()), prefix);
}

TEST_F(IdeasModel, AFollowNeedsASearchAndIsMadeOnceAtATime) {
    model->setIdeasSeed("no");
    const AppModel::IdeasSlot unsearched = slot();
    await(model->followIdea(WordIdea{"nova", false}));  // the slot has no app or market yet
    EXPECT_EQ(slot(), unsearched);

    scriptNo();
    await(model->findIdeas());
    // Puts the key in by hand, as if a follow of "nova" were under way.
    model->editIdeas(id(), [](AppModel::IdeasSlot& into) { into.tracking.insert("nova"); });
    const AppModel::IdeasSlot following = slot();
    await(model->followIdea(WordIdea{"NOVA", false}));  // the same key
    // The whole slot is compared: the second follow neither marks the idea nor takes away the key
    // of the first.
    EXPECT_EQ(slot(), following);
    EXPECT_TRUE(db().trackings().empty());
    EXPECT_FALSE(model->notice.untracked());
    EXPECT_FALSE(model->failure.untracked());
}

TEST_F(IdeasModel, TheStartPageOpensAnIdeasSearch) {
    scriptNo();
    // The text to open holds the page and the seed with a bar between them, and bars at either end
    // do no harm: "|idees|no|" reads like "idees|no". Both "1" and "true" are used to ask for the
    // check.
    const struct {
        const char* what;
        std::optional<std::string> open, country, check;
        std::string seed, slotCountry;
        IdeasState state;
    } cases[] = {
        {"a search in the given country", "idees|no", "us", "1", "no", "us", IdeasState::found},
        {"no country given: the search's", "|idees|no|", std::nullopt, "true", "no", "us", IdeasState::found},
        {"a blank seed: no search, no country", "idees| ", std::nullopt, std::nullopt, " ", "",
         IdeasState::idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable open("QUORVEL_OPEN", c.open);
        ScopedVariable country("QUORVEL_IDEAS_COUNTRY", c.country);
        ScopedVariable check("QUORVEL_IDEAS_CHECK", c.check);
        // Cleared so that a store set outside the test cannot change which app is shown.
        ScopedVariable store("QUORVEL_STORE", std::nullopt);
        // One model serves all the cases, so the earlier seed, country and ideas are dropped;
        // otherwise the third case would find the country "us".
        model->ideasSlots() = {};
        model->page = std::nullopt;
        await(model->openStartPage());
        EXPECT_EQ(model->page.untracked(), Page::ideas());
        EXPECT_EQ(slot().seed, c.seed);
        EXPECT_EQ(slot().country, c.slotCountry);
        EXPECT_EQ(slot().state, c.state);
        if (c.state == IdeasState::found) {
            // Both ideas are measured by the time the start page's task ends, with no further
            // waiting.
            EXPECT_EQ(slot().checks.size(), 2u);
            EXPECT_FALSE(slot().measuringAll);
        }
    }
}

}  // namespace
