// The local-words sheet's phases over a real database: loading with its scope and stored records,
// the store checks against scripted autocomplete answers, asking a scripted AI with its failures,
// quota and warm-up note, and the row actions (use, use all, keep, own word).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "support/AppModelRig.h"
#include "support/FakeSearchService.h"
#include "support/MainAwait.h"
#include "support/ScriptedAI.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Model = LocalWordsModel;
using State = Model::Row::State;
using Kind = Model::Row::State::Kind;

// An AI answer naming each pair by its number.
AIReply answers(const JSON& list, std::optional<AIQuota> quota = std::nullopt) {
    // The list is wrapped and dumped to text, as the sheet parses the reply itself. No quota is
    // set unless a test passes one.
    return AIReply{JSON{{"answers", list}}.dump(), {}, quota, false};
}
// The id must be that of a pair from toAsk. With keep false and an empty reason, the answer is a
// plain proposal of words.
JSON words(int64_t id, std::vector<std::string> list) {
    return {{"id", id}, {"keep", false}, {"reason", ""}, {"words", list}};
}

// The scripted AI behind a client that, as the live one does, runs `onSend` (it remembers the quota
// the service reports) on the thread that asks.
class SendingAI final : public ProposalAI {
  public:
    // Both arguments are held from the moment the client is built, so assigning the fixture's ai
    // or onSend later does not reach this client.
    SendingAI(std::shared_ptr<ScriptedAI> ai, std::function<void()> onSend)
        : ai_(std::move(ai)), onSend_(std::move(onSend)) {}
    std::string source() const override { return ai_->source(); }
    AIReply send(const AIRequest& request) override {
        // Calling an empty std::function throws, and most tests set no onSend. It runs before the
        // scripted step, so it also happens when that step is an error.
        if (onSend_)
            onSend_();
        return ai_->send(request);
    }

  private:
    std::shared_ptr<ScriptedAI> ai_;
    std::function<void()> onSend_;
};

// The user's app tracking "calorie tracker" in the United States, copied into Germany (App Store
// and Google Play) and France; a competitor tracking it in Spain only.
class LocalWordsSheet : public ::testing::Test {
  protected:
    AppModelRig rig;
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::shared_ptr<ScriptedAI> ai = std::make_shared<ScriptedAI>(std::vector<ScriptedAI::Step>{});
    std::function<void()> onAgent;  // runs when the sheet builds its AI client
    std::function<void()> onSend;   // runs when the client asks
    // Counts clients built, not requests sent, which lets a test show that an ask with nothing to
    // do stops before building one.
    int agents = 0;
    // The sheet's clock is fixed to this day, so a check made during a test can be told from a
    // stored one by its date.
    const Day today{2026, 12, 20};
    TrackedApp mine, minePlay, rival;
    Phrase de, dePlay, fr, es;

    void SetUp() override {
        mine = rig.follow(Store::appStore, "101", "Zorbix", true);
        minePlay = rig.follow(Store::googlePlay, "com.zorbix", "Zorbix", true);
        rival = rig.follow(Store::appStore, "202", "Rival", false);
        const Concept idea = rig.db().addConcept("calorie tracker");
        // Every market gets the same English text. The copies outside the United States are the
        // phrases the sheet offers to replace.
        auto add = [&](const Market& market) {
            return rig.db().addPhrase(*idea.id, market, "calorie tracker");
        };
        const Phrase us = add(Market::appStore("us", "en"));
        const Phrase usPlay = add(Market::googlePlay("us", "en"));
        de = add(Market::appStore("de", "de"));
        dePlay = add(Market::googlePlay("de", "de"));
        fr = add(Market::appStore("fr", "fr"));
        es = add(Market::appStore("es", "es"));
        rig.db().track(*mine.id, {*us.id, *de.id, *fr.id}, Day{2026, 12, 1});
        // Google Play has no French phrase, so the German row covers two stores and the French row
        // one. The tests on checks and refusals depend on that difference.
        rig.db().track(*minePlay.id, {*usPlay.id, *dePlay.id}, Day{2026, 12, 1});
        // Spain is tracked by the rival alone, so a Spanish row would mean that a competitor's
        // trackings were taken for the user's.
        rig.db().track(*rival.id, {*us.id, *es.id}, Day{2026, 12, 1});
    }
    // Tasks still queued finish here, before the members they may use are destroyed.
    void TearDown() override { rig.settle(); }

