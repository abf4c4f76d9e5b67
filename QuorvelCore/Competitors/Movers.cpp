/*
 * Compares, for each tracked phrase, the app's latest rank with an earlier base rank and returns
 * the differences as a sorted list. The three overloads form a chain: the first works out which
 * days to load and builds the history, the next reads the app's trackings, and the last does the
 * comparing without touching the database. A caller that already holds a history or trackings
 * enters further down the chain and saves those reads.
 */
#include "QuorvelCore/Competitors/Movers.h"

#include <algorithm>
#include <cstdlib>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::Movers {

namespace {

// The result of get is dereferenced unchecked, so the observation must hold a Measured status.
int64_t rankOf(const DayStatus& observation) {
    return observation.status.get<ObservationStatus::Measured>()->rank;
}

}  // namespace

std::vector<Move> top(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t window,
                      std::optional<int64_t> limit) {
    if (!app.id)
        return {};
    // Of the days from window + 8 before today, only those the moves look at: today and yesterday for
    // the latest reading, and two days either side of the window before each of them for the base.
    const Day first = today.adding(-(window + 8));
    const Day yesterday = today.adding(-1);
    // With window 7 and today as day 100, the base days are 90 to 95: 93 give or take two for a
    // reading of today, 92 give or take two for one of yesterday.
    const Day baseFirst = std::max(first, today.adding(-(window + 3)));
    const Day baseLast = std::min(today, today.adding(-(window - 2)));
    std::vector<std::pair<Day, Day>> spans;
    // Window 7 leaves days 96 to 98 unread between two spans. With window 4 the base days end at
    // 98, right before yesterday, so one span covers everything.
    if (baseLast.adding(1) < yesterday)
        spans = {{baseFirst, baseLast}, {std::max(first, yesterday), today}};
    else
        spans = {{std::max(first, std::min(baseFirst, yesterday)), today}};
    const History history(db, *app.id, spans);
    return top(db, history, app, today, window, limit);
}

std::vector<Move> top(const QuorvelDatabase& db, const History& history, const TrackedApp& app, Day today,
                      int64_t window, std::optional<int64_t> limit) {
    if (!app.id)
        return {};
    return top(history, db.trackings(*app.id), app, today, window, limit);
}

std::vector<Move> top(const History& history, const std::vector<TrackingRow>& trackings,
                      const TrackedApp& app, Day today, int64_t window, std::optional<int64_t> limit) {
    if (!app.id)
        return {};
    std::vector<Move> moves;
    for (const TrackingRow& row : trackings) {
        if (row.app.id != app.id || !row.phrase.id)
            continue;
        int64_t phraseID = *row.phrase.id;
        auto latest = history.latestObservation(phraseID, today);
        if (!latest)
            continue;
        // The window counts back from the day of the latest reading, not from today, so a reading
        // of yesterday is compared with a base one day earlier.
        auto base = history.baseObservation(phraseID, latest->day, window);
        if (!base)
            continue;
        int64_t from = rankOf(*base);
        int64_t to = rankOf(*latest);
        // A change within the readings' own spread is noise, not a move.
        if (from == to || History::overlaps(*base, *latest))
            continue;
        moves.push_back(
            Move{phraseID, row.phrase.text, row.phrase.market.country, row.phrase.market.store, from, to});
    }

    // Climbs and falls compete by size alone: 12 to 4 and 3 to 11 both count 8, and the first
    // leads because 4 is the better current rank.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        int64_t sizeA = std::abs(a.delta());
        int64_t sizeB = std::abs(b.delta());
        if (sizeA != sizeB)
            return sizeA > sizeB;
        if (a.to != b.to)
            return a.to < b.to;
        return a.phrase < b.phrase;
    });
    // A negative limit is raised to 0 and gives an empty list; without the clamp the cast to
    // size_t would turn it into a huge size.
    if (limit && *limit < static_cast<int64_t>(moves.size()))
        moves.resize(static_cast<size_t>(std::max<int64_t>(*limit, 0)));
    return moves;
}

}  // namespace quorvel::Movers
