// The live searches that find the user's competitors: which are planned, how each store runs its
// own, and where the user's app stands in an answer.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "support/FakeSearchService.h"

namespace quorvel {
namespace {

using testing::FakeSearchService;
using testing::pageResult;

// Checks how competitor searches are planned, how they run against a fake service and how the
// user's place is read from an answer. The finder plans one flat list; discover() runs it with the
// stores side by side, in list order within a store, and hands every answer to a callback whose
// false ends that store. Answers may therefore arrive from several threads, so they are recorded
// under a mutex and their order is compared per store only. marketOf dereferences the lookup, so
// the country must have a market in that store, which cn on Google Play has not.
Market marketOf(const std::string& country, Store store) {
    return *OnboardingCountries::market(country, store);
}

TEST(CompetitorDiscoverySearches, StoreByStoreThenCountryThenKeyword) {
    // China has no Google Play market: its searches there are left out.
    const std::vector<CompetitorSearch> searches = CompetitorFinder::searches(
        {"notes", "todo", "notes"}, {"fr", "cn"}, {Store::googlePlay, Store::appStore});
    // The repeated "notes" is kept as a search of its own. Three keywords for fr on two stores and
    // for cn on one make nine searches, in the order in which stores, countries and keywords were
    // given.
    const std::vector<CompetitorSearch> expected = {
        {"notes", marketOf("fr", Store::googlePlay)}, {"todo", marketOf("fr", Store::googlePlay)},
        {"notes", marketOf("fr", Store::googlePlay)}, {"notes", marketOf("fr", Store::appStore)},
        {"todo", marketOf("fr", Store::appStore)},    {"notes", marketOf("fr", Store::appStore)},
        {"notes", marketOf("cn", Store::appStore)},   {"todo", marketOf("cn", Store::appStore)},
        {"notes", marketOf("cn", Store::appStore)},
    };
    EXPECT_EQ(searches, expected);
    // An empty list of keywords, countries or stores leaves nothing to combine, so the plan is
    // empty.
    EXPECT_TRUE(CompetitorFinder::searches({}, {"fr"}, {Store::appStore}).empty());
    EXPECT_TRUE(CompetitorFinder::searches({"notes"}, {}, {Store::appStore}).empty());
    EXPECT_TRUE(CompetitorFinder::searches({"notes"}, {"fr"}, {}).empty());
    // A country without a market is left out quietly, as cn is on Google Play; here nothing else
    // remains.
    EXPECT_TRUE(CompetitorFinder::searches({"notes"}, {"xx"}, {Store::appStore}).empty());
}

// Every answer handed back, kept with the thread-safe recording the callback needs.
struct Answers {
    // Guards `got` while the stores are running. The tests read `got` without it only after
    // discover() has returned.
    std::mutex mutex;
    std::vector<std::pair<CompetitorSearch, SearchResult>> got;
    // Decides whether the store goes on; by default it does. A test replaces it before the
    // discovery starts, because the callback reads it without the lock.
    std::function<bool(const CompetitorSearch&, const SearchResult&)> goOn = [](const auto&, const auto&) {
        return true;
    };

