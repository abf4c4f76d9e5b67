/*
 * Builds the day's list of (app, market) pairs, fetches them one by one and hands each listing
 * read to save, which compares it with the last stored snapshot, checks the icon and writes the
 * result in one saveListing call. Missing apps and changed competitors are only gathered during
 * the loop and become alerts after it, even when the loop throws. The stored snapshot is what
 * marks a pair as done, so a collection that stopped early is continued by the next one for the
 * same day.
 */
#include "QuorvelCore/Listings/SnapshotCollector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <set>
#include <string_view>
#include <tuple>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Competitors/RivalAlerts.h"
#include "QuorvelCore/Competitors/RivalReach.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/IconPrint.h"
#include "QuorvelCore/Records/Listings/ListingField+Metric.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCheck.h"

namespace quorvel {

namespace {

// Figures move on their own from day to day and the icon has a check of its own: never field changes.
bool watched(ListingField field) {
    return !isMetric(field) && field != ListingField::icon;
}

// Null means the field is absent, which callers keep apart from an empty text. The pointer leads
// into the snapshot's own map and is valid only while that entry exists.
const std::string* field(const ListingSnapshot& snapshot, ListingField name) {
    auto found = snapshot.fields.find(name);
    return found == snapshot.fields.end() ? nullptr : &found->second;
}

bool allows(SnapshotCollector::Listings of, const TrackedApp& app) {
    switch (of) {
        case SnapshotCollector::Listings::all:
            return true;
        case SnapshotCollector::Listings::yours:
            return app.isMine;
        case SnapshotCollector::Listings::others:
            return !app.isMine;
    }
    return false;
}

// What the collection may not read twice in one call: one app in one market.
std::string pairKey(const TrackedApp& app, const Market& market) {
    // Apps without an id all share the key part 0; that costs nothing, as collect skips them
    // before fetching.
    return std::to_string(app.id.value_or(0)) + "|" + market.key();
}

void logFailure(const Day& day, std::string_view what, const std::exception_ptr& error) {
    Log::line(day.string() + " listings: the " + std::string(what) +
              " alert couldn't be written: " + Strings::Errors::plain(error));
}

}  // namespace

std::vector<FieldChange> SnapshotDiff::changes(const std::optional<ListingSnapshot>& old,
                                               const ListingSnapshot& now) {
    std::vector<FieldChange> changes;
    if (!old)
        return changes;
    for (ListingField name : allListingFields) {
        if (!watched(name))
            continue;
        const std::string* before = field(*old, name);
        const std::string* after = field(now, name);
        // Both sides must be present: "" to "Foo" is a change, while a field the new read didn't
        // deliver is not reported as removed.
        if (before && after && *before != *after)
            changes.push_back(FieldChange{name, *before, *after});
    }
    return changes;
}

CollectReport SnapshotCollector::collect(Day day, Listings of, std::optional<Instant> until) const {
    const std::vector<TrackingRow> rows = db->trackings();
    // Read once for the whole run: an app whose mark save clears in its first market still counts
    // as unreleased for its later ones.
    const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(*db);

    std::vector<Pair> candidates;
    for (const TrackingRow& row : rows) {
        // A tracking that began after the day doesn't count, and the phrase's market must belong
        // to the app's own store.
        if (row.since <= day && storedValue(row.phrase.market.store) == storedValue(row.app.store))
            candidates.push_back(Pair{row.app, row.phrase.market});
    }
    for (RivalReach::Pair& rival : RivalReach::pairs(rows, day))
        candidates.push_back(Pair{std::move(rival.app), std::move(rival.market)});

    std::vector<Pair> work;
    std::set<std::string> seen;
    for (Pair& pair : candidates) {
        if (pair.app.isDraft() || !allows(of, pair.app))
            continue;
        // An app followed with three phrases in one market gives three candidates but one read.
        // The key is built before the pair is moved.
        if (seen.insert(pairKey(pair.app, pair.market)).second)
            work.push_back(std::move(pair));
    }
    // A fixed order, so a run cut short has read the first pairs of a known sequence. The tuples
    // refer to temporaries that live until the end of this return expression; kept in variables
    // first, they would dangle.
    std::stable_sort(work.begin(), work.end(), [](const Pair& a, const Pair& b) {
        return std::forward_as_tuple(a.app.id.value_or(0), a.market.key()) <
               std::forward_as_tuple(b.app.id.value_or(0), b.market.key());
    });

    CollectReport report;
    // Declared outside the try so that the catch can still raise alerts for what was gathered
    // before the throw.
    Gathered gathered;
    try {
        for (const Pair& pair : work) {
            // Tested only between pairs: a read begun in time may end after the deadline. Leaving
            // here still raises the alerts and returns the report.
            if (until && now() > *until)
                break;
            Task::checkCancellation();
            if (!pair.app.id)
                continue;
            const int64_t appID = *pair.app.id;
            // Failed and missing pairs leave no snapshot, so a later collection on the same day
            // asks for them again.
            if (ListingStore::snapshot(*db, appID, pair.market.country, day))
                continue;

            Outcome outcome = fetch(pair.app, pair.market, day);
            const Store store = pair.app.store;
            // Handled before the switch because a break inside it would leave only the switch and
            // not the loop. The pair isn't counted as failed.
            if (outcome.kind == Outcome::Kind::offline) {
                report.stoppedOffline = true;
                break;
            }
            switch (outcome.kind) {
                case Outcome::Kind::failed:
                    ++report.failed;
                    ++report.failedBy[store];
                    break;
                // The store did answer, so this counts in failed and answeredBy but not in
                // failedBy. One failed read and two missing apps give failed 3, failedBy 1 and
                // answeredBy 2.
                case Outcome::Kind::missing: {
                    ++report.failed;
                    ++report.answeredBy[store];
                    // An app not yet released is expected to be absent, so it is counted but
                    // gathered for no alert.
                    if (unreleased.contains(appID))
                        break;
                    // One entry per app: missing in two countries, it gets one alert that names
                    // both.
                    auto entry = std::find_if(gathered.missing.begin(), gathered.missing.end(),
                                              [&](const Missing& m) { return m.app.id == pair.app.id; });
                    if (entry == gathered.missing.end())
                        gathered.missing.push_back(Missing{pair.app, {pair.market.country}});
                    else
                        entry->countries.push_back(pair.market.country);
                    break;
                }
                case Outcome::Kind::read:
                    save(pair, day, std::move(outcome.snapshot), outcome.face, unreleased.contains(appID),
                         report, gathered);
                    break;
                case Outcome::Kind::offline:  // stopped above
                    break;
            }
        }
    } catch (...) {
        raiseAlerts(gathered, day);
        throw;
    }
    raiseAlerts(gathered, day);
    return report;
}

SnapshotCollector::Outcome SnapshotCollector::fetch(const TrackedApp& app, const Market& market,
                                                    Day day) const {
    return ListingRead::fetch(app, market, day, *db, *fetcher, now);
}

// Needs an app with an id, which collect has made sure of.
void SnapshotCollector::save(const Pair& pair, Day day, ListingSnapshot snapshot,
                             const std::optional<AppFace>& face, bool unreleased, CollectReport& report,
                             Gathered& gathered) const {
    const TrackedApp& app = pair.app;
    const int64_t appID = *app.id;
    const std::string& country = pair.market.country;

    // Stays empty at the first reading in a country; neither the field comparison nor the icon
    // check then gives an event.
    std::optional<ListingSnapshot> previous;
    if (auto last = ListingStore::lastSnapshot(*db, appID, country, day))
        previous = std::move(last->second);

    std::vector<ChangeEvent> events;
    for (FieldChange& change : SnapshotDiff::changes(previous, snapshot))
        events.push_back(ChangeEvent{std::nullopt, appID, country, change.field, std::move(change.before),
                                     std::move(change.after), day});
    // Must run before saveListing, because it sets the icon field of the snapshot about to be
    // stored.
    if (auto changed = icon(app, face, previous, snapshot))
        events.push_back(ChangeEvent{std::nullopt, appID, country, ListingField::icon,
                                     std::move(changed->first), std::move(changed->second), day});

    std::optional<StoreApp> storeApp;
    if (face) {
        const std::string* name = field(snapshot, ListingField::name);
        storeApp = StoreApp{app.store, app.storeID, country, name ? *name : std::string(), *face, now()};
    }
    const std::optional<RatingReading> rating = RatingReading::from(day, face, snapshot);

    // The counts and the competitor test below rest on the events handed back here, not on the
    // list passed in.
    const std::vector<ChangeEvent> stored = ListingStore::saveListing(
        *db, day, appID, country, snapshot, now(), storeApp, events, app.isMine, rating);

    ++report.saved;
    ++report.savedBy[app.store];
    // A listing that could be read shows the app is in the store, so the mark is cleared.
    if (unreleased)
        StoreAppStore::setUnreleased(*db, appID, false);
    ++report.answeredBy[app.store];
    report.changes += int64_t(stored.size());

    if (app.isMine)
        return;
    // A competitor that changed in several countries is gathered once per collection.
    if (std::find(gathered.changedRivals.begin(), gathered.changedRivals.end(), app) !=
        gathered.changedRivals.end())
        return;
    const std::vector<ListingField> counting = RivalAlerts::fields(app.store);
    // Changes outside the fields RivalAlerts names for this store are stored but put no competitor
    // on the alert list.
    const bool counts = std::any_of(stored.begin(), stored.end(), [&](const ChangeEvent& event) {
        return std::find(counting.begin(), counting.end(), event.field) != counting.end();
    });
    if (counts)
        gathered.changedRivals.push_back(app);
}

// The address left in the snapshot is what the next collection compares with, so each way out also
// decides that baseline: today's address, or the previous one where the comparison must be
// repeated.
std::optional<std::pair<std::string, std::string>> SnapshotCollector::icon(
    const TrackedApp& app, const std::optional<AppFace>& face, const std::optional<ListingSnapshot>& previous,
    ListingSnapshot& into) const {
    if (!face || !face->icon)
        return std::nullopt;
    const std::string address = *face->icon;
    into.fields[ListingField::icon] = address;

    const std::string* before = previous ? field(*previous, ListingField::icon) : nullptr;
    // With no usable earlier address there is nothing to compare, and today's becomes the baseline
    // without an event.
    if (!before || !WebAddress::isWebAddress(*before))
        return std::nullopt;
    const std::string previousAddress = *before;
    // Equal identities settle the matter without fetching a picture.
    if (ListingHash::identity(previousAddress) == ListingHash::identity(address))
        return std::nullopt;

    // An icon that cannot be fetched now keeps the previous address, so the comparison is made again
    // on a later day instead of the change being lost.
    const IconCheck check(db, fetcher);
    const IconCheck::Reading current = check.reading(app.store, address);
    if (current.kind == IconCheck::Reading::Kind::unanswered) {
        into.fields[ListingField::icon] = previousAddress;
        return std::nullopt;
    }
    // Unlike an unanswered request, an unreadable picture keeps today's address, so this
    // comparison is not repeated.
    if (current.kind == IconCheck::Reading::Kind::unreadable)
        return std::nullopt;
    // Asked for only once the current picture has been read, which spares a request when that
    // fails.
    const IconCheck::Reading earlier = check.reading(app.store, previousAddress);
    if (earlier.kind == IconCheck::Reading::Kind::unanswered) {
        into.fields[ListingField::icon] = previousAddress;
        return std::nullopt;
    }
    if (earlier.kind == IconCheck::Reading::Kind::unreadable)
        return std::nullopt;
    // The address changed but the picture looks the same: no event, and the new address stays
    // stored.
    if (current.print.looksLike(earlier.print))
        return std::nullopt;

    // Keeping the picture is an extra: if it fails, the change is still reported.
    if (current.image && icons) {
        orElse(
            "keeping a new icon", [&] { icons->save(*current.image, app.store, app.storeID); },
            [&](std::exception_ptr error) {
                Log::line("Icons: the new icon of " + app.storeID +
                          " couldn't be kept: " + Strings::Errors::plain(error));
            });
    }
    return std::pair{previousAddress, address};
}

void SnapshotCollector::raiseMissing(const std::vector<Missing>& missing, Day day) const {
    if (missing.empty())
        return;
    const std::vector<Alert> yesterday = AlertStore::alerts(*db, day.adding(-1));
    for (const Missing& entry : missing) {
        const std::string subject = RivalAlerts::subject(entry.app);
        // Told yesterday: today's alert is kept as already delivered, so no second notice goes out.
        const bool notified = std::any_of(yesterday.begin(), yesterday.end(), [&](const Alert& alert) {
            // Matched by kind and app, whatever countries were named. An app missing from Monday
            // to Wednesday is new on Monday and marked as delivered on the two days after; found
            // on Thursday and missing on Friday, it counts as new again.
            return alert.kind == AlertKind::appNotFound && alert.subject == subject;
        });
        AlertStore::raise(*db, Alert{std::nullopt, day, AlertKind::appNotFound, subject,
                                     Strings::appNotFound(entry.app.name, entry.app.store, entry.countries),
                                     now(), notified});
    }
}

// Two separate steps, so a failure with the competitors' alerts doesn't keep the missing apps'
// alerts from being raised.
void SnapshotCollector::raiseAlerts(const Gathered& gathered, Day day) const {
    orElse(
        "the competitors' alerts", [&] { RivalAlerts::raise(gathered.changedRivals, day, *db, now()); },
        [&](std::exception_ptr error) { logFailure(day, "competitors'", error); });
    orElse(
        "the missing apps' alerts", [&] { raiseMissing(gathered.missing, day); },
        [&](std::exception_ptr error) { logFailure(day, "missing apps'", error); });
}

}  // namespace quorvel