    // The client callback captures the fixture and reads ai, onAgent and onSend when it is called.
    // A test may therefore set them after loading the sheet, as long as it does so before the ask.
    Model::Services services(std::shared_ptr<const SearchService> with) {
        return {rig.handle().runtime()->db, [day = today] { return day; }, std::move(with),
                [this](std::function<void(double)> onWait) -> std::shared_ptr<ProposalAI> {
                    // Counted before onAgent, which may throw, so a failed build is counted too.
                    ++agents;
                    if (onAgent)
                        onAgent();
                    // Each successful build reports a wait, so the later checks that waitNote is
                    // empty do not pass just because no wait was ever reported.
                    onWait(2);
                    return std::make_shared<SendingAI>(ai, onSend);
                }};
    }
    std::shared_ptr<Model> sheet(std::optional<std::set<int64_t>> scope = std::nullopt,
                                 bool withSearch = true) {
        return std::make_shared<Model>(services(withSearch ? search : nullptr), std::nullopt,
                                       std::move(scope), "Zorbix");
    }
    // Loading also runs the store checks that stored words still lack, so a test has to script the
    // search answers before calling this.
    std::shared_ptr<Model> loaded(std::optional<std::set<int64_t>> scope = std::nullopt,
                                  bool withSearch = true) {
        std::shared_ptr<Model> made = sheet(std::move(scope), withSearch);
        run(Model::load(made));
        return made;
    }
    // The ASSERT leaves only this helper: after a task that did not finish, the calling test goes
    // on with its next line.
    void run(MainTask<void> task) { ASSERT_TRUE(awaitOnMain(rig.queue, std::move(task))); }

    // The id holds the country but no store, so de and dePlay name the same row.
    std::string rowOf(const Phrase& phrase) const {
        return "calorie tracker|calorie tracker|" + phrase.market.country;
    }
    // The reference points into the model's own rows. It holds only while the model lives and its
    // rows are not replaced, so fetch the row again after an action.
    const Model::Row& row(const std::shared_ptr<Model>& model, const Phrase& phrase) {
        for (const Model::Row& one : model->rows.untracked())
            if (one.id == rowOf(phrase))
                return one;
        throw std::logic_error("no row " + rowOf(phrase));
    }
    // A record belongs to one phrase and so to one store; a word known in both German stores needs
    // two calls. The ask is dated one day before today, and asked = false leaves the date out.
    void record(const Phrase& phrase, std::vector<LocalCandidate> candidates, bool asked = true) {
        LocalWordRecord made;
        made.phraseID = *phrase.id;
        made.askedOn = asked ? std::optional(Day{2026, 12, 19}) : std::nullopt;
        made.words = std::move(candidates);
        LocalWordStore::saveLocalWordRecords(rig.db(), {made});
    }
    // The phrase texts the app tracks in the market's country and store.
    std::vector<std::string> tracked(const TrackedApp& app, const Phrase& in) {
        // Market keys are compared rather than countries, so that the App Store and Google Play
        // phrases for Germany stay apart.
        std::vector<std::string> texts;
        for (const TrackingRow& one : rig.db().trackings(*app.id))
            if (one.phrase.market.key() == in.market.key())
                texts.push_back(one.phrase.text);
        return texts;
    }
};

