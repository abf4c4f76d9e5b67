/*
 * Builds one app's model of a day in two stages: first the figures worked out from data already in
 * memory, then the lists that need reads of their own. The `today` overloads form a chain: one
 * makes the shared reads, the next adds the reads of `TodayReads`, and the last takes no database
 * and only assembles. The static functions of `TodayReads` each forward to one read, so a caller
 * can schedule them separately or run them in sequence through `read`. An app without an id is
 * refused with an error, since the queries are keyed by it.
 */
#include "QuorvelCore/ReadModels/ReadModels+Today.h"

#include <set>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/RivalAlerts.h"
#include "QuorvelCore/Competitors/Rivals.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/ReadModels/ReadModels+Alerts.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/SharedReads.h"

namespace quorvel::ReadModels {

namespace {

// Limits the rows that carry a trace, not the moves themselves: the headline is still given the
// whole list.
constexpr size_t shownMoves = 6;
constexpr int64_t shownRivals = 6;
constexpr int64_t window = 7;

}  // namespace

TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                 const Calendar& calendar, Instant now) {
    // Checked ahead of the delegation so that nothing is read for such an app. The `SharedReads`
    // temporary below lives until the inner call has returned, which is long enough because the
    // model comes back by value.
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return today(db, SharedReads(*db, app, day), calendar, now);
}

SealState TodayReads::sealOf(const std::shared_ptr<QuorvelDatabase>& db,
                             const std::vector<TrackingRow>& trackings, const TrackedApp& app, Day day,
                             Instant now) {
    return Seal::state(db, trackings, app, day, now);
}

std::vector<Alert> TodayReads::alertsOf(const QuorvelDatabase& db, const TrackedApp& app, Day day,
                                        const std::set<int64_t>& competitors) {
    return ReadModels::alerts(db, app, day, competitors);
}

bool TodayReads::measuredBeforeOf(const QuorvelDatabase& db, const TrackedApp& app, Day day) {
    return ObservationStore::hasFinal(db, *app.id, day);
}

std::vector<Overtake> TodayReads::overtakesOf(const QuorvelDatabase& db, const SharedReads& shared) {
    return Watchlist::overtaken(db, shared.trackings, shared.history, shared.app, shared.today, window,
                                shared.competitors);
}

std::vector<ExperimentProgress> TodayReads::experimentsOf(const QuorvelDatabase& db,
                                                          const std::vector<TrackingRow>& trackings,
                                                          const TrackedApp& app, Day day) {
    return Watchlist::experiments(db, trackings, app, day);
}

std::vector<Rival> TodayReads::rivalsOf(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                        const TrackedApp& app, Day day) {
    return Rivals::ahead(db, trackings, app, day, shownRivals);
}

std::vector<Rival> TodayReads::rivalsOf(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                        const TrackedApp& app, Day day, const ResultLists& lists) {
    return Rivals::ahead(db, trackings, app, day, shownRivals, lists);
}

std::set<std::string> TodayReads::followedOf(const QuorvelDatabase& db,
                                             const std::set<int64_t>& competitors) {
    return competitorStoreIDs(db, competitors);
}

std::map<std::string, std::vector<RivalChange>> TodayReads::rivalChangesOf(const QuorvelDatabase& db,
                                                                           const std::vector<Alert>& alerts) {
    return RivalAlerts::changes(alerts, db);
}

TodayReads TodayReads::read(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared,
                            Instant now) {
    const TrackedApp& app = shared.app;
    const Day day = shared.today;
    TodayReads reads;
    // Uses `Seal::read` instead of `sealOf` because the caller also needs the instant at which the
    // seal turns; `sealOf` gives the state alone. The state is moved out and `turns`, a separate
    // member, is read after it.
    Seal::Reading seal = Seal::read(db, shared.trackings, app, day, now);
    reads.seal = std::move(seal.state);
    reads.sealTurns = seal.turns;
    reads.alerts = alertsOf(*db, app, day, shared.competitors);
    reads.measuredBefore = measuredBeforeOf(*db, app, day);
    reads.overtakes = overtakesOf(*db, shared);
    reads.experiments = experimentsOf(*db, shared.trackings, app, day);
    reads.rivals = rivalsOf(*db, shared.trackings, app, day);
    reads.followed = followedOf(*db, shared.competitors);
    // Has to follow the alerts: the changes are looked up from the list just stored in `reads`,
    // and an empty list there would leave nothing to look up.
    reads.rivalChanges = rivalChangesOf(*db, reads.alerts);
    return reads;
}

TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared,
                 const Calendar& calendar, Instant now) {
    // Shared reads put together from finished parts have had no id check, and `measuredBeforeOf`
    // dereferences the id, so it is tested before the first read.
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    return today(shared, TodayReads::read(db, shared, now), calendar);
}

TodayModel today(const SharedReads& shared, TodayReads reads, const Calendar& calendar) {
    // The seal is copied into the model here, before `reads` is given away on the next line, so
    // the two calls must keep this order. `sealTurns` has no place in the model: a caller who
    // wants it must copy it before handing the reads over.
    TodayModel model = todayOverShared(shared, reads.seal, reads.measuredBefore, calendar);
    addOwnLists(model, std::move(reads));
    return model;
}

TodayModel todayOverShared(const SharedReads& shared, const SealState& seal, bool measuredBefore,
                           const Calendar& calendar) {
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
    // Rows of other apps and trackings that begin after the day are left out, so a past day is not
    // credited with later phrases. Phrases count per row and countries once each: three rows in
    // DE, DE and FR give a phrase count of 3 and a country count of 2.
    for (const TrackingRow& row : trackings)
        if (row.app.id == app.id && row.since <= day) {
            ++model.phraseCount;
            trackedCountries.insert(row.phrase.market.country);
        }
    model.countryCount = static_cast<int64_t>(trackedCountries.size());

    model.seal = seal;
    // One 30-day rank history serves the corrections (8 days), the moves (15) and their traces, the
    // failures of yesterday, the grid (2) and the overtakes (15).
    const Day first = shared.historyFrom;
    const History& history = shared.history;
    model.corrections = Watchlist::corrections(trackings, history, app, day);
    // Ties the two constants together at compile time: `overtakesOf` looks over `window` while the
    // shared moves were ranked over `moveWindow`, and changing one alone would mix two spans in
    // one model.
    static_assert(SharedReads::moveWindow == window);
    const std::vector<Move>& moves = shared.moves;
    // Takes the leading moves in the order `shared.moves` has them. With nine moves, six get a row
    // and a trace while the headline below still sees nine; with two, both bounds hold and two
    // rows result.
    for (size_t i = 0; i < moves.size() && i < shownMoves; ++i)
        model.moves.push_back(MoveRow{moves[i], history.series(moves[i].phraseID, first, day)});

    // The history reaches back 29 days before the day, so yesterday lies inside it and needs no
    // further query. The count runs over the finals held, not over the tracking rows: a phrase
    // with no final for yesterday adds nothing.
    const Day yesterday = day.adding(-1);
    history.forEachPhrase([&](int64_t, const std::vector<DayStatus>& finals) {
        for (const DayStatus& final : finals)
            if (final.day == yesterday && final.status.get<ObservationStatus::Failed>())
                ++model.failedYesterday;
    });

    model.grid = grid(shared.cells);
    model.sealText = Seal::text(model.seal, calendar);
    // Needs the corrections and the seal set above. The flag is inverted on the way: the headline
    // is told that this is a first measurement, whereas the read says whether a final existed
    // before.
    model.headline = Headline::sentence(moves, model.corrections, model.seal, !measuredBefore, app.store);
    model.countries = countries(model.grid);
    return model;
}

// Takes the reads by value so the lists can be moved rather than copied. Each assignment replaces
// what the model held, and the seal, its turn and `measuredBefore` are ignored, because
// `todayOverShared` must already have used them.
void addOwnLists(TodayModel& model, TodayReads reads) {
    model.alerts = std::move(reads.alerts);
    model.overtakes = std::move(reads.overtakes);
    model.experiments = std::move(reads.experiments);
    model.rivals = std::move(reads.rivals);
    model.followed = std::move(reads.followed);
    model.rivalChanges = std::move(reads.rivalChanges);
}

}  // namespace quorvel::ReadModels
