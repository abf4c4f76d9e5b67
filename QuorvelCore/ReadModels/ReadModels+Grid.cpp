/*
 * Decides which status an app's tracked phrases show on a day, then arranges the statuses into a
 * grid of concepts by countries and counts them in bands per country. The shorter `cells`
 * overloads each read one more input from the database and pass it on, until the last one decides
 * from what it is handed. `grid` is layered the same way and ends in a function that works on the
 * cells alone. The phrase id order set in `cellRows` carries through to the grid, where it settles
 * which phrase a cell shows.
 */
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"

#include <algorithm>
#include <map>
#include <optional>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::ReadModels {

namespace {

// A failed or skipped final of yesterday gives way to today's samples.
bool readable(const ObservationStatus& status) {
    return !status.get<ObservationStatus::Failed>() && !status.get<ObservationStatus::Skipped>();
}

}  // namespace

std::vector<TrackedCell> cells(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    // Two days of history are enough, since the deciding overload asks for finals of today and
    // yesterday only.
    return cells(db, History(db, *app.id, today.adding(-1), today), app, today);
}

std::vector<TrackedCell> cells(const QuorvelDatabase& db, const History& history, const TrackedApp& app,
                               Day today) {
    if (!app.id)
        return {};
    return cells(db, history, db.trackings(*app.id), app, today);
}

std::vector<TrackedCell> cells(const QuorvelDatabase& db, const History& history,
                               const std::vector<TrackingRow>& trackings, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    return cells(history, trackings, TodayReadStore::latestSamples(db, *app.id, today), app, today);
}

// The result points into `trackings`, so that vector must outlive it and stay unchanged while the
// pointers are in use.
std::vector<const TrackingRow*> cellRows(const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                         Day today) {
    std::vector<const TrackingRow*> rows;
    if (!app.id)
        return rows;
    // The phrase id check is what makes the dereferences in the sort below and in `cells` valid.
    for (const TrackingRow& row : trackings)
        if (row.app.id == app.id && row.since <= today && row.phrase.id)
            rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const TrackingRow* a, const TrackingRow* b) {
        return *a->phrase.id < *b->phrase.id;
    });
    return rows;
}

std::vector<TrackedCell> cells(const History& history, const std::vector<TrackingRow>& trackings,
                               const std::map<int64_t, LatestSample>& samples, const TrackedApp& app,
                               Day today) {
    if (!app.id)
        return {};
    const Day yesterday = today.adding(-1);
    const std::vector<const TrackingRow*> rows = cellRows(trackings, app, today);
    std::vector<TrackedCell> result;
    result.reserve(rows.size());
    for (const TrackingRow* tracked : rows) {
        const TrackingRow& row = *tracked;
        const int64_t phraseID = *row.phrase.id;
        // These start values remain when there is neither a final nor a sample: no status, dated
        // today, no sample count.
        GridCell cell{phraseID, row.phrase.text, std::nullopt, today, std::nullopt};
        auto found = samples.find(phraseID);
        const LatestSample* todays = found == samples.end() ? nullptr : &found->second;
        // A final of today wins whatever its status. Yesterday's final comes next, and a failed or
        // skipped one gives way only if today has samples. Example: yesterday failed and two
        // samples today show the latest sample with `samplesSoFar` 2; without samples today the
        // failure itself is shown, dated yesterday.
        if (const std::optional<DayStatus> final = history.finalOn(phraseID, today)) {
            cell.status = final->status;
        } else if (const std::optional<DayStatus> previous = history.finalOn(phraseID, yesterday);
                   previous && (!todays || readable(previous->status))) {
            cell.status = previous->status;
            cell.day = yesterday;
        } else if (todays) {
            cell.status = todays->status;
            cell.samplesSoFar = todays->count;
        }
        result.push_back(TrackedCell{row, std::move(cell)});
    }
    return result;
}

GridModel grid(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return GridModel{};
    return grid(db, History(db, *app.id, today.adding(-1), today), app, today);
}

GridModel grid(const QuorvelDatabase& db, const History& history, const TrackedApp& app, Day today) {
    if (!app.id)
        return GridModel{};
    return grid(cells(db, history, app, today));
}

GridModel grid(const std::vector<TrackedCell>& all) {
    GridModel model;
    std::vector<std::string> countries;
    // Columns come from the full set of cells, so a phrase without a concept still adds its
    // country although it gets no row.
    for (const TrackedCell& entry : all)
        countries.push_back(entry.row.phrase.market.country);
    model.columns = ReadModels::sortedCountries(countries);

    // The key also fixes the order of the rows: ascending concept id, not label.
    std::map<int64_t, GridRow> rows;
    for (const TrackedCell& entry : all) {
        if (!entry.row.concept_.id)
            continue;
        const int64_t conceptID = *entry.row.concept_.id;
        auto [row, created] = rows.try_emplace(conceptID);
        if (created) {
            row->second.conceptID = conceptID;
            row->second.concept_ = entry.row.concept_.label;
        }
        // Cells come by phrase id, so the first one of a country is the smallest id.
        row->second.cells.try_emplace(entry.row.phrase.market.country, entry.cell);
    }
    for (auto& [id, row] : rows)
        model.rows.push_back(std::move(row));
    return model;
}

std::vector<CountryBands> countries(const GridModel& grid) {
    std::vector<CountryBands> result;
    for (const std::string& country : grid.columns) {
        std::vector<std::optional<ObservationStatus>> statuses;
        // A concept without a phrase in this country adds nothing, while a cell without a status
        // is passed on as an absent value.
        for (const GridRow& row : grid.rows)
            if (auto cell = row.cells.find(country); cell != row.cells.end())
                statuses.push_back(cell->second.status);
        result.push_back(CountryBands{country, Bands(statuses)});
    }
    return result;
}

}  // namespace quorvel::ReadModels
