// The competitors page's view and the competitor keywords sheet's view on a power user's database
// (PowerUserDatabase.h): each presented and encoded as the server answers it, against the read that
// fills it (CompetitorFinder::measured, TheirKeywords::latest). The page asks for both on every
// change event, so each should stay under 16 ms. Also the top-ten places of the own apps' phrases read
// by phrase (topTenApps, topTenResults) against the read by competitor that the competitors of the
// tracked apps use.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"
#include "QuorvelCore/Competitors/TheirKeywords+Latest.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Database/TopTen.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Competitors/CompetitorsPresenter.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsModel.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsPresenter.h"
#include "Ratios.h"
#include "support/ModelHandle.h"

namespace {

using namespace quorvel;

// A day's full run against the first competitor: every term of the budget, most of them ranked.
void storeRun(QuorvelDatabase& db, const TrackedApp& own, const TrackedApp& rival) {
    // When a run for this pair in the us is already stored, nothing is added, so a database that
    // is used again keeps its earlier rows.
    if (TheirKeywordStore::lastTheirKeywordsDay(db, *own.id, rival.storeID, "us"))
        return;
    // One instant, 08:00 UTC on the fixture's day, stamps the start, the rows and the finish
    // alike.
    const Instant at = poweruser::today.startDate(Calendar::utc()) + std::chrono::hours(8);
    // The run is opened before its rows and closed after the loop, all under the same own app,
    // rival, country and day.
    TheirKeywordStore::startTheirKeywordsRun(db, *own.id, rival.storeID, "us", poweruser::today, at);
    for (int i = 0; i < TheirKeywords::searchesPerRun; ++i) {
        TheirKeywords::Searched row;
        row.term = "keyword " + std::to_string(i);
        row.source = TheirKeywords::Source::measured;
        // Multiples of 6 leave the rival unranked; the other terms get a rank between 1 and 40.
        // For i = 45 that is 1 + 5 = 6.
        if (i % 6)
            row.theirRank = 1 + i % 40;
        // Multiples of 3 leave the own app unranked, so a term without a rival rank has no own
        // rank either. For i = 100 the rank is 2 + 10 = 12.
        if (i % 3)
            row.yourRank = 2 + i % 90;
        // Odd terms alone carry a competition. The same number feeds levelOf, so level and figure
        // agree: i = 1 gives 240, i = 3 gives 420.
        if (i % 2)
            row.competition = Competition{150 + i * 90, 9, Competition::levelOf(150 + i * 90)};
        TheirKeywordStore::saveTheirKeyword(db, row, *own.id, rival.storeID, "us", poweruser::today, at);
    }
    TheirKeywordStore::finishTheirKeywordsRun(db, *own.id, rival.storeID, "us", poweruser::today, at);
}

// Times the view as "ours" and the read as the baseline, and returns an exit status: 0 below 16
// ms, 1 from exactly 16 ms up. The test uses the unrounded value, so 15.998 prints as 16.00 and
// still counts as under.
int report(const char* label, const std::function<void()>& view, const std::function<void()>& read) {
    const benchratios::Ratio ratio = benchratios::interleaved(view, read, 30);
    const double millis = ratio.oursMicros / 1000;
    std::printf("%s: presented + JSON %.2f ms (%s 16 ms) | its read %.2f ms | ratio %.2fx\n", label, millis,
                millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000, ratio.ratio);
    return millis < 16 ? 0 : 1;
}

}  // namespace