TEST_F(LocalWordsSheet, WithoutServicesNothingStarts) {
    // With no services there is no database to read, so load, checkPending and ask must each
    // return at once and leave the sheet in its first phase.
    auto model = std::make_shared<Model>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    run(Model::load(model));
    run(Model::checkPending(model));
    run(Model::ask(model));
    EXPECT_EQ(model->phase.untracked(), Model::Phase::loading());
    EXPECT_TRUE(model->rows.untracked().empty());
}

TEST_F(LocalWordsSheet, LoadingKeepsTheNeedsOfTheOwnAppsInScope) {
    // An absent scope and an empty one are opposites: nullopt sets no limit and gives two rows and
    // two apps, while an empty set gives none. The App Store app alone still gives both rows,
    // because it tracks the German and the French phrase.
    const struct {
        const char* name;
        std::optional<std::set<int64_t>> scope;
        std::vector<std::string> rows;
        size_t apps;
    } cases[] = {
        {"no scope: every need and own app",
         std::nullopt,
         {"calorie tracker|calorie tracker|de", "calorie tracker|calorie tracker|fr"},
         2},
        {"an empty scope: none", std::set<int64_t>{}, {}, 0},
        {"a competitor in scope tracks no need of the user's", std::set<int64_t>{*rival.id}, {}, 0},
        {"the App Store app alone",
         std::set<int64_t>{*mine.id},
         {"calorie tracker|calorie tracker|de", "calorie tracker|calorie tracker|fr"},
         1},
    };
    for (const auto& each : cases) {
        const std::shared_ptr<Model> model = loaded(each.scope);
        EXPECT_EQ(model->phase.untracked(), Model::Phase::ready()) << each.name;
        std::vector<std::string> ids;
        for (const Model::Row& one : model->rows.untracked())
            ids.push_back(one.id);
        std::sort(ids.begin(), ids.end());  // in the needs' country order
        EXPECT_EQ(ids, each.rows) << each.name;
        EXPECT_EQ(model->apps.size(), each.apps) << each.name;
    }
    // The German row holds both stores' phrases.
    EXPECT_EQ(row(loaded(), de).phraseIDs(), (std::vector<int64_t>{*de.id, *dePlay.id}));
}

TEST_F(LocalWordsSheet, StoredRecordsMergeIntoTheRowsAndTheirChecksAreReused) {
    // The check from January 2025 is nearly two years older than today and must still be reused as
    // it is, since the age of a check does not lead to a new one here.
    record(de, {LocalCandidate{"Kalorienzähler", LocalCandidate::Source::agent,
                               StoreCheck{true, Day{2025, 1, 2}}},
                LocalCandidate{"Kalorien Rechner", LocalCandidate::Source::you, std::nullopt}});
    // This spelling has no umlaut and a small k, yet it is the same word as the App Store's. The
    // merged candidate keeps the first spelling, "Kalorienzähler", and takes one check from each
    // record.
    record(dePlay, {LocalCandidate{"kalorienzahler", LocalCandidate::Source::agent,
                                   StoreCheck{false, Day{2026, 12, 19}}},
                    LocalCandidate{"Kalorien Rechner", LocalCandidate::Source::you, std::nullopt}});
    // The date makes the difference: a record with a date and no words gives the state nothing,
    // one with neither leaves the row not asked.
    record(fr, {});  // asked, nothing usable
    // The user's word has no stored check. The first list offers it only as the start of a longer
    // suggestion, the second, for its first word, offers it exactly.
    search->onSuggestions("kalorien rechner", std::vector<std::string>{"kalorien rechner app"});
    search->onSuggestions("kalorien", std::vector<std::string>{"kalorien rechner"});
    const std::shared_ptr<Model> model = loaded();

    const Model::Row& german = row(model, de);
    EXPECT_EQ(german.state, State::proposed());
    ASSERT_EQ(german.candidates.size(), 2u);  // accents and case: one word, with both stores' checks
    EXPECT_EQ(german.candidates[0].text, "Kalorienzähler");
    EXPECT_EQ(german.candidates[0].checks,
              (std::map<Store, StoreCheck>{{Store::appStore, StoreCheck{true, Day{2025, 1, 2}}},
                                           {Store::googlePlay, StoreCheck{false, Day{2026, 12, 19}}}}));
    // The user's word was checked in both stores today (the old checks were not asked again).
    EXPECT_EQ(german.candidates[1].source, LocalCandidate::Source::you);
    EXPECT_EQ(german.candidates[1].checks,
              (std::map<Store, StoreCheck>{{Store::appStore, StoreCheck{true, today}},
                                           {Store::googlePlay, StoreCheck{true, today}}}));
    EXPECT_EQ(row(model, fr).state, State::nothing());
    EXPECT_EQ(model->checking.untracked(), std::nullopt);
    EXPECT_TRUE(model->checkingWords.untracked().empty());
    for (const auto& call : search->calls())
        EXPECT_NE(call.text, "kalorienzähler") << "a stored check was asked again";

    // The checks were stored: a second sheet asks nothing more.
    const size_t calls = search->calls().size();
    const std::shared_ptr<Model> again = loaded();
    EXPECT_EQ(search->calls().size(), calls);
    // The comparison includes the checks, so the second sheet must have read today's two results
    // back from the database.
    EXPECT_EQ(row(again, de).candidates, german.candidates);
}

