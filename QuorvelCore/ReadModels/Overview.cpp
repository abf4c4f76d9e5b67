/*
 * Builds the overview of one app on one day in two stages: database reads gathered into a Reads
 * value, then a pass that combines them with the history, the cells of the day and the week's
 * moves. The reads come in parts that fill separate fields, so they can be fetched apart and
 * joined in any order. Popularity figures meet their rows by position alone, so the cells and the
 * reads must come from the same app, day and trackings. The functions that read the database or
 * build a model throw first for an app without id.
 */
#include "QuorvelCore/ReadModels/Overview.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PlayTrafficStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ResultLists.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppCountries.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Search/PopularityEstimates.h"

namespace quorvel::Overview {

namespace {

// Start of the range asked for the first final day and the best ranks; the other reads do not use
// it.
const Day firstDay{2000, 1, 1};
// The overview's keyword rows are made in up to this many parts of at least this many rows.
constexpr size_t rowParts = 4;
// The row count divided by this gives the number of parts, capped at rowParts: 1,999 rows make one
// part, 5,000 make two, 8,000 or more make four.
constexpr size_t rowsPerPart = 2000;

// A missing status and a status other than measured both give none, so callers cannot tell them
// apart from the result.
std::optional<int64_t> measuredRank(const std::optional<ObservationStatus>& status) {
    if (!status)
        return std::nullopt;
    if (const auto* measured = status->get<ObservationStatus::Measured>())
        return measured->rank;
    return std::nullopt;
}

int64_t countAtMost(const std::vector<int64_t>& ranks, int64_t limit) {
    return std::count_if(ranks.begin(), ranks.end(), [&](int64_t rank) { return rank <= limit; });
}

}  // namespace

std::optional<int64_t> meanRank(const std::vector<int64_t>& ranks) {
    // Without this check an empty list would divide 0 by 0, and casting the resulting NaN to an
    // integer is undefined. Ranks 3, 4 and 4 sum to 11, give 3.67 and become 4.
    if (ranks.empty())
        return std::nullopt;
    double sum = 0;
    for (int64_t rank : ranks)
        sum += static_cast<double>(rank);
    return static_cast<int64_t>(std::round(sum / static_cast<double>(ranks.size())));
}

namespace {

// The model over the app's 30-day history, its cells of the day, its moves of the week and the
// overview's own reads.
OverviewModel modelOf(const TrackedApp& app, Day today, const History& keyHistory,
                      const std::vector<ReadModels::TrackedCell>& cells, const std::vector<Move>& moves,
                      const Reads& reads) {
    OverviewModel model;
    model.app = app;
    model.day = today;

    const Day weekAgo = today.adding(-7);

    std::vector<int64_t> nowRanks;
    std::vector<int64_t> weekRanks;
    bool weekMeasured = false;
    for (const ReadModels::TrackedCell& entry : cells) {
        if (auto rank = measuredRank(entry.cell.status))
            nowRanks.push_back(*rank);
        // A final of a week ago sets the flag even when it holds no measured rank. The week-ago
        // counts are then 0 instead of none, while the average stays none for lack of ranks.
        if (const std::optional<DayStatus> then = keyHistory.finalOn(entry.cell.phraseID, weekAgo)) {
            weekMeasured = true;
            if (auto rank = measuredRank(then->status))
                weekRanks.push_back(*rank);
        }
    }
    // Without cells both figures stay none; with cells but no measured rank they are 0, so
    // "nothing tracked" and "nothing ranked" remain distinct.
    if (!cells.empty()) {
        model.topTen.now = countAtMost(nowRanks, 10);
        model.ranked.now = static_cast<int64_t>(nowRanks.size());
    }
    model.averageRank.now = meanRank(nowRanks);
    if (weekMeasured) {
        model.topTen.weekAgo = countAtMost(weekRanks, 10);
        model.ranked.weekAgo = static_cast<int64_t>(weekRanks.size());
        model.averageRank.weekAgo = meanRank(weekRanks);
    }
    model.firstDay = reads.firstDay;

    std::set<std::string> countries;
    for (const ReadModels::TrackedCell& entry : cells)
        countries.insert(entry.row.phrase.market.country);
    // Sized before the parts start, so that each one writes to its own elements; appending from
    // several tasks would race and could move rows that others are filling.
    model.rows.resize(cells.size());
    // Runs in several tasks at once for a large account: it may write only the row of its index
    // and must treat the cells, the history and the reads as read-only.
    const auto rowOf = [&](size_t index) {
        const ReadModels::TrackedCell& entry = cells[index];
        const Market& market = entry.row.phrase.market;
        KeywordRow& row = model.rows[index];
        row.phraseID = entry.cell.phraseID;
        row.keyword = entry.cell.phrase;
        row.country = market.country;
        row.status = entry.cell.status;
        row.rank = measuredRank(entry.cell.status);
        // A phrase whose stored results list no app has no entry in the reads; it gets the
        // competition of an empty list.
        if (auto found = reads.competition.find(entry.cell.phraseID); found != reads.competition.end())
            row.competition = found->second;
        else
            row.competition = Competition::of({});
        // Matched by position, not by phrase id: the figures need one entry per cell in the cells'
        // order. With fewer entries at() throws, but a different order would silently give rows
        // the wrong figures.
        if (const std::optional<PopularityFigure>& figure = reads.figures.at(index)) {
            // A row gets either Apple's popularity or the estimate. The estimate is dereferenced
            // without a check, so a figure that is not Apple's must hold one.
            if (const int64_t* apple = figure->apple())
                row.popularity = *apple;
            else
                row.estimate = *figure->estimate();
        }
        row.change = ReadModels::weeklyDelta(keyHistory, entry.cell.phraseID, today);
        if (auto found = reads.best.find(entry.cell.phraseID); found != reads.best.end())
            row.best = found->second;
    };
    // A large account's rows are tens of thousands, each apart from the others: they are made in a
    // few parts side by side, the last here.
    const size_t parts =
        cells.size() < rowsPerPart ? 1 : std::min<size_t>(rowParts, cells.size() / rowsPerPart);
    // One part's end and the next part's start come from the same formula, so no row is skipped or
    // made twice even when the division leaves a remainder: 7,001 rows in three parts split at
    // 2,333 and 4,667.
    const auto part = [&](size_t which) {
        for (size_t index = cells.size() * which / parts; index < cells.size() * (which + 1) / parts; ++index)
            rowOf(index);
    };
    {
        // The tasks refer to `part` and, through it, to the model and the cells, so all must
        // finish before these go out of scope. The index `which` is copied because the loop
        // changes it while tasks run. With one part nothing is spawned.
        TaskGroup beside;
        for (size_t which = 0; which + 1 < parts; ++which)
            beside.spawn([&part, which] { part(which); });
        part(parts - 1);
        beside.wait();
    }

    // A move with delta 0 goes in neither list.
    for (const Move& move : moves) {
        if (move.delta() > 0)
            model.ups.push_back(move);
        else if (move.delta() < 0)
            model.downs.push_back(move);
    }
    // Both sorts put the largest move first, so the cut to five must come after them; falls sort
    // upwards because their deltas are negative, -12 before -3. Being stable, they keep equal
    // moves in the order of `moves`.
    std::stable_sort(model.ups.begin(), model.ups.end(),
                     [](const Move& a, const Move& b) { return a.delta() > b.delta(); });
    std::stable_sort(model.downs.begin(), model.downs.end(),
                     [](const Move& a, const Move& b) { return a.delta() < b.delta(); });
    if (model.ups.size() > 5)
        model.ups.resize(5);
    if (model.downs.size() > 5)
        model.downs.resize(5);

    // Done after the cut, so at most ten phrases get a series. Today minus 29 through today makes
    // 30 days, which the history passed in has to cover.
    for (const std::vector<Move>* list : {&model.ups, &model.downs})
        for (const Move& move : *list)
            model.traces[move.phraseID] = keyHistory.series(move.phraseID, today.adding(-29), today);

    model.downloads = reads.downloads;
    model.trafficStatus = reads.trafficStatus;
    model.keywords = static_cast<int64_t>(cells.size());
    model.countries = static_cast<int64_t>(countries.size());
    return model;
}

}  // namespace

std::vector<int64_t> rowPhraseIDs(const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                  Day today) {
    std::vector<int64_t> ids;
    // The same row choice as in the results and figures reads, so lists fetched for these ids
    // cover the rows handled there. The phrase id is dereferenced unchecked: the trackings must
    // carry stored phrases.
    for (const TrackingRow* row : ReadModels::cellRows(trackings, app, today))
        ids.push_back(*row->phrase.id);
    return ids;
}

Reads results(const QuorvelDatabase& db, const TrackedApp& app, Day today,
              const std::vector<TrackingRow>& trackings, const ResultLists& lists) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    // The store ids of every row's result list and the faces of their apps per country, read once
    // for all rows: the competition figure needs nothing else, and only the figure is kept.
    Reads reads;
    const std::vector<const TrackingRow*> rows = ReadModels::cellRows(trackings, app, today);
    // The distinct ids of each country gathered unordered first: the entries are many, the ids few.
    // Their faces are read once for every country. The views are of the lists' own text.
    std::map<std::string, std::unordered_set<std::string_view>> idsByCountry;
    std::unordered_set<std::string_view> every;
    for (const TrackingRow* row : rows) {
        // Looked up at the row's first result and reused for the others. A row with an empty list
        // thus adds no country, and an empty map after the loop means that no row has results.
        std::unordered_set<std::string_view>* ofCountry = nullptr;
        lists.forEach(*row->phrase.id, [&](std::string_view storeID, std::string_view) {
            if (!ofCountry)
                ofCountry = &idsByCountry[row->phrase.market.country];
            // An id already met in the country is among every one met.
            if (ofCountry->insert(storeID).second)
                every.insert(storeID);
        });
    }
    if (idsByCountry.empty())
        return reads;
    std::set<std::string> countries;
    for (const auto& [country, ids] : idsByCountry)
        countries.insert(country);
    const std::map<std::string, std::map<std::string, StoreApp>> faces = StoreAppCountries::storeApps(
        db, app.store, std::vector<std::string>(every.begin(), every.end()), countries);
    // Only the rating counts count, one an entry: each country's, by the ids of the faces above, for
    // lookups of the entries' ids without a copy of each.
    std::map<std::string_view, std::unordered_map<std::string_view, int64_t>> ratingCounts;
    // The keys are views of the text held in `faces`, which must stay alive and unchanged until
    // the last lookup below.
    for (const auto& [country, apps] : faces) {
        std::unordered_map<std::string_view, int64_t>& ofCountry = ratingCounts[country];
        // An app without a rating count gets no entry, so it is left out of the competition figure
        // instead of counting as 0.
        for (const auto& [storeID, storeApp] : apps)
            if (storeApp.face.ratingCount)
                ofCountry.emplace(storeID, *storeApp.face.ratingCount);
    }
    // Stands in for a country without counts, so that `known` can refer to a map in both cases
    // without copying one.
    static const std::unordered_map<std::string_view, int64_t> none;
    reads.competition.reserve(rows.size());
    std::vector<int64_t> counts;
    for (const TrackingRow* row : rows) {
        const int64_t phraseID = *row->phrase.id;
        // Several rows with the same phrase share one figure, computed at the first of them.
        if (reads.competition.contains(phraseID))
            continue;
        auto ofCountry = ratingCounts.find(row->phrase.market.country);
        const std::unordered_map<std::string_view, int64_t>& known =
            ofCountry == ratingCounts.end() ? none : ofCountry->second;
        // Kept apart from `counts`: a list whose apps all lack a rating count still gets a figure,
        // made from no counts, whereas a phrase without results gets no entry.
        bool listed = false;
        counts.clear();
        lists.forEach(phraseID, [&](std::string_view storeID, std::string_view) {
            listed = true;
            if (auto count = known.find(storeID); count != known.end())
                counts.push_back(count->second);
        });
        if (listed)
            reads.competition.emplace(phraseID, Competition::ofCounts(counts));
    }
    return reads;
}

