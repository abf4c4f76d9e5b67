/*
 * Turns a competitor's listing changes of one day into a stored alert, and turns stored alerts
 * back into the changes behind them. Both directions go through watchedChanges, so the screens
 * group and filter events just as the alert message did. The subject string is the link between
 * the two: raise writes it into the alert, and changes finds the app again by building the same
 * string for each competitor.
 */
#include "QuorvelCore/Competitors/RivalAlerts.h"

#include <algorithm>

#include "QuorvelCore/Competitors/RivalChanges.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/RivalChanges.h"

namespace quorvel::RivalAlerts {

namespace {

// The app's watched changes of the day, grouped; the app must have an id.
std::vector<RivalChange> watchedChanges(const QuorvelDatabase& db, const TrackedApp& app, Day day) {
    const std::vector<ListingField> watched = fields(app.store);
    std::vector<ChangeEvent> events;
    // The day and field filters are applied here, after the read, so the app's events of other
    // days are fetched too and dropped.
    for (ChangeEvent& event : ListingStore::changes(db, *app.id, std::nullopt)) {
        if (event.day == day && std::find(watched.begin(), watched.end(), event.field) != watched.end())
            events.push_back(std::move(event));
    }
    // All events belong to this one app, so a map with a single entry is enough for group to keep
    // them.
    return RivalChanges::group(events, {{*app.id, app}});
}

}  // namespace

std::vector<ListingField> fields(Store store) {
    if (store == Store::googlePlay)
        return {ListingField::name, ListingField::shortDescription};
    return {ListingField::name, ListingField::subtitle};
}

std::string subject(const TrackedApp& app) {
    return std::string(storedValue(app.store)) + ":" + app.storeID;
}

void raise(const std::vector<TrackedApp>& apps, Day day, const QuorvelDatabase& db, Instant now) {
    for (const TrackedApp& app : apps) {
        // The id is dereferenced in watchedChanges, so apps without one must be skipped before
        // that call.
        if (app.isMine || !app.id)
            continue;
        const std::vector<RivalChange> changes = watchedChanges(db, app, day);
        if (changes.empty())
            continue;
        Alert alert;
        alert.day = day;
        alert.kind = AlertKind::competitorChanged;
        alert.subject = subject(app);
        alert.message = Strings::RivalChanges::alert(app.displayName(), app.store, changes);
        alert.createdAt = now;
        alert.notified = false;
        AlertStore::raiseOrUpdate(db, alert);
    }
}

std::map<std::string, std::vector<RivalChange>> changes(const std::vector<Alert>& alerts,
                                                        const QuorvelDatabase& db) {
    std::vector<const Alert*> kept;
    for (const Alert& alert : alerts) {
        if (alert.kind == AlertKind::competitorChanged)
            kept.push_back(&alert);
    }
    if (kept.empty())
        return {};

    std::vector<TrackedApp> competitors = db.apps();
    std::erase_if(competitors, [](const TrackedApp& app) { return app.isMine; });

    std::map<std::string, std::vector<RivalChange>> bySubject;
    for (const Alert* alert : kept) {
        // Comparing whole subjects keeps the store in the match, so equal store ids in two stores
        // stay apart.
        auto app = std::find_if(competitors.begin(), competitors.end(), [&](const TrackedApp& candidate) {
            return subject(candidate) == alert->subject;
        });
        if (app == competitors.end() || !app->id)
            continue;
        std::vector<RivalChange> found = watchedChanges(db, *app, alert->day);
        // The result is keyed by subject alone: when two alerts of one competitor fall on
        // different days, the later one in the list replaces the earlier. An alert whose day
        // yields no changes leaves an existing entry alone.
        if (!found.empty())
            bySubject.insert_or_assign(alert->subject, std::move(found));
    }
    return bySubject;
}

}  // namespace quorvel::RivalAlerts