TEST_F(LocalWordsSheet, WithoutASearchACheckFindsNoListAndTheWordStaysUnchecked) {
    record(de, {LocalCandidate{"kalorienzähler", LocalCandidate::Source::agent, std::nullopt}});
    const std::shared_ptr<Model> model = loaded(std::nullopt, false);
    // No list is not the same as a list without the word: the checks stay empty, where a failed
    // match would store a check with suggested false.
    EXPECT_TRUE(row(model, de).candidates[0].checks.empty());
    // The progress fields must be cleared on this path too, or the sheet would go on showing a
    // check that has ended.
    EXPECT_EQ(model->checking.untracked(), std::nullopt);
    EXPECT_TRUE(model->checkingWords.untracked().empty());
    EXPECT_TRUE(search->calls().empty());
}

TEST_F(LocalWordsSheet, ApplyingRecordsSettlesEachRowByItsStrongestRecord) {
    const std::shared_ptr<Model> model = loaded();
    // The records are keyed by phrase, and two of them meet in the German row: one proposes a
    // word, the other says to keep the tracked one.
    std::map<int64_t, LocalWordRecord> records;
    records[*de.id] =
        LocalWordRecord{*de.id, Day{2026, 12, 19}, false, "", {LocalCandidate{"kalorienzähler"}}};
    records[*dePlay.id] =
        LocalWordRecord{*dePlay.id, Day{2026, 12, 19}, true, "People type it in English.", {}};
    records[*fr.id] = LocalWordRecord{*fr.id, std::nullopt, false, "", {}};  // no ask, no words: unchanged
    model->apply(records);
    // Keep wins over the proposal and brings its reason along, while the proposed word stays among
    // the candidates.
    EXPECT_EQ(row(model, de).state, State::kept("People type it in English."));
    EXPECT_EQ(row(model, de).candidates.size(), 1u);
    EXPECT_EQ(row(model, fr).state, State::notAsked());
    // A settled row is left as it is.
    records[*de.id].keep = false;
    records[*dePlay.id].keep = false;
    model->apply(records);
    EXPECT_EQ(row(model, de).state, State::kept("People type it in English."));
}

