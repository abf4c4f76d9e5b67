// The read models of the screens on a power user's database (PowerUserDatabase.h).
//
// For each read it prints the median time of the read and of the bare SELECTs it runs (the same
// statements with their values, stepped without decoding), and the query plan of every statement;
// a full scan of table observation is reported and fails the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PowerUserDatabase.h"
#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/RivalAlerts.h"
#include "QuorvelCore/Competitors/Rivals.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/ReadModels+Alerts.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelCore/ReadModels/ReadModels+Market.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/ReadModels/TodayPage.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "StatementTrace.h"

namespace {

using namespace quorvel;

using namespace poweruser;

// One line of the table. The main loop calls run once under the trace to learn its statements and
// then once in each timed round, so a read has to be repeatable and leave nothing behind that
// changes the next run.
struct Read {
    std::string name;
    std::function<void()> run;
    // Figures of whole tables by design (counts, sums): its scans are shown, not failed.
    bool wholeTables = false;
};

// QUORVEL_BENCH_SLOWEST: the statements of a read that took longest when stepped bare, for finding
// where a read's time goes.
void printSlowest(const std::vector<std::string>& statements) {
    // Each statement is stepped once here, so these are single timings to point at a suspect and
    // not medians to compare with the table above them.
    std::vector<std::pair<double, std::string>> timed;
    for (const std::string& sql : statements)
        timed.emplace_back(millisecondsOf([&] { bare({sql}); }), sql);
    // Longest first; the stable sort keeps statements of equal time in the order in which the read
    // ran them.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // At most six lines, each cut to 160 characters and with its line breaks turned into spaces,
    // so that one statement takes one line. A read with fewer statements prints them all, and one
    // with none prints nothing.
    for (size_t i = 0; i < timed.size() && i < 6; ++i) {
        std::string shown = timed[i].second.substr(0, 160);
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        std::printf("    %9.2f ms  %s\n", timed[i].first, shown.c_str());
    }
}

// Judges one detail line of SQLite's query plan. "SCAN observation" alone walks the whole table
// and counts. "SCAN observation USING INDEX ..." walks an index instead and does not count, and
// neither does "SEARCH observation USING ...", which seeks the rows it needs.
bool scansObservation(const std::string& detail) {
    return detail.starts_with("SCAN observation") && detail.find("USING") == std::string::npos;
}

}  // namespace

