#pragma once
// The daily read of where the user's own App Store apps stand in the top charts of their category:
// for every country where an own iPhone or iPad app has tracked keywords, its place in the free or
// paid chart (by its price there) and in the grossing chart, saved to table chart_rank.
//
// Once a day: the setting "charts.day" names the last day read completely, and a run for that day
// does nothing. Until a run completes, later runs of the same day read only the (app, country, chart)
// rows still missing. One request at a time, with a pause of `gap` seconds before each request but
// the first; every fetch is a background one, so an open or stopped circuit fails it at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;
class Sleeper;

struct CategoryChartsJob {
    struct Report {
        int64_t charts = 0;     // chart ranks saved by the run
        int64_t countries = 0;  // countries with at least one saved rank
        // Lookups without a usable answer, plus app charts left unread because their feed failed
        // (once per app and chart).
        int64_t failed = 0;

        bool operator==(const Report&) const = default;
    };

    // The setting that holds the last day read completely, "yyyy-MM-dd".
    static constexpr std::string_view dayKey = "charts.day";
    // The pause the background agent keeps between two requests, in seconds.
    static constexpr double agentGap = 2.5;

    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<Sleeper> sleeper;             // every pause of the job
    std::function<Instant()> now = quorvel::now;  // the read time of each rank
    double gap = agentGap;

    // Reads what is missing of `day`. Offline ends the run early with the counts so far (the ranks
    // gathered in the current country saved first when a chart feed found the machine offline);
    // "charts.day" is written only when no lookup and no chart failed. Throws CancellationError from
    // a pause, which drops the current country's unsaved ranks, and the database's errors; what was
    // saved before stays. Blocks the calling thread.
    Report run(Day day) const;
};

}  // namespace quorvel