TEST_F(LocalWordsSheet, AskingProposesWordsChecksThemAndRemembersTheQuota) {
    // The fake answers by text, so this one list makes the word suggested in both German stores.
    // Neither French list contains "compteur de calories", which is what makes that word refused.
    search->onSuggestions("kalorienzähler", std::vector<std::string>{"kalorienzähler", "kalorienzähler app"});
    search->onSuggestions("compteur de calories", std::vector<std::string>{"compteur de pas"});
    search->onSuggestions("compteur", std::vector<std::string>{"compteur"});
    const std::shared_ptr<Model> model = loaded();
    const std::vector<LocalWordPair> pairs = model->toAsk();
    // Pairs are made per row, not per phrase: three phrases in Germany and France give two pairs.
    ASSERT_EQ(pairs.size(), 2u);
    JSON list = JSON::array();
    // The ids are taken from toAsk and not assumed, because the answers are matched to the rows by
    // them.
    for (const LocalWordPair& pair : pairs)
        list.push_back(words(pair.id, {pair.country == "de" ? "kalorienzähler" : "compteur de calories"}));
    ai = std::make_shared<ScriptedAI>(std::vector<ScriptedAI::Step>{answers(list)});
    // The client remembers the quota the service reports.
    onSend = [this] { AIQuotaStore::remember(rig.db(), AIQuota{41}); };
    EXPECT_EQ(model->quota.untracked(), std::nullopt);
    run(Model::ask(model));

    EXPECT_EQ(model->phase.untracked(), Model::Phase::ready());
    // The scripted reply carries no quota, so 41 can only have come from the store, read again
    // after the request.
    EXPECT_EQ(model->quota.untracked(), AIQuota{41});
    EXPECT_EQ(model->waitNote.untracked(), std::nullopt);
    EXPECT_FALSE(model->askingNow);
    const Model::Row& german = row(model, de);
    EXPECT_EQ(german.state, State::proposed());
    ASSERT_EQ(german.candidates.size(), 1u);
    EXPECT_TRUE(german.candidates[0].checks.at(Store::appStore).suggested);
    EXPECT_TRUE(german.candidates[0].checks.at(Store::googlePlay).suggested);
    // Refused is judged against the row's own stores, here the App Store alone.
    EXPECT_TRUE(row(model, fr).candidates[0].refused(row(model, fr).stores()));
    // Rows are counted, not checks: the German word is suggested in two stores and still counts
    // once.
    EXPECT_EQ(model->suggestedCount(), 1);

    // Nothing is left to ask: a second ask builds no client.
    EXPECT_TRUE(model->toAsk().empty());
    run(Model::ask(model));
    // The one client is from the first ask.
    EXPECT_EQ(agents, 1);
}

TEST_F(LocalWordsSheet, AskingFailures) {
    // After a broken connection the request may have been counted, so the message says so and the
    // remembered quota is dropped. Offline, nothing was sent: the message stands alone and the 9
    // stays.
    const struct {
        const char* name;
        std::exception_ptr error;
        std::string message;
        std::optional<AIQuota> quota;
    } cases[] = {
        {"may have counted", std::make_exception_ptr(AIError::network("reset")),
         AIError::network("reset").message() + " " + Strings::AIService::mayHaveCounted(), std::nullopt},
        {"has not counted", std::make_exception_ptr(AIError::offline()), AIError::offline().message(),
         AIQuota{9}},
    };
    for (const auto& each : cases) {
        // Stored anew for each case, because the first case ends with the quota unknown.
        AIQuotaStore::remember(rig.db(), AIQuota{9});
        ai = std::make_shared<ScriptedAI>(std::vector<ScriptedAI::Step>{each.error});
        const std::shared_ptr<Model> model = loaded();
        ASSERT_EQ(model->quota.untracked(), AIQuota{9}) << each.name;
        run(Model::ask(model));
        EXPECT_EQ(model->phase.untracked(), Model::Phase::failed(each.message)) << each.name;
        EXPECT_EQ(model->quota.untracked(), each.quota) << each.name;
        // A failed ask must leave the rows unasked, so that their pairs are offered again. The
        // second case relies on this, as it loads a new sheet from the same database.
        EXPECT_EQ(row(model, de).state, State::notAsked()) << each.name;
        EXPECT_FALSE(model->askingNow) << each.name;
        EXPECT_EQ(model->waitNote.untracked(), std::nullopt) << each.name;
    }

    // The client cannot be built: failed without asking, and another ask may start.
    onAgent = [] { throw AIError::refused(std::string("no key")); };
    // The error now comes from building the client, before anything could be sent, so the expected
    // message has no note about counting.
    const std::shared_ptr<Model> model = loaded();
    run(Model::ask(model));
    EXPECT_EQ(model->phase.untracked(),
              Model::Phase::failed(AIError::refused(std::string("no key")).message()));
    // If this stayed set, every later ask on the sheet would return without doing anything.
    EXPECT_FALSE(model->askingNow);
}