// Runs in one pass: each read is traced, timed and its statements kept; then come the page as a
// whole, its parts on request and the decoding rates; last, the kept statements are explained.
// Only those query plans decide the exit status, never a time.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Fixture& f = fixture();
    const auto& db = f.db;
    // The app and the phrase are taken with at, so an empty fixture ends the run with an exception
    // instead of reading past the end. Their ids are dereferenced below without a test, so both
    // must be stored rows.
    const TrackedApp own = f.made.apps.at(0);
    const Phrase phrase = f.made.phrases.at(0);
    const Calendar calendar = Calendar::utc();
    // A fixed instant, noon UTC of the fixture's day, instead of the machine's clock, so that the
    // reads that depend on the time of day give the same answer whenever the benchmark runs.
    const Instant now = today.startDate(calendar) + std::chrono::hours(12);

    // The lambdas hold references to the locals above, which is sound because the list is used
    // only inside main. Each result goes through DoNotOptimize so that the compiler cannot drop a
    // read whose value nobody uses.
    const std::vector<Read> reads = {
        {"ReadModels.today",
         [&] { benchmark::DoNotOptimize(ReadModels::today(db, own, today, calendar, now)); }},
        {"Overview.model", [&] { benchmark::DoNotOptimize(Overview::model(*db, own, today)); }},
        {"OverviewTrends.read", [&] { benchmark::DoNotOptimize(OverviewTrends::read(*db, own, today)); }},
        {"TopTenDays.read", [&] { benchmark::DoNotOptimize(TopTenDays::read(*db, own, today)); }},
        {"ReadModels.keyword 3650 days",
         [&] { benchmark::DoNotOptimize(ReadModels::keyword(*db, own, *phrase.id, 3650, today, calendar)); }},
        {"ReadModels.market", [&] { benchmark::DoNotOptimize(ReadModels::market(*db, own, "us", today)); }},
        {"ReadModels.grid", [&] { benchmark::DoNotOptimize(ReadModels::grid(*db, own, today)); }},
        {"finalObservations 365 days",
         [&] {
             // Both ends of the range count: 364 days back and today make 365 days, as 29 back and
             // today make the 30 of the shorter history below.
             benchmark::DoNotOptimize(
                 ObservationStore::finalObservations(*db, *own.id, today.adding(-364), today));
         }},
        {"History 365 days",
         [&] { benchmark::DoNotOptimize(History(*db, *own.id, today.adding(-364), today)); }},
        {"History 30 days",
         [&] { benchmark::DoNotOptimize(History(*db, *own.id, today.adding(-29), today)); }},
        {"Movers.top 30 days", [&] { benchmark::DoNotOptimize(Movers::top(*db, own, today, 30)); }},
        {"Seal.state", [&] { benchmark::DoNotOptimize(Seal::state(db, own, today, now)); }},
        {"CompetitorFinder.measured",
         [&] { benchmark::DoNotOptimize(CompetitorFinder::measured(*db, own, today)); }},
        {"dataMark", [&] { benchmark::DoNotOptimize(db->dataMark()); }, true},
        // The joined trackings the reads above start from: one app's, and every app's.
        {"trackings of one app", [&] { benchmark::DoNotOptimize(db->trackings(*own.id)); }},
        {"trackings", [&] { benchmark::DoNotOptimize(db->trackings()); }},
    };

    // An odd number, so that the sorted times have one middle run.
    constexpr int repetitions = 7;
    bool fullScan = false;
    std::printf("%-30s %12s %12s %8s %10s\n", "read", "median ms", "bare ms", "ratio", "statements");
    struct Plan {
        // The statements a read ran, kept until the end with their values written into the text.
        // That is what lets them be explained later without binding anything. The flag travels
        // along to exempt the reads of whole tables from the verdict.
        std::string name;
        std::vector<std::string> statements;
        bool wholeTables;
    };
    std::vector<Plan> plans;
    // QUORVEL_BENCH_ONLY=text runs only the reads whose name holds the text.
    const char* only = std::getenv("QUORVEL_BENCH_ONLY");
    std::map<std::string, double> pageMedians;  // of the overview page's reads
    auto onPage = [](const std::string& name) {
        return name == "ReadModels.today" || name == "Overview.model" || name == "OverviewTrends.read";
    };
    for (const Read& read : reads) {
        // A plain search that minds upper and lower case: "History" keeps both the 365-day and the
        // 30-day read. A read passed over here is not traced either, so its statements are missing
        // from the query plans and from the exit status.
        if (only && read.name.find(only) == std::string::npos)
            continue;
        // QUORVEL_BENCH_PAGE runs only the overview page's reads.
        if (std::getenv("QUORVEL_BENCH_PAGE") && !onPage(read.name))
            continue;
        // The trace runs the read once before any timing, so what only a first run pays stays out
        // of the medians. The SELECTs it collects are both the bare baseline below and the
        // statements explained at the end.
        const std::vector<std::string> statements =
            statementtrace::selectsOf(read.run, statementtrace::Text::withValues);
        std::vector<double> times, bareTimes;
        // The read and its bare statements take turns within each round, so that a slow spell of
        // the machine weighs on both and not on one side of the ratio.
        for (int i = 0; i < repetitions; ++i) {
            times.push_back(millisecondsOf(read.run));
            bareTimes.push_back(millisecondsOf([&] { bare(statements); }));
        }
        const double time = median(times), bareTime = median(bareTimes);
        // The ratio tells what the program adds to SQLite's own stepping: 12 ms against 8 ms bare
        // prints 1.50. It prints 0.00 when the bare time is zero, which avoids a division by zero.
        std::printf("%-30s %12.2f %12.2f %8.2f %10zu\n", read.name.c_str(), time, bareTime,
                    bareTime > 0 ? time / bareTime : 0.0, statements.size());
        if (std::getenv("QUORVEL_BENCH_SLOWEST"))
            printSlowest(statements);
        // Standard output is usually buffered in blocks when it goes to a file or a pipe; the
        // flush lets each read's line appear as soon as it is measured.
        std::fflush(stdout);
        plans.push_back(Plan{read.name, statements, read.wholeTables});
        // Only reads that ran enter the map. When a filter leaves out one of the three, the map
        // stays short and the sum below is not printed, so a partial total never passes for the
        // page's.
        if (onPage(read.name))
            pageMedians[read.name] = time;
    }
    // The overview page shows the three together.
    if (pageMedians.size() == 3)
        std::printf("%-30s %12.2f\n", "overview page (three reads)",
                    pageMedians["ReadModels.today"] + pageMedians["Overview.model"] +
                        pageMedians["OverviewTrends.read"]);

    // The data mark's four figures of the measurements, read in one pass over the table as the mark
    // reads them, against a pass for each figure (the latest time and the total of ranks each read
    // every row). Bare statements, timed in turns.
    if (!only || std::string_view("dataMark passes").find(only) != std::string_view::npos) {
        // With the four aggregates in one SELECT, SQLite computes them together in one walk over
        // the rows. COALESCE replaces the NULL that MAX gives on an empty table, and TOTAL gives
        // 0.0 there by itself.
        const std::string onePass =
            "SELECT COUNT(*), COALESCE(MAX(rowid), 0), COALESCE(MAX(measured_at), ''), TOTAL(rank) "
            "FROM observation";
        // Each subquery is planned alone, so SQLite can answer the largest rowid by a seek to the
        // end of the table, while the others go over the rows again.
        const std::string passEach =
            "SELECT (SELECT COUNT(*) FROM observation), (SELECT COALESCE(MAX(rowid), 0) FROM observation), "
            "(SELECT COALESCE(MAX(measured_at), '') FROM observation), (SELECT TOTAL(rank) FROM observation)";
        std::vector<double> oneTimes, eachTimes;
        for (int i = 0; i < repetitions; ++i) {
            oneTimes.push_back(millisecondsOf([&] { bare({onePass}); }));
            eachTimes.push_back(millisecondsOf([&] { bare({passEach}); }));
        }
        // One pass divided by a pass for each: 30 ms against 60 ms prints 0.50, and a figure under
        // 1 favours the single pass. These statements are not added to the plans, so their
        // deliberate scans do not fail the run.
        std::printf("%-30s %12.2f %12.2f %8.2f\n", "dataMark passes (one, each)", median(oneTimes),
                    median(eachTimes), median(oneTimes) / median(eachTimes));
        std::fflush(stdout);
    }

    // The page as the application model reads it (TodayPage, the card included): its reads in order,
    // and side by side as the page runs them, timed in turns.
    if (!only || std::string_view("overview page").find(only) != std::string_view::npos) {
        // Both lambdas ask for the same page with the same arguments and differ only in how its
        // reads are run, so their times and their results can be compared directly.
        auto inOrder = [&] {
            benchmark::DoNotOptimize(ReadModels::TodayPage::readInOrder(db, own, today, calendar, now, true));
        };
        auto sideBySide = [&] {
            benchmark::DoNotOptimize(ReadModels::TodayPage::read(db, own, today, calendar, now, true));
        };
        // Compared once, before the timing. A difference is printed but leaves the exit status as
        // it is, and the timings go on.
        if (ReadModels::TodayPage::read(db, own, today, calendar, now, true) !=
            ReadModels::TodayPage::readInOrder(db, own, today, calendar, now, true))
            std::printf("overview page: the side-by-side read differs from the reads in order\n");
        // Traced from the reads in order, and used as the baseline of both rows. The bare
        // statements run one after another, so the side-by-side ratio can fall below 1 when the
        // page's reads overlap.
        const std::vector<std::string> statements =
            statementtrace::selectsOf(inOrder, statementtrace::Text::withValues);
        // More runs than the others: on a loaded machine the fastest run says most.
        std::vector<double> times, besideTimes, bareTimes;
        // Three times the usual seven, so 21 rounds, each timing all three variants in turn.
        for (int i = 0; i < 3 * repetitions; ++i) {
            times.push_back(millisecondsOf(inOrder));
            besideTimes.push_back(millisecondsOf(sideBySide));
            bareTimes.push_back(millisecondsOf([&] { bare(statements); }));
        }
        const double bareTime = median(bareTimes);
        std::printf("%-30s %12.2f %12.2f %8.2f %10zu\n", "overview page (in order)", median(times), bareTime,
                    bareTime > 0 ? median(times) / bareTime : 0.0, statements.size());
        std::printf("%-30s %12.2f %12.2f %8.2f\n", "overview page (side by side)", median(besideTimes),
                    bareTime, bareTime > 0 ? median(besideTimes) / bareTime : 0.0);
        // Mind the columns: the bare time stands in the middle here, between the two ways of
        // reading the page.
        std::printf("%-30s %12.2f %12.2f %12.2f\n", "  fastest run (order, bare, side)",
                    *std::min_element(times.begin(), times.end()),
                    *std::min_element(bareTimes.begin(), bareTimes.end()),
                    *std::min_element(besideTimes.begin(), besideTimes.end()));
        // A ratio of two medians, not a median of the rounds' ratios; under 1 the overlapping
        // reads save time.
        std::printf("%-30s %12.2f\n", "  side by side / in order", median(besideTimes) / median(times));
        if (std::getenv("QUORVEL_BENCH_SLOWEST"))
            printSlowest(statements);
        // Not exempt from the scan check. A statement that an earlier read already ran with the
        // same values is explained only once, under that read's name.
        plans.push_back(Plan{"overview page (in order)", statements, false});
    }

    // QUORVEL_BENCH_PARTS: each read of the page alone, one after another, for finding the longest
    // chain of the side-by-side page: the shared reads, the page's three reads over them, and the
    // today model's own reads.
    if (std::getenv("QUORVEL_BENCH_PARTS")) {
        // The first day of the shared history, with today counted: a window of 30 days starts 29
        // days back.
        const Day from = today.adding(-(ReadModels::SharedReads::historyDays - 1));
        // Built once, outside the timings, so that a part that works over the shared reads is
        // charged only for its own work. The parts labelled "shared" repeat the steps of this
        // building one by one. It has to outlive the list below, whose lambdas refer to it.
        const ReadModels::SharedReads shared(*db, own, today);
        const std::set<int64_t>& competitors = shared.competitors;
        const std::vector<std::pair<std::string, std::function<void()>>> parts = {
            {"shared: trackings", [&] { benchmark::DoNotOptimize(db->trackings(*own.id)); }},
            {"shared: History 30 days",
             [&] { benchmark::DoNotOptimize(History(*db, *own.id, from, today)); }},
            {"shared: competitors", [&] { benchmark::DoNotOptimize(AppCompetitors::of(own, *db, today)); }},
            {"shared: cells",
             [&] {
                 benchmark::DoNotOptimize(
                     ReadModels::cells(*db, shared.history, shared.trackings, own, today));
             }},
            {"shared: moves",
             [&] {
                 benchmark::DoNotOptimize(
                     Movers::top(*db, shared.history, own, today, ReadModels::SharedReads::moveWindow));
             }},
            {"page: card", [&] { benchmark::DoNotOptimize(CategoryCharts::card(*db, own, today)); }},
            {"page: today", [&] { benchmark::DoNotOptimize(ReadModels::today(db, shared, calendar, now)); }},
            {"page: overview", [&] { benchmark::DoNotOptimize(Overview::model(*db, shared)); }},
            {"page: trends", [&] { benchmark::DoNotOptimize(OverviewTrends::read(*db, shared)); }},
            {"overview: firstFinalDay",
             [&] {
                 benchmark::DoNotOptimize(
                     ObservationStore::firstFinalDay(*db, *own.id, Day{2000, 1, 1}, today));
             }},
            {"overview: trackedBestRanks",
             [&] {
                 benchmark::DoNotOptimize(
                     TodayReadStore::trackedBestRanks(*db, *own.id, Day{2000, 1, 1}, today));
             }},
            {"overview: serp of the day",
             [&] {
                 // The visitor only counts, so the time is that of visiting the rows. The count
                 // starts again at each run and gives the visit a result to keep.
                 size_t n = 0;
                 TodayReadStore::forEachSerpEntry(*db, today, std::nullopt,
                                                  [&](int64_t, std::string_view, std::string_view) { ++n; });
                 benchmark::DoNotOptimize(n);
             }},
            {"overview: popularity",
             [&] {
                 std::vector<PopularityEstimates::FigureAsked> asked;
                 // Taken by reference on purpose: the request keeps a pointer to the entry's
                 // market, which stays valid because the cells belong to the shared reads. With a
                 // copy in the loop, the pointer would dangle after each turn.
                 for (const ReadModels::TrackedCell& entry : shared.cells)
                     asked.push_back({entry.cell.phrase, &entry.row.phrase.market});
                 benchmark::DoNotOptimize(PopularityEstimates::figures(asked, *db));
             }},
            {"overview: searchTraffic",
             [&] { benchmark::DoNotOptimize(SearchTrafficStore::searchTraffic(*db, *own.id)); }},
            {"trends: marks 60 days",
             [&] {
                 size_t n = 0;
                 // The days before the shared history, up to the day before it starts. With a
                 // history of 30 days this runs from 89 to 30 days back, 60 days in all, and
                 // together the two cover 90.
                 TodayReadStore::forEachFinalMark(*db, *own.id, today.adding(-89), from.adding(-1),
                                                  [&](const TodayReadStore::FinalMark&) { ++n; });
                 benchmark::DoNotOptimize(n);
             }},
            {"trends: changes",
             [&] {
                 benchmark::DoNotOptimize(
                     TopTenDays::changesOf(*db, own, competitors, today.adding(-89), today));
             }},
            {"trends: rating chart",
             [&] {
                 // The competitors are handed over as a function, and each call of it returns a
                 // copy of the set, so any such copy is part of this time.
                 benchmark::DoNotOptimize(RatingChart::read(*db, own, today, [&] { return competitors; }));
             }},
            {"today: seal", [&] { benchmark::DoNotOptimize(Seal::state(db, own, today, now)); }},
            {"today: alerts",
             [&] { benchmark::DoNotOptimize(ReadModels::alerts(*db, own, today, competitors)); }},
            {"today: hasFinal",
             [&] { benchmark::DoNotOptimize(ObservationStore::hasFinal(*db, *own.id, today)); }},
            {"today: overtaken",
             [&] {
                 benchmark::DoNotOptimize(Watchlist::overtaken(*db, shared.trackings, shared.history, own,
                                                               today, ReadModels::SharedReads::moveWindow,
                                                               competitors));
             }},
            {"today: experiments",
             [&] { benchmark::DoNotOptimize(Watchlist::experiments(*db, own, today)); }},
            {"today: rivals",
             [&] { benchmark::DoNotOptimize(Rivals::ahead(*db, shared.trackings, own, today, 6)); }},
            {"today: followed",
             [&] { benchmark::DoNotOptimize(ReadModels::competitorStoreIDs(*db, competitors)); }},
            {"today: rivalChanges",
             [&] {
                 // Reads the alerts again before it derives the changes, so this time includes the
                 // work of the "today: alerts" part and the two should not be added up.
                 benchmark::DoNotOptimize(
                     RivalAlerts::changes(ReadModels::alerts(*db, own, today, competitors), *db));
             }},
        };
        // Only medians are printed for the parts: they are neither traced nor set against a bare
        // run, and their statements do not join the plans explained below.
        for (const auto& [name, run] : parts) {
            std::vector<double> times;
            for (int i = 0; i < repetitions; ++i)
                times.push_back(millisecondsOf(run));
            std::printf("%-30s %12.2f\n", name.c_str(), median(times));
        }
        std::fflush(stdout);
    }

    // Rows decoded per second: the year of one app's finals, in all (SQLite's stepping included) and
    // for the decoding alone (the time beyond stepping the same statement bare), each a median.
    const Day yearAgo = today.adding(-364);
    // Takes a read that returns how many rows it went through. The count is set again on each run,
    // and the last one is used for the rates.
    auto decodeRate = [&](const char* name, const std::function<size_t()>& read) {
        if (std::getenv("QUORVEL_BENCH_PAGE"))
            return;  // the page's reads alone
        size_t count = 0;
        // As in the main loop, the traced run gives the statements for the bare side and comes
        // before the timed ones.
        const std::vector<std::string> statements =
            statementtrace::selectsOf([&] { count = read(); }, statementtrace::Text::withValues);
        std::vector<double> times, bareTimes;
        for (int i = 0; i < 5; ++i) {
            times.push_back(millisecondsOf([&] { count = read(); }));
            bareTimes.push_back(millisecondsOf([&] { bare(statements); }));
        }
        const double time = median(times), bareTime = median(bareTimes);
        // Rows per millisecond divided by 1000 are millions a second: 100,000 rows in 50 ms make
        // 2.00 in all, and with 30 ms of that spent bare, 5.00 for the decoding. The floor of
        // 0.001 ms keeps the divisor above zero when noise makes the bare run as slow as the read,
        // in which case the second figure means nothing.
        std::printf(
            "%-34s %zu rows in %7.1f ms (bare %6.1f ms): %5.2f million rows a second in all, %5.2f for the "
            "decoding alone\n",
            name, count, time, bareTime, double(count) / time / 1000.0,
            double(count) / std::max(time - bareTime, 0.001) / 1000.0);
    };
    std::printf("\n");
    // The four reads cover the same app and the same year, so their rates show what each way of
    // handing out the rows costs. Here and in the next one the collected rows are also freed
    // within the timed call.
    decodeRate("finalObservations (whole rows)",
               [&] { return ObservationStore::finalObservations(*db, *own.id, yearAgo, today).size(); });
    decodeRate("finalStatuses (collected)",
               [&] { return ObservationStore::finalStatuses(*db, *own.id, yearAgo, today).size(); });
    decodeRate("forEachFinalStatus (visited)", [&] {
        size_t visited = 0;
        // Nothing is collected: each status is handed to the visitor and dropped after it, so the
        // difference from the read before is mostly the cost of keeping the rows.
        RankHistoryStore::forEachFinalStatus(*db, *own.id, yearAgo, today,
                                             [&](Day, int64_t, ObservationStatus&& status) {
                                                 benchmark::DoNotOptimize(status);
                                                 ++visited;
                                             });
        return visited;
    });
    // The rank history's own read: the rows kept as day and status, by phrase.
    decodeRate("History (kept by phrase)", [&] {
        // The history is built, walked and destroyed inside the timing. The days are summed over
        // the phrases, so that the figure counts rows like the others.
        const History history(*db, *own.id, yearAgo, today);
        size_t kept = 0;
        history.forEachPhrase([&](int64_t, const std::vector<DayStatus>& days) { kept += days.size(); });
        return kept;
    });

    std::printf("\nEXPLAIN QUERY PLAN of each distinct statement:\n");
    // Statements are told apart by their full text, values included, so the same query for another
    // day is a new entry. A statement run by several reads is shown and judged under the first of
    // them, which makes the order of the list matter for the whole-table flag.
    std::vector<std::string> seen;
    for (const auto& [name, statements, wholeTables] : plans) {
        for (const std::string& sql : statements) {
            if (std::find(seen.begin(), seen.end(), sql) != seen.end())
                continue;
            seen.push_back(sql);
            std::vector<std::string> details;
            db->read([&](SQLiteConnection& c) {
                // With this prefix SQLite describes how it would run the statement and does not
                // run it. The fourth column, index 3, holds the readable detail.
                SQLiteStatement plan = c.prepare("EXPLAIN QUERY PLAN " + sql);
                plan.forEach([&](const SQLiteRow& row) { details.push_back(row.text(3)); });
            });
            bool scans = false;
            for (const std::string& detail : details)
                scans = scans || scansObservation(detail);
            // Past the fortieth distinct statement only those with a scan are listed. The shortcut
            // cannot hide a failure, since a statement that scans never takes it.
            if (!scans && seen.size() > 40)
                continue;  // the plan is fine; keep the listing short
            std::printf("\n[%s] %s\n", name.c_str(), sql.substr(0, 300).c_str());
            for (const std::string& detail : details)
                std::printf("  %s%s\n", detail.c_str(), scansObservation(detail) ? "   <-- full scan" : "");
            // One scanning statement is enough, and later ones cannot clear it. Reads flagged as
            // whole-table still get their scans marked in the listing but leave the result alone.
            fullScan = fullScan || (scans && !wholeTables);
        }
    }
    std::printf("\n%s\n", fullScan
                              ? "A statement scans the whole observation table."
                              : "No statement of the reads scans the whole observation table (dataMark's "
                                "whole-table figures aside).");
    benchmark::Shutdown();
    // The status covers just the reads that were run and traced: under a filter, 0 says nothing of
    // the reads left out.
    return fullScan ? 1 : 0;
}
