// A niche run started from the page through the core finder itself, over scripted chart feeds and a
// fake search service: the model's services reach the finder, its reports reach the model, and the
// finished reading is shown with its default selection and choice.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "models/Niche/NicheRig.h"
#include "support/FakeSearchService.h"
#include "support/ScriptedTransport.h"
#include "support/TestSleeper.h"

namespace quorvel {
namespace {

using testing::FakeSearchService;

// A chart feed of apps, each {id, name, developer}.
std::string feed(const std::vector<std::array<std::string, 3>>& apps) {
    // Follows the nesting of the App Store chart feed, where each name and developer sits in a
    // "label" and the app's id in the attributes of "id".
    JSON entries = JSON::array();
    for (const auto& [id, name, developer] : apps) {
        JSON entry;
        entry["im:name"]["label"] = name;
        entry["im:artist"]["label"] = developer;
        entry["im:image"] = JSON::array({JSON{{"label", "https://example.com/" + id + "/100x100bb.png"}}});
        entry["id"]["attributes"]["im:id"] = id;
        entries.push_back(entry);
    }
    JSON root;
    root["feed"]["entry"] = entries;
    return writeJSON(root);
}

// A page of `count` results, the first ones with these rating counts.
SearchResult results(int64_t count, const std::vector<int64_t>& ratings) {
    SearchPage page;
    // Ids restart at r0 on each page, so pages for different phrases share their first ids.
    for (int64_t i = 0; i < count; ++i) {
        const std::string id = "r" + std::to_string(i);
        page.ids.push_back(id);
        page.top.push_back(SearchEntry{id, "Result " + std::to_string(i)});
        // Only the first results get a face with a rating count. For results(25, ten ratings), r0
        // to r9 have one and r10 to r24 have none; with no ratings at all, no result has one.
        if (static_cast<size_t>(i) < ratings.size())
            page.faces[id] =
                AppFace{"https://example.com/" + id + ".png", 4.0, ratings[static_cast<size_t>(i)]};
    }
    page.totalCount = count;
    return SearchResult::page(page);
}

TEST(NicheModelLiveRun, TheCoreFinderRunsFromThePageAndItsReadingIsShown) {
    testing::NicheRig rig;
    // One virtual clock, started at the rig's time, is shared by the breaker, the pacer and the
    // fetcher, so they agree on the time.
    auto clock = std::make_shared<VirtualSleeper>(rig.clock);
    auto transport = std::make_shared<testing::ScriptedTransport>();
    // The breaker keeps its state in the rig's own database, next to the run's data.
    auto breaker = std::make_shared<CircuitBreaker>(
        1800, 3, clock, std::make_shared<DatabaseCircuitStore>(rig.db), Calendar::utc());
    auto fetcher =
        std::make_shared<Fetcher>(transport, std::make_shared<HostPacer>(0.0, 0.0, clock, [] { return 0.0; }),
                                  RetryPolicy(), breaker, clock, [] { return true; });
    auto search = std::make_shared<FakeSearchService>();
    // Unlike the scripted run tests, no services.run is given here. The start has to find its way
    // through the fetcher, the search service and the sleeper set below.
    rig.remake("us", [&](NicheModel::Services& services) {
        services.fetcher = fetcher;
        services.search = search;
        services.sleeper = testing::TestSleeper::frozenAt(rig.clock);
    });

    const NicheFinder::Niche niche = testing::NicheRig::niche("us", 6014);
    // Builds the URL with the same function as the core's chart requests, so the scripted answers
    // are keyed by the address that is really asked for. The result is dereferenced, so the niche
    // must be one that has a chart.
    auto chart = [&](ChartKind kind) {
        return AppStoreCharts::request(kind, niche.genre, niche.country, niche.store)->url;
    };
    transport->script(
        chart(ChartKind::topFree),
        {testing::replyWith(feed({{"1", "Sleep Sounds", "Aa"}, {"2", "Calm Sleep Sounds", "Bb"}}))});
    // App 2 is in both charts, so the two feeds hold three entries but only two different apps.
    transport->script(chart(ChartKind::topPaid),
                      {testing::replyWith(feed({{"2", "Calm Sleep Sounds", "Bb"}}))});
    // Suggestions are scripted for the full word and two shorter prefixes of it.
    search->onSuggestions("sleep", std::vector<std::string>{"sleep tracker", "sleep sounds"});
    search->onSuggestions("sle", std::vector<std::string>{"sleep", "sleep tracker"});
    search->onSuggestions("sl", std::vector<std::string>{"slack"});
    // Four phrases get a search answer, the same number the finished reading is expected to hold.
    // "sleep sounds" meets ten apps with 5000 ratings each, "sleep tracker" just three small ones,
    // and the latter comes first in the expected choice.
    search->onSearch("sleep sounds", {results(25, std::vector<int64_t>(10, 5000))});
    search->onSearch("sleep tracker", {results(3, {10, 20, 30})});
    search->onSearch("sleep", {results(40, {})});
    search->onSearch("sounds", {results(10, {1, 2, 3, 4})});
    // Only "sleep sounds" has a stored popularity; the other phrases have to do without one.
    PopularityStore::savePopularity(*rig.db, {PopularityRow{"sleep sounds", "us", "2026-03-03", 60}},
                                    rig.clock);

    rig.model->genre = 6014;
    rig.onMain([&] { rig.model->start(); });
    // A cleared `running` alone is not enough, as the list of runs is read again at the end.
    // Waiting until it equals the stored runs makes sure the end steps are over before anything is
    // checked.
    ASSERT_TRUE(rig.until([&] {
        return !rig.model->running.untracked() && !rig.model->runs.untracked().empty() &&
               rig.model->runs.untracked() == NicheStore::nicheRuns(*rig.db, 20);
    }));

    NicheModel& model = *rig.model;
    EXPECT_EQ(model.ending.untracked(), NicheFinder::Ending::finished);
    EXPECT_FALSE(model.failure.untracked());
    ASSERT_TRUE(model.result.untracked());
    EXPECT_TRUE(model.result.untracked()->run.finished());
    EXPECT_EQ(model.result.untracked()->phrases.size(), 4u);
    EXPECT_EQ(model.chosenPhrases(), (std::vector<std::string>{"sleep tracker", "sleep sounds"}));
    ASSERT_TRUE(model.selected.untracked());
    // The default selection is given as an ordinal, which is not a position in the list, so it is
    // compared with the ordinal of the first phrase.
    EXPECT_EQ(model.result.untracked()->phrases.front().ordinal, *model.selected.untracked());
    EXPECT_TRUE(model.isDoneToday());
    // The run just made is today's finished reading of the picked niche, so there is nothing left
    // to read today.
    EXPECT_FALSE(model.canRead());
}

}  // namespace
}  // namespace quorvel