// A client that reports a warm-up wait, then answers once the test lets it.
class WarmingAI final : public ProposalAI {
  public:
    // A shared future can be waited on through a const or copied handle and more than once, so the
    // test keeps only the promise.
    explicit WarmingAI(std::shared_future<void> go) : go_(std::move(go)) {}
    std::string source() const override { return "warming"; }
    AIReply send(const AIRequest&) override {
        // This blocks the thread it runs on. The test can go on only because the sheet calls send
        // away from the main queue.
        go_.wait();
        // A valid reply that names no pair, which is not a failure.
        return AIReply{R"({"answers":[]})", {}, std::nullopt, false};
    }

  private:
    std::shared_future<void> go_;
};

TEST_F(LocalWordsSheet, TheWarmUpNoteShowsWhileTheServiceWaitsAndGoesWithTheRequest) {
    // Should an assertion end the test early, the promise's destructor also makes the future
    // ready, so send does not wait forever.
    std::promise<void> go;
    auto warming = std::make_shared<WarmingAI>(go.get_future().share());
    Model::Services with = services(search);
    // Only the client callback is replaced. The wait is reported while the client is being built,
    // before send starts to block.
    with.agent = [warming](std::function<void(double)> onWait) -> std::shared_ptr<ProposalAI> {
        onWait(3);
        return warming;
    };
    auto asking = std::make_shared<Model>(with, std::nullopt, std::nullopt, std::nullopt);
    run(Model::load(asking));
    bool ended = false;
    // The lambda captures nothing on purpose: captures would die with the temporary lambda at the
    // end of this statement, while parameters are kept in the coroutine's frame. The flag is
    // passed by reference and must outlive the task, which the wait for it below ensures.
    startOnMain(rig.queue, [](std::shared_ptr<Model> m, bool& done) -> MainTask<void> {
        co_await Model::ask(m);
        done = true;
    }(asking, ended));
    ASSERT_TRUE(rig.queue.runUntil([&] { return asking->waitNote.untracked().has_value(); }, waitLimit));
    EXPECT_EQ(asking->waitNote.untracked(), Strings::AIService::warmingUp());
    EXPECT_EQ(asking->phase.untracked(), Model::Phase::asking());
    // An ask during the ask does nothing.
    run(Model::ask(asking));
    // The second ask came back before this line, so it did not wait for the blocked request. From
    // here on send may return.
    go.set_value();
    ASSERT_TRUE(rig.queue.runUntil([&] { return ended; }, waitLimit));
    EXPECT_EQ(asking->waitNote.untracked(), std::nullopt);
    // The answer left every pair out: they stay to be asked.
    EXPECT_EQ(asking->phase.untracked(), Model::Phase::ready());
    // Both rows are still open, as an answer that leaves out a pair does not mark its row as
    // asked.
    EXPECT_EQ(asking->toAsk().size(), 2u);
}

