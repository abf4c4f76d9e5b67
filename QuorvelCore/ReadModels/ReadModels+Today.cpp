#include "QuorvelCore/ReadModels/ReadModels+Today.h"

#include <set>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/RivalAlerts.h"
#include "QuorvelCore/Competitors/Rivals.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/ReadModels/History.h"
#include "QuorvelCore/ReadModels/ReadModels+Alerts.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/SharedReads.h"

namespace quorvel::ReadModels {

namespace {

constexpr size_t shownMoves = 6;
constexpr int64_t shownRivals = 6;
constexpr int64_t window = 7;

}  // namespace

TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                 const Calendar& calendar, Instant now) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return today(db, SharedReads(*db, app, day), calendar, now);
}

TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared, const Calendar& calendar,
                 Instant now) {
    const TrackedApp& app = shared.app;
    const Day day = shared.today;
    if (!app.id)
        throw StorageError::corrupt("app without id");
    TodayModel model;
    model.app = app;
    model.day = day;

    // The app's trackings serve the counts, the corrections, the overtakes and the rivals.
    const std::vector<TrackingRow>& trackings = shared.trackings;
    std::set<std::string> trackedCountries;
    for (const TrackingRow& row : trackings)
        if (row.app.id == app.id && row.since <= day) {
            ++model.phraseCount;
            trackedCountries.insert(row.phrase.market.country);
        }
    model.countryCount = static_cast<int64_t>(trackedCountries.size());

    model.seal = Seal::state(db, app, day, now);
    // One 30-day rank history serves the corrections (8 days), the moves (15) and their traces, the
    // failures of yesterday, the grid (2) and the overtakes (15).
    const Day first = shared.historyFrom;
    const History& history = shared.history;
    model.corrections = Watchlist::corrections(trackings, history, app, day);
    static_assert(SharedReads::moveWindow == window);
    const std::vector<Move>& moves = shared.moves;
    for (size_t i = 0; i < moves.size() && i < shownMoves; ++i)
        model.moves.push_back(MoveRow{moves[i], history.series(moves[i].phraseID, first, day)});

    const Day yesterday = day.adding(-1);
    for (const auto& [phraseID, days] : history.finals)
        if (const DayStatus* final = history.finalOn(phraseID, yesterday);
            final && final->status.get<ObservationStatus::Failed>())
            ++model.failedYesterday;

    model.grid = grid(shared.cells);
    // The alerts, the overtakes and the followed apps go by the same competitors: read once.
    const std::set<int64_t>& competitors = shared.competitors;
    model.alerts = alerts(*db, app, day, competitors);
    model.sealText = Seal::text(model.seal, calendar);
    const bool firstDay = !db->hasFinal(*app.id, day);
    model.headline = Headline::sentence(moves, model.corrections, model.seal, firstDay, app.store);
    model.overtakes = Watchlist::overtaken(*db, trackings, history, app, day, window, competitors);
    model.experiments = Watchlist::experiments(*db, app, day);
    model.countries = countries(model.grid);
    model.rivals = Rivals::ahead(*db, trackings, app, day, shownRivals);
    model.followed = competitorStoreIDs(*db, competitors);
    model.rivalChanges = RivalAlerts::changes(model.alerts, *db);
    return model;
}

}  // namespace quorvel::ReadModels
