// The competitor keywords sheet: its countries, the kept models, a run through the live search
// service over scripted App Store answers with its progress, stop and ending, and the view.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/TheirKeywords.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsModel.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsPresenter.h"
#include "support/AppModelRig.h"
#include "support/AppStoreAnswers.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::textcases::in;
using namespace std::chrono_literals;

namespace {

const Market us = Market::on(Store::appStore, "us", "us");
const std::string usFront = "143441";

TEST(TheirKeywordsOrder, PreferredCountriesFirstThenByCode) {
    // "us", "de" and "jp" come first in their preferred order, which isn't alphabetical; "aa" and
    // "zz" follow by code.
    EXPECT_EQ(TheirKeywordsModel::order({"jp", "zz", "de", "aa", "us"}),
              (std::vector<std::string>{"us", "de", "jp", "aa", "zz"}));
    const std::map<std::string, Market> markets = {{"de", Market::on(Store::appStore, "de", "de")},
                                                   {"us", us}};
    // A wanted country counts only if it is tracked: "fr" isn't, so the first in order, "us", is
    // taken, while "de" is kept although "us" would come before it. With no markets the result is
    // an empty string.
    EXPECT_EQ(TheirKeywordsModel::firstCountry(std::string("fr"), markets), "us");
    EXPECT_EQ(TheirKeywordsModel::firstCountry(std::string("de"), markets), "de");
    EXPECT_EQ(TheirKeywordsModel::firstCountry(std::nullopt, markets), "us");
    EXPECT_EQ(TheirKeywordsModel::firstCountry(std::nullopt, {}), "");
}

// Members are initialised in the order they are declared, and that order matters: the rig takes
// the transport and the clock, the references and the handle come from the rig, and `mine` is
// stored through the handle's database.
class TheirKeywordsSheetModel : public ::testing::Test {
  protected:
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, clock, "keldra-their"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    ModelHandle handle = rig.handle();
    TrackedApp mine = db().upsert(TrackedApp{std::nullopt, Store::appStore, "42", "Notes", true, {}});
    TheirKeywords::Target target{Store::appStore, "7", "Sleep Sounds", std::nullopt, std::nullopt};
    // Lives as long as the test, so repeated calls to `sheet` go through the same set of kept
    // models.
    TheirKeywordsModels kept;

    QuorvelDatabase& db() { return *handle.runtime()->db; }

    // The queue is settled after the page change and before the markets are set, so work started
    // by that change has already run and can't replace them. The competitor is opened last.
    void SetUp() override {
        handle.products = {product("Notes", true, {mine})};
        handle.lastProductID = "mine|Notes";
        handle.page = Page::competitors();
        settleOnMain(queue);
        handle.trackedMarkets = std::map<int64_t, std::map<std::string, Market>>{{*mine.id, {{"us", us}}}};
        handle.theirKeywords = target;
    }
    // Scripts the answer to one search term. The order of `ids` is the ranking, so the first is
    // #1. `before` is an optional hook on the reply, which lets a test hold up a search.
    void ranks(const std::string& term, const std::vector<std::string>& ids,
               std::function<void()> before = {}) {
        ScriptedReply reply = replyWith(nativeSearchAnswer(term, ids, usFront));
        reply.before = std::move(before);
        transport->script(nativeSearchAddress(term, us), {reply});
    }
    std::shared_ptr<TheirKeywordsModel> sheet() { return kept.model(target, *model); }
    // Dereferences the presenter's result unchecked, so it may be called only while a competitor
    // is open and `open` isn't null.
    JSON view(const std::shared_ptr<TheirKeywordsModel>& open) {
        return JSON(*TheirKeywordsPresenter::present(open, *model));
    }
};

TEST_F(TheirKeywordsSheetModel, OneModelPerOwnAppAndCompetitorWithItsMarketsRefreshed) {
    const std::shared_ptr<TheirKeywordsModel> first = sheet();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->country.untracked(), "us");
    handle.trackedMarkets = std::map<int64_t, std::map<std::string, Market>>{
        {*mine.id, {{"us", us}, {"fr", Market::on(Store::appStore, "fr", "fr")}}}};
    // Asking for "fr" finds the existing model, because the country isn't part of what identifies
    // it. Its chosen country stays "us", while its list of countries takes in the newly tracked
    // market.
    TheirKeywords::Target elsewhere = target;
    elsewhere.country = "fr";
    const std::shared_ptr<TheirKeywordsModel> again = kept.model(elsewhere, *model);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->country.untracked(), "us");
    EXPECT_EQ(again->countries(), (std::vector<std::string>{"us", "fr"}));

    TheirKeywords::Target play = target;
    play.store = Store::googlePlay;
    EXPECT_EQ(kept.model(play, *model), nullptr);  // no own app on Google Play
}