Reads reads(const QuorvelDatabase& db, const TrackedApp& app, Day today,
            const std::vector<TrackingRow>& trackings) {
    Reads all;
    // Goes by readsParts, so a part added to the enum but not to that array would leave its fields
    // empty here without an error.
    for (const ReadsPart part : readsParts)
        join(all, readPart(db, app, today, trackings, part), part);
    return all;
}

Reads readPart(const QuorvelDatabase& db, const TrackedApp& app, Day today,
               const std::vector<TrackingRow>& trackings, ReadsPart part) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    Reads reads;
    switch (part) {
        case ReadsPart::ranks:
            // The aggregates of every final, read without loading each row.
            reads.firstDay = ObservationStore::firstFinalDay(db, *app.id, firstDay, today);
            reads.best = TodayReadStore::trackedBestRanks(db, *app.id, firstDay, today);
            break;
        case ReadsPart::results:
            reads = results(db, app, today, trackings,
                            ResultLists::read(db, today, rowPhraseIDs(trackings, app, today)));
            break;
        case ReadsPart::figures: {
            // Every row's popularity figure in one read, in the order of the cells.
            const std::vector<const TrackingRow*> rows = ReadModels::cellRows(trackings, app, today);
            std::vector<PopularityEstimates::FigureAsked> asked;
            asked.reserve(rows.size());
            // Each request points to the market inside `trackings`, which must outlive the read.
            // The order of the rows has to be kept, since modelOf picks the figures by index.
            for (const TrackingRow* row : rows)
                asked.push_back({row->phrase.text, &row->phrase.market});
            reads.figures = PopularityEstimates::figures(asked, db);
            break;
        }
        case ReadsPart::downloads: {
            // App Store traffic and the history status are looked up under the id of the app that
            // appleHolder gives, or the app's own id when that one has none. Play totals use the
            // app's own id.
            const TrackedApp holder = appleHolder(app, db.apps());
            const int64_t dataID = holder.id.value_or(*app.id);
            std::vector<std::pair<Day, int64_t>> entries;
            if (app.store == Store::googlePlay) {
                for (const PlayListingTotal& total : PlayTrafficStore::playListing(db, *app.id))
                    entries.emplace_back(total.day, total.acquisitions);
            } else {
                for (const SearchTrafficTotal& total : SearchTrafficStore::searchTraffic(db, dataID))
                    entries.emplace_back(total.day, total.firstDownloads);
            }
            reads.downloads = thirtyDays(entries);
            const std::map<HistorySource, HistoryStatus> statuses = HistoryStore::historyStatuses(db, dataID);
            const HistorySource source =
                app.store == Store::googlePlay ? HistorySource::playListing : HistorySource::appStoreSearch;
            // Without a status for this store's source the field stays none.
            if (auto found = statuses.find(source); found != statuses.end())
                reads.trafficStatus = found->second;
            break;
        }
    }
    return reads;
}