    // The returned callback points back at this object, so the object must outlive the discovery
    // and stay where it is.
    auto callback() {
        return [this](const CompetitorSearch& search, const SearchResult& result) {
            {
                // The lock ends with the inner block, before goOn runs, so a slow hook does not
                // hold up the other store's recording.
                std::lock_guard lock(mutex);
                // Recorded before goOn is asked, so the answer that stops a store is still among
                // those kept.
                got.emplace_back(search, result);
            }
            return goOn(search, result);
        };
    }
    // Picks one store's answers out of the mixed arrivals. Within a store they arrive in the order
    // of the searches, so the result can be compared with the planned order.
    std::vector<std::string> keywordsOn(Store store) {
        std::lock_guard lock(mutex);
        std::vector<std::string> keywords;
        for (const auto& [search, result] : got)
            if (search.market.store == store)
                keywords.push_back(search.keyword);
        return keywords;
    }
};

TEST(CompetitorDiscovery, EachStoreRunsItsSearchesInListOrder) {
    FakeSearchService search;
    // Only "notes" has a prepared answer; the other terms come back as transient failures, which
    // the loop below expects.
    search.onSearch("notes", {pageResult({"1", "2"})});
    // The stores are interleaved on purpose: three searches for Google Play, two for the App Store
    // and one for the Mac, each to be picked out in its own order.
    const std::vector<CompetitorSearch> searches = {
        {"notes", marketOf("us", Store::googlePlay)}, {"notes", marketOf("us", Store::appStore)},
        {"todo", marketOf("us", Store::googlePlay)},  {"lists", marketOf("gb", Store::mac)},
        {"todo", marketOf("us", Store::appStore)},    {"tasks", marketOf("us", Store::googlePlay)},
    };
    Answers answers;
    OnboardingSetup::discover(searches, search, answers.callback());
    EXPECT_EQ(answers.got.size(), 6u);
    EXPECT_EQ(answers.keywordsOn(Store::googlePlay), (std::vector<std::string>{"notes", "todo", "tasks"}));
    EXPECT_EQ(answers.keywordsOn(Store::appStore), (std::vector<std::string>{"notes", "todo"}));
    EXPECT_EQ(answers.keywordsOn(Store::mac), std::vector<std::string>{"lists"});
    for (const auto& [one, result] : answers.got) {
        // Failed answers are handed over like pages, and do not stop the store.
        EXPECT_EQ(result, one.keyword == "notes" ? pageResult({"1", "2"})
                                                 : SearchResult::failed(FailureReason::transient));
    }
    // The list holds no iPad search, and the discovery must not add one of its own.
    for (const FakeSearchService::Call& call : search.calls())
        EXPECT_NE(call.market->store, Store::iPad);
}

TEST(CompetitorDiscovery, NoSearchesAsksNothing) {
    FakeSearchService search;
    Answers answers;
    OnboardingSetup::discover({}, search, answers.callback());
    EXPECT_TRUE(search.calls().empty());
    EXPECT_TRUE(answers.got.empty());
}

TEST(CompetitorDiscovery, AnAnswerOfFalseStopsThatStoreOnly) {
    FakeSearchService search;
    const std::vector<CompetitorSearch> searches = {
        {"a", marketOf("us", Store::appStore)},   {"b", marketOf("us", Store::appStore)},
        {"c", marketOf("us", Store::appStore)},   {"a", marketOf("us", Store::googlePlay)},
        {"b", marketOf("us", Store::googlePlay)}, {"c", marketOf("us", Store::googlePlay)},
    };
    Answers answers;
    // False for every App Store answer, so that store ends after "a" while Google Play runs
    // through its three.
    answers.goOn = [](const CompetitorSearch& one, const SearchResult&) {
        return one.market.store != Store::appStore;
    };
    OnboardingSetup::discover(searches, search, answers.callback());
    EXPECT_EQ(answers.keywordsOn(Store::appStore), std::vector<std::string>{"a"});
    EXPECT_EQ(answers.keywordsOn(Store::googlePlay), (std::vector<std::string>{"a", "b", "c"}));
    // One search on the App Store and three on Google Play: "b" and "c" were never sent to the App
    // Store, not merely left unreported.
    EXPECT_EQ(search.count(FakeSearchService::Operation::search), 4);
}

TEST(CompetitorDiscovery, TheStoresSearchAtTheSameTime) {
    FakeSearchService search;
    std::mutex mutex;
    std::condition_variable changed;
    std::set<Store> started;
    bool overlapped = true;
    // Each store's first search waits for the other store's: run one after the other, it would time out.
    search.beforeAnswer([&](const FakeSearchService::Call& call) {
        // The hook runs on the thread of each store, so `started` and `overlapped` are touched
        // only under this lock. The wait releases it, which lets the other store in.
        std::unique_lock lock(mutex);
        started.insert(call.market->store);
        changed.notify_all();
        // The wait stands left of && so that it takes place even when `overlapped` is already
        // false. It ends as soon as two different stores have started, and gives false if five
        // seconds pass first.
        overlapped = changed.wait_for(lock, std::chrono::seconds(5), [&] { return started.size() == 2; }) &&
                     overlapped;
    });
    Answers answers;
    OnboardingSetup::discover(
        {{"a", marketOf("us", Store::appStore)}, {"a", marketOf("us", Store::googlePlay)}}, search,
        answers.callback());
    // Read without the lock, as no search is running once discover() has returned.
    EXPECT_TRUE(overlapped);
    EXPECT_EQ(answers.got.size(), 2u);
}

TEST(CompetitorDiscovery, ACancelledDiscoveryStartsNoFurtherSearch) {
    FakeSearchService search;
    const std::vector<CompetitorSearch> searches = {{"a", marketOf("us", Store::appStore)},
                                                    {"b", marketOf("us", Store::appStore)},
                                                    {"c", marketOf("us", Store::appStore)}};
    Answers answers;
    answers.goOn = [](const CompetitorSearch&, const SearchResult&) {
        // The callback still returns true, so it is the cancellation alone that keeps "b" and "c"
        // from starting.
        Task::cancelCurrent();
        return true;
    };
    TaskGroup task;
    // Run as a spawned task, so that the cancellation has a task to act on apart from the test
    // itself.
    task.spawn([&] { OnboardingSetup::discover(searches, search, answers.callback()); });
    task.wait();
    // "a" was already answered when the cancellation came, so it is the one term the service saw.
    EXPECT_EQ(search.searchedTerms(), std::vector<std::string>{"a"});
}

TEST(CompetitorDiscovery, WhereTheUsersAppStandsInAnAnswer) {
    // Twenty-five ids that are not the user's, to show that the length of the list is reported
    // when the app is not on it.
    std::vector<std::string> twentyFive;
    for (int i = 0; i < 25; ++i)
        twentyFive.push_back("other" + std::to_string(i));
    const struct {
        const char* what;
        std::set<std::string> yours;
        SearchResult result;
        // No value means the answer tells nothing about the user's place, as when offline or
        // failed. An empty page does tell something: absent among 0.
        std::optional<YourPlace> place;
    } cases[] = {
        {"offline", {"mine"}, SearchResult::offline(), std::nullopt},
        {"failed", {"mine"}, SearchResult::failed(FailureReason::blocked), std::nullopt},
        {"corrected", {"mine"}, pageResult({"mine"}, std::string("notes")), YourPlace::corrected("notes")},
        {"second", {"mine", "mine-too"}, pageResult({"x", "mine-too", "mine"}), YourPlace::ranked(2)},
        {"not among 25", {"mine"}, pageResult(twentyFive), YourPlace::absent(25)},
        {"an empty page", {"mine"}, pageResult({}), YourPlace::absent(0)},
        {"no ids of the user's", {}, pageResult({"x", "y"}), YourPlace::absent(2)},
    };
    // Two rows show which fact wins. A corrected page gives the correction even though "mine" is
    // listed first, and of two own apps the one listed higher counts: "mine-too" at 2, not "mine"
    // at 3.
    for (const auto& test : cases)
        EXPECT_EQ(OnboardingSetup::place(test.yours, test.result), test.place) << test.what;
}

}  // namespace
}  // namespace quorvel