TEST_F(TheirKeywordsSheetModel, ARunShowsItsProgressStoresItsTermsAndEndsSearchedToday) {
    // The name "Sleep Sounds" leads to three searches. The competitor is app 7 and the own app is
    // 42: they rank #1 and #2 for "sleep sounds"; for "sleep" app 7 is second and 42 is missing;
    // for "sounds" neither appears.
    ranks("sleep sounds", {"7", "42"});
    ranks("sleep", {"1", "7"});
    ranks("sounds", {"1", "2"});
    const std::shared_ptr<TheirKeywordsModel> open = sheet();
    // Until this load has finished the view reports itself as loading.
    ASSERT_TRUE(awaitOnMain(queue, TheirKeywordsModel::load(open)));
    JSON json = view(open);
    EXPECT_EQ(json["nothingYet"], Strings::TheirKeywords::nothingYet());
    EXPECT_EQ(json["start"]["title"], Strings::TheirKeywords::find());
    EXPECT_TRUE(json["start"]["enabled"].get<bool>());

    // The view is read before the queue runs again, so the running state must be set by `start`
    // itself. The country is locked meanwhile.
    open->start();
    json = view(open);
    EXPECT_EQ(json["working"], Strings::TheirKeywords::reading());
    EXPECT_EQ(json["stop"], Strings::Work::stop());
    EXPECT_FALSE(json["countryEnabled"].get<bool>());
    EXPECT_FALSE(json.contains("start"));

    // The run ends, then its stored result is read back: wait for that read, not for the run alone.
    ASSERT_TRUE(
        queue.runUntil([&] { return !open->running() && view(open).contains("searchedToday"); }, waitLimit));
    settleOnMain(queue);
    // A run that went through all its terms leaves no ending text; that is kept for runs that were
    // cut short.
    EXPECT_EQ(open->ending.untracked(), std::nullopt);
    json = view(open);
    EXPECT_EQ(json["searchedToday"]["text"], Strings::TheirKeywords::searchedToday());
    ASSERT_EQ(json["list"]["rows"].size(), 2u);  // not among the results of "sounds"
    EXPECT_EQ(json["list"]["rows"][0]["term"], "sleep sounds");
    EXPECT_EQ(json["list"]["rows"][0]["their"]["text"], "#1");
    EXPECT_EQ(json["list"]["rows"][0]["yours"]["text"], "#2");
    EXPECT_EQ(json["list"]["rows"][1]["term"], "sleep");
    EXPECT_EQ(json["list"]["rows"][1]["yours"]["text"], "Not in top 250");
    // Two terms found out of three searched: "sounds" has no row but still counts as a search.
    EXPECT_EQ(json["list"]["detail"], Strings::TheirKeywords::found(2, 3, Day::of(now(), Calendar::utc())));
}