void join(Reads& reads, Reads&& part, ReadsPart which) {
    // `which` must name the part that was actually read: any other value would overwrite good
    // fields with the empty ones of `part` and drop what was read.
    switch (which) {
        case ReadsPart::ranks:
            reads.firstDay = part.firstDay;
            reads.best = std::move(part.best);
            break;
        case ReadsPart::results:
            reads.competition = std::move(part.competition);
            break;
        case ReadsPart::figures:
            reads.figures = std::move(part.figures);
            break;
        case ReadsPart::downloads:
            reads.downloads = part.downloads;
            reads.trafficStatus = part.trafficStatus;
            break;
    }
}

OverviewModel model(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    // One history serves the cells (2 days), the key figures (14), the moves (15) and their traces (30).
    const History keyHistory(db, *app.id, today.adding(-29), today);
    const std::vector<TrackingRow> trackings = db.trackings(*app.id);
    // The cells, the moves and the reads all get the same `trackings`, which keeps rows and
    // figures aligned.
    const std::vector<ReadModels::TrackedCell> cells =
        ReadModels::cells(db, keyHistory, trackings, app, today);
    const std::vector<Move> moves = Movers::top(keyHistory, trackings, app, today, 7);
    return modelOf(app, today, keyHistory, cells, moves, reads(db, app, today, trackings));
}