TEST_F(LocalWordsSheet, UsingAWordSwapsTheTrackingOnceAndCountsIt) {
    // These App Store checks are already stored. The second candidate is the tracked phrase itself
    // with other capitals.
    record(de, {LocalCandidate{"kalorienzähler", LocalCandidate::Source::agent, StoreCheck{true, today}},
                LocalCandidate{"Calorie Tracker", LocalCandidate::Source::agent, StoreCheck{true, today}}});
    record(dePlay,
           {LocalCandidate{"kalorienzähler", LocalCandidate::Source::agent, StoreCheck{true, today}}});
    const std::shared_ptr<Model> model = loaded();
    const std::string id = rowOf(de);

    // The tracked word itself: nothing written, nothing shown.
    model->select("calorie tracker", id);
    run(Model::use(model, id));
    EXPECT_EQ(row(model, de).state, State::proposed());
    EXPECT_EQ(model->problem.untracked(), std::nullopt);
    // Use has to end before the count, so choosing the word already tracked does not lead to a
    // notice when the sheet is closed.
    EXPECT_EQ(model->usedCount.untracked(), 0);

    // Two uses at once write once.
    model->select("kalorienzahler", id);
    // The selection was made without the umlaut and still finds the candidate; what gets tracked
    // is the candidate's own spelling, "kalorienzähler". Both uses start with no wait between
    // them, so the sheet itself must turn the second away, or the count would be 2.
    startOnMain(rig.queue, Model::use(model, id));
    startOnMain(rig.queue, Model::use(model, id));
    rig.settle();
    EXPECT_EQ(row(model, de).state, State::used("kalorienzähler", today));
    EXPECT_EQ(model->usedCount.untracked(), 1);
    EXPECT_TRUE(model->working.untracked().empty());
    // The list is compared whole, so the old phrase must be gone as well as the new one added. One
    // use changes both apps, because the row covers both stores.
    EXPECT_EQ(tracked(mine, de), std::vector<std::string>{"kalorienzähler"});
    EXPECT_EQ(tracked(minePlay, dePlay), std::vector<std::string>{"kalorienzähler"});

    // A settled row refuses every action.
    run(Model::keep(model, id));
    // A draft that would be accepted on an open row, so only the settled state can stop it.
    model->drafts = {{id, "zähler"}};
    run(Model::addOwn(model, id));
    EXPECT_EQ(row(model, de).state, State::used("kalorienzähler", today));
}

TEST_F(LocalWordsSheet, UseAllTakesTheSuggestedRowsOneByOne) {
    // The suggested word stands second on purpose: taking the first candidate of the row would
    // track "kalorien app", which the store does not suggest.
    record(de, {LocalCandidate{"kalorien app", LocalCandidate::Source::agent, StoreCheck{false, today}},
                LocalCandidate{"kalorienzähler", LocalCandidate::Source::agent, StoreCheck{true, today}}});
    record(fr, {LocalCandidate{"compteur", LocalCandidate::Source::agent, StoreCheck{false, today}}});
    const std::shared_ptr<Model> model = loaded();
    run(Model::useAllSuggested(model));
    EXPECT_FALSE(model->usingAll.untracked());
    EXPECT_EQ(row(model, de).state, State::used("kalorienzähler", today));
    // The word used was chosen by the sheet, and the row is marked as picked all the same.
    EXPECT_TRUE(row(model, de).picked);
    EXPECT_EQ(row(model, fr).state, State::proposed());  // no store suggests its word
    EXPECT_EQ(model->usedCount.untracked(), 1);
}

TEST_F(LocalWordsSheet, KeepingARowWithoutCandidates) {
    const std::shared_ptr<Model> model = loaded();
    // Nothing is stored for this row, so it was never asked and has no words. Keeping is allowed
    // in that state too.
    run(Model::keep(model, rowOf(fr)));
    // The reason is empty because it comes from an AI answer, and there was none.
    EXPECT_EQ(row(model, fr).state, State::kept(""));
    // The decision is read back from the store; at() throws if no record was written for the
    // French phrase.
    EXPECT_TRUE(LocalWordStore::localWordRecords(rig.db()).at(*fr.id).keep);
    // The next opening no longer lists it.
    EXPECT_EQ(loaded()->rows.untracked().size(), 1u);
}