int main() {
    poweruser::Fixture& power = poweruser::fixture();
    const std::shared_ptr<QuorvelDatabase> db = power.db;
    // Both apps are picked by position, so the fixture must hold at least three apps, and the own
    // app needs an id because storeRun dereferences it.
    const TrackedApp own = power.made.apps[0];
    const TrackedApp rival = power.made.apps[2];
    storeRun(*db, own, rival);

    MainQueue queue;
    // The opener throws instead of giving a runtime, so the state for the presenters is put in by
    // hand through the handle below.
    const auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("bench"); });
    const testing::ModelHandle handle(model);
    Product product{"mine|" + own.name, own.name, true};
    product.ios = own;
    handle.products = {product};
    handle.lastProductID = product.id;
    handle.page = Page::competitors();
    // The read is done once here and kept in the model, so the presenter starts from a finished
    // result; report() times the same read separately.
    handle.reads().competitorsRead = CompetitorFinder::measured(*db, own, poweruser::today);

    // Both views write their size here, so the figure printed after the second report is the
    // keywords sheet's.
    size_t bytes = 0;
    // The mean of ten presentations, without the JSON encoding that report() includes in its own
    // figure.
    const double presenting = poweruser::millisecondsOf([&] {
                                  for (int i = 0; i < 10; ++i)
                                      benchmark::DoNotOptimize(CompetitorsPresenter::present(*model));
                              }) /
                              10;
    const double finding = poweruser::millisecondsOf([&] {
                               for (int i = 0; i < 10; ++i)
                                   benchmark::DoNotOptimize(
                                       handle.reads().competitorsRead.untracked()->finder.ranked(own.store));
                           }) /
                           10;
    std::printf("competitors: the presenter alone %.2f ms, of which one ranking of the found apps %.2f ms\n",
                presenting, finding);
    int failed = report(
        "competitors", [&] { bytes = writeJSON(JSON(*CompetitorsPresenter::present(*model))).size(); },
        [&] { benchmark::DoNotOptimize(CompetitorFinder::measured(*db, own, poweruser::today)); });

    // Just the database and the calendar are set here. The calendar is UTC, the one storeRun used
    // for its instant.
    Runtime runtime;
    runtime.db = db;
    runtime.calendar = Calendar::utc();
    const Market us = Market::appStore("us", "en");
    const auto sheet = std::make_shared<TheirKeywordsModel>(
        queue, TheirKeywords::Target{Store::appStore, rival.storeID, rival.name, std::nullopt, std::nullopt},
        own, runtime, std::map<std::string, Market>{{"us", us}});
    // latest() finds the run that storeRun made sure of. Result and loaded flag are set directly,
    // so the sheet counts as loaded without a load of its own.
    sheet->result = TheirKeywords::latest(*db, own, rival.storeID, us);
    sheet->loaded = true;
    handle.theirKeywords = sheet->target;
    // The second report runs whatever the first one gave, and the combined status stays 1 if
    // either view reached the limit.
    failed |= report(
        "theirKeywords",
        [&] { bytes = writeJSON(JSON(*TheirKeywordsPresenter::present(sheet, *model))).size(); },
        [&] { benchmark::DoNotOptimize(TheirKeywords::latest(*db, own, rival.storeID, us)); });
    std::printf("the last view written: %zu bytes\n", bytes);

    // Both answer which competitor stood in the top ten of which own phrase over the 90 days.
    std::vector<int64_t> ownIDs;
    for (const TrackedApp& app : db->apps())
        if (app.isMine && app.id)
            ownIDs.push_back(*app.id);
    // A set, because two own apps may track the same phrase and it should be asked for once.
    std::set<int64_t> phrases;
    for (const auto& [app, ids] : TodayReadStore::trackedPhrases(*db, ownIDs))
        phrases.insert(ids.begin(), ids.end());
    std::vector<TrackedApp> candidates;
    for (const TrackedApp& app : db->apps())
        if (!app.isMine && app.id)
            candidates.push_back(app);
    // The first day lies window - 1 days back, since today is itself one of the window's days: 90
    // days start 89 days ago.
    const Day from = poweruser::today.adding(-(AppCompetitors::window - 1));
    // The two reads by phrase are timed together as one side, against the single read by
    // competitor on the other. This comparison is printed for information and leaves the exit
    // status alone.
    const benchratios::Ratio topTen = benchratios::interleaved(
        [&] {
            benchmark::DoNotOptimize(topTenApps(*db, from, poweruser::today, phrases));
            benchmark::DoNotOptimize(topTenResults(*db, from, poweruser::today, phrases));
        },
        [&] {
            benchmark::DoNotOptimize(CompetitorStore::topTenPhrases(*db, candidates, from, poweruser::today));
        },
        10);
    std::printf("top ten by phrase (%zu phrases) %.2f ms | by competitor (%zu apps) %.2f ms | ratio %.2fx\n",
                phrases.size(), topTen.oursMicros / 1000, candidates.size(), topTen.baselineMicros / 1000,
                topTen.ratio);
    return failed;
}