OverviewModel model(const QuorvelDatabase& db, const ReadModels::SharedReads& shared) {
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    return model(shared, reads(db, shared.app, shared.today, shared.trackings));
}

OverviewModel model(const ReadModels::SharedReads& shared, const Reads& reads) {
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    // modelOf takes its week-ago figures from 7 days back, and the overload without shared reads
    // asks for moves over 7 days. Another shared window would make the two overloads disagree, so
    // it stops the build.
    static_assert(ReadModels::SharedReads::moveWindow == 7);
    return modelOf(shared.app, shared.today, shared.history, shared.cells, shared.moves, reads);
}

std::optional<StoreDownloads> thirtyDays(const std::vector<std::pair<Day, int64_t>>& entries) {
    if (entries.empty())
        return std::nullopt;
    // The newest day is searched for, so the entries may come in any order; the window ends there
    // and not today.
    Day lastDay = entries.front().first;
    for (const auto& [day, count] : entries)
        lastDay = std::max(lastDay, day);
    const Day start = lastDay.adding(-29);
    // With a newest day of 30 June the last 30 days start on 1 June and the 30 before them on 2
    // May, ending on 31 May. Entries of the same day add up, and a day without one adds nothing.
    const Day previousStart = start.adding(-30);
    StoreDownloads result{0, std::nullopt, lastDay};
    bool reachesBack = false;
    int64_t previous = 0;
    for (const auto& [day, count] : entries) {
        if (day >= start)
            result.last30 += count;
        else if (day >= previousStart)
            previous += count;
        // The earlier total is given only if some entry lies on or before the first day of that
        // window. In the June example, data starting on 3 May leave it none, because the sum would
        // cover fewer than 30 days.
        if (day <= previousStart)
            reachesBack = true;
    }
    if (reachesBack)
        result.previous30 = previous;
    return result;
}

}  // namespace quorvel::Overview