TEST_F(LocalWordsSheet, AddingAnOwnWord) {
    search->onSuggestions("compteur calories", std::vector<std::string>{"compteur calories"});
    search->onSuggestions("compteur", std::vector<std::string>{"compteur calories"});
    // The stored check is complete, so loading asks nothing for this word. Its selection is the
    // folded form, "compteur de pas", while the candidate keeps its capitals.
    record(fr, {LocalCandidate{"Compteur de Pas", LocalCandidate::Source::agent, StoreCheck{false, today}}});
    const std::string id = rowOf(fr);
    // The draft shows how each case ended: a refused or blank text stays exactly as typed, spaces
    // included, while a word that is added or is already a candidate leaves it empty. The new word
    // must be the last case, because it is saved and every sheet loaded afterwards would list it.
    const struct {
        const char* name;
        std::string draft;
        std::optional<std::string> problem;
        std::string draftAfter;
        std::vector<std::string> candidates;
        std::optional<std::string> selected;
    } cases[] = {
        {"empty", "", std::nullopt, "", {"Compteur de Pas"}, "compteur de pas"},
        {"blanks", "   ", std::nullopt, "   ", {"Compteur de Pas"}, "compteur de pas"},
        {"punctuation", "?!…", std::nullopt, "?!…", {"Compteur de Pas"}, "compteur de pas"},
        {"the tracked word",
         " Calorie Tracker! ",
         Strings::LocalWords::alreadyTracked(),
         " Calorie Tracker! ",
         {"Compteur de Pas"},
         "compteur de pas"},
        {"too long",
         std::string(61, 'a'),
         Strings::LocalWords::alreadyTracked(),
         std::string(61, 'a'),
         {"Compteur de Pas"},
         "compteur de pas"},
        {"already a candidate", "compteur de pas", std::nullopt, "", {"Compteur de Pas"}, "compteur de pas"},
        {"a direction override",
         "compteur\u202Ecalories",
         Strings::LocalWords::notKept(Strings::Notes::hiddenCharacter()),
         "compteur\u202Ecalories",
         {"Compteur de Pas"},
         "compteur de pas"},
        {"a new word",
         "Compteur  Calories",
         std::nullopt,
         "",
         {"compteur calories", "Compteur de Pas"},
         "compteur calories"},
    };
    for (const auto& each : cases) {
        // Each case gets its own sheet, so problems, drafts and selections do not carry over; only
        // the database is shared.
        const std::shared_ptr<Model> model = loaded();
        model->drafts = {{id, each.draft}};
        run(Model::addOwn(model, id));
        const Model::Row& french = row(model, fr);
        EXPECT_EQ(model->problem.untracked(), each.problem) << each.name;
        // An accepted draft is emptied, not erased: at() would throw if the entry were gone.
        EXPECT_EQ(model->drafts.untracked().at(id), each.draftAfter) << each.name;
        std::vector<std::string> texts;
        for (const Model::Candidate& candidate : french.candidates)
            texts.push_back(candidate.text);
        // The order matters too. "Compteur  Calories" is folded to small letters with a single
        // space and goes in front of the stored candidate.
        EXPECT_EQ(texts, each.candidates) << each.name;
        EXPECT_EQ(french.selected, each.selected) << each.name;
    }
    // The new word: the user's, picked, and checked in the row's store.
    const std::shared_ptr<Model> model = loaded();
    // This sheet has had no draft, so its first candidate comes from the record that the last case
    // saved.
    const Model::Row& french = row(model, fr);
    EXPECT_EQ(french.candidates[0].source, LocalCandidate::Source::you);
    // There is one check only, as the French row has no Google Play phrase. It is true because the
    // scripted list offers exactly "compteur calories".
    EXPECT_EQ(french.candidates[0].checks,
              (std::map<Store, StoreCheck>{{Store::appStore, StoreCheck{true, today}}}));
}

}  // namespace
