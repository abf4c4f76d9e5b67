// Why a power user's own app got no better keyword this week: the to-do report names the countries
// with too few figures to compare a find with. Timed against reading every figure of those markets
// (each tracked text's popularity, its stored results and the apps in them), which the counts once
// took; the countries named must be the same. Run with QUORVEL_BENCH_DB set to a power user's
// database (powerdb.py) for the figure on real proportions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PowerUserDatabase.h"
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Search/Demand.h"
#include "Ratios.h"

namespace {

using namespace quorvel;

// The countries of the app's first markets whose whole baseline holds fewer than three of a kind.
std::vector<std::string> fewByWholeBaselines(const QuorvelDatabase& db, const TrackedApp& app,
                                             const std::vector<TrackingRow>& trackings, Day today) {
    const auto [views, markets] = BetterKeywords::searchedMarkets(app, trackings, today);
    std::vector<TrackingRow> rows;
    for (const TrackingRow* row : views)
        rows.push_back(*row);
    std::set<std::string> marketKeys;
    for (const Market& market : markets)
        marketKeys.insert(Demand::cacheKey(market));
    std::vector<int64_t> phraseIDs;
    for (const TrackingRow& row : rows)
        if (row.phrase.id && marketKeys.contains(Demand::cacheKey(row.phrase.market)))
            phraseIDs.push_back(*row.phrase.id);
    const std::map<int64_t, std::vector<SearchEntry>> read = BetterKeywords::tops(db, phraseIDs, today);
    std::vector<std::string> few;
    for (const Market& market : markets) {
        const BetterKeywords::Baseline figures =
            BetterKeywords::baseline(db, market, rows, BetterKeywords::topsRead(read));
        const auto least = static_cast<size_t>(BetterKeywords::fewestTracked);
        if ((std::max(figures.apple.size(), figures.estimated.size()) < least ||
             figures.difficulty.size() < least) &&
            std::find(few.begin(), few.end(), market.country) == few.end())
            few.push_back(market.country);
    }
    return few;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    poweruser::Fixture& f = poweruser::fixture();
    const QuorvelDatabase& db = *f.db;
    const auto own = std::find_if(f.made.apps.begin(), f.made.apps.end(), [](const TrackedApp& app) {
        return app.isMine && app.store == Store::appStore;
    });
    if (own == f.made.apps.end()) {
        std::printf("no own App Store app in the database\n");
        return 1;
    }
    const Day today = db.lastMeasuredDay().value_or(poweruser::today);
    const std::vector<TrackingRow> trackings = db.trackings();
    const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(db);

    std::vector<std::string> named;
    const auto week = [&] {
        named = BetterKeywords::week(db, *own, today, unreleased, trackings, true)->fewToCompare;
        benchmark::DoNotOptimize(named);
    };
    std::vector<std::string> whole;
    const auto everyFigure = [&] {
        whole = fewByWholeBaselines(db, *own, trackings, today);
        benchmark::DoNotOptimize(whole);
    };
    const benchratios::Ratio ratio = benchratios::interleaved(week, everyFigure, 10);
    std::printf(
        "the week's countries with few figures (%zu named, %s): %8.0f us | every figure of their markets "
        "read %8.0f us | ratio %5.3fx\n",
        named.size(), named == whole ? "the same as from every figure" : "NOT THE SAME", ratio.oursMicros,
        ratio.baselineMicros, ratio.ratio);
    return named == whole ? 0 : 1;
}