TEST_F(TheirKeywordsSheetModel, AStopEndsTheRunWithWhatItStored) {
    // Both flags are captured by reference in the reply's hook and shared with it while the test
    // drives the queue, hence atomics.
    std::atomic<bool> release{false};
    std::atomic<bool> held{false};
    ranks("sleep sounds", {"7"});
    ranks("sleep", {"7"}, [&] {
        held = true;
        // The wait is bounded by real time, so the hook returns even if an assertion ends the test
        // before `release` is set.
        const auto bound = std::chrono::steady_clock::now() + 5s;
        while (!release && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(2ms);
    });
    ranks("sounds", {"7"});
    const std::shared_ptr<TheirKeywordsModel> open = sheet();
    open->start();
    // Waiting for the hook makes sure the stop arrives in the middle of the second search and not
    // before the run has got going.
    ASSERT_TRUE(queue.runUntil([&] { return held.load(); }, waitLimit));
    open->stop();
    EXPECT_TRUE(open->running());  // until the run has ended
    open->start();                 // does nothing meanwhile
    release = true;
    ASSERT_TRUE(queue.runUntil([&] { return !open->running(); }, waitLimit));
    settleOnMain(queue);
    // The expected count is read from the database, because whether the held search still gets
    // stored is left open. Up to two terms are accepted; the third must not be stored after a
    // stop.
    const int64_t stored = static_cast<int64_t>(
        TheirKeywordStore::theirKeywords(db(), *mine.id, "7", "us", Day::of(now(), Calendar::utc())).size());
    EXPECT_LE(stored, 2);
    EXPECT_EQ(open->ending.untracked(), Strings::TheirKeywords::stopped(stored));
    const JSON json = view(open);
    EXPECT_EQ(json["ending"], Strings::TheirKeywords::stopped(stored));
    EXPECT_EQ(json["start"]["title"], Strings::TheirKeywords::goOn());
}

// Offline the run asks the connectivity probe first and ends at once, not after every search failed.
TEST_F(TheirKeywordsSheetModel, OfflineTheRunEndsAtOnceWithoutASearch) {
    transport->script(ScriptedTransport::anyHost, {replyFailure(TransportError::Code::cannotFindHost)});
    // This search would succeed if it were made, so the offline ending can't be the result of a
    // failing search.
    ranks("sleep sounds", {"7"});
    const std::shared_ptr<TheirKeywordsModel> open = sheet();
    open->start();
    ASSERT_TRUE(queue.runUntil([&] { return !open->running(); }, waitLimit));
    settleOnMain(queue);
    EXPECT_EQ(open->ending.untracked(), Strings::TheirKeywords::offline(0));
    for (const std::string& url : transport->sentURLs())
        EXPECT_NE(url.find(StoreHosts::connectivityCheck), std::string::npos) << url;
    // Without this check the loop above would also pass if nothing had been sent.
    EXPECT_FALSE(transport->sentURLs().empty());
    // It leaves what an offline run leaves: today's run begun, so the button is the one the text names.
    const JSON json = view(open);
    EXPECT_EQ(json["start"]["title"], Strings::TheirKeywords::goOn());
    EXPECT_NE(json["ending"].get<std::string>().find(json["start"]["title"].get<std::string>()),
              std::string::npos)
        << json.dump();
    // No search was made: no card counts the searches, and the sheet says nothing was searched yet.
    EXPECT_FALSE(json.contains("list")) << json.dump();
    // `value` supplies an empty default, so a missing key shows up as a failed comparison with the
    // JSON printed.
    EXPECT_EQ(json.value("nothingYet", ""), Strings::TheirKeywords::nothingYet()) << json.dump();
}

TEST_F(TheirKeywordsSheetModel, NoViewWithoutAnOpenCompetitorAndFrenchTexts) {
    const std::shared_ptr<TheirKeywordsModel> open = sheet();
    // Two separate conditions: no model, and a model whose competitor has been closed. Either
    // gives no view.
    EXPECT_EQ(TheirKeywordsPresenter::present(nullptr, *model), std::nullopt);
    handle.theirKeywords = std::nullopt;
    EXPECT_EQ(TheirKeywordsPresenter::present(open, *model), std::nullopt);
    handle.theirKeywords = target;
    // The whole view is built inside the language scope. `load` was not called here, so the sheet
    // still reports loading, yet the start button and the countries are already there.
    const JSON json = in(UILanguage::fr, [&] { return view(open); });
    EXPECT_TRUE(json["loading"].get<bool>());
    EXPECT_EQ(json["start"]["title"], in(UILanguage::fr, [] { return Strings::TheirKeywords::find(); }));
    EXPECT_EQ(json["countries"][0]["name"], "États-Unis");
}

}  // namespace
