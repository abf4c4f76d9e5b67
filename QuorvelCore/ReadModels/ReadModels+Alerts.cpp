/*
 * Selects the alerts to show for one app, or for the measuring itself, out of seven days of stored
 * ones. App alerts are matched by the form of their subject, which depends on the kind: a host, a
 * store prefix, or a store and id pair. Dismissed ones are then dropped, and repeats of the same
 * kind and subject are merged into the latest. That merging step also rewrites messages, so it
 * comes last. The same competitor lookup also serves the subject and store id sets at the end.
 */
#include "QuorvelCore/ReadModels/ReadModels+Alerts.h"

#include <algorithm>
#include <functional>
#include <map>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/AlertDismissalStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::ReadModels {

namespace {

// The hosts whose format and blocking alerts concern an app of this store; anything but Google
// Play gets the three Apple hosts.
std::vector<std::string_view> hostsOf(Store store) {
    if (store == Store::googlePlay)
        return {StoreHosts::googlePlayWeb};
    return {StoreHosts::appStoreSearch, StoreHosts::appStoreWeb, StoreHosts::iTunesLookup};
}

// Alerts are repeats of each other when both kind and subject agree; this key is what latestOfEach
// merges on.
std::string keyOf(const Alert& alert) {
    return std::string(storedValue(alert.kind)) + " " + alert.subject;
}

// The first non-empty piece of the subject split at "/".
std::string_view firstPiece(std::string_view subject) {
    // "a/b" and "//a/b" both give "a"; an empty subject or one of slashes alone gives an empty
    // view. The result points into the argument's text, so it must not outlive it.
    while (!subject.empty()) {
        const size_t slash = subject.find('/');
        std::string_view piece = subject.substr(0, slash);
        if (!piece.empty())
            return piece;
        if (slash == std::string_view::npos)
            break;
        subject.remove_prefix(slash + 1);
    }
    return {};
}

// Keeps the order of db.apps(). An id that matches no stored app simply adds nothing.
std::vector<TrackedApp> competitorApps(const QuorvelDatabase& db, const std::set<int64_t>& ids) {
    std::vector<TrackedApp> apps;
    for (TrackedApp& candidate : db.apps())
        if (candidate.id && ids.contains(*candidate.id))
            apps.push_back(std::move(candidate));
    return apps;
}

std::vector<Alert> alertsOf(const QuorvelDatabase& db, const TrackedApp& app, Day day,
                            const std::function<std::set<int64_t>()>& competitorsOf) {
    const std::vector<std::string_view> hosts = hostsOf(app.store);
    const std::vector<Alert> window = AlertStore::alerts(db, day.adding(-6), day);
    // These are the two kinds whose cases below read the competitor set. Without one in the window
    // the set stays empty and competitorsOf is never called.
    const bool needsCompetitors = std::any_of(window.begin(), window.end(), [](const Alert& alert) {
        return alert.kind == AlertKind::competitorChanged || alert.kind == AlertKind::appNotFound;
    });
    std::set<std::string> competitors;
    if (needsCompetitors)
        for (const TrackedApp& competitor : competitorApps(db, competitorsOf()))
            competitors.insert(std::string(storedValue(competitor.store)) + ":" + competitor.storeID);
    const std::string store(storedValue(app.store));
    // Store and id joined by a colon, the same form as the entries of competitors, so both can be
    // compared with a subject directly.
    const std::string own = store + ":" + app.storeID;

    std::vector<Alert> kept;
    for (const Alert& alert : window) {
        bool keep = false;
        switch (alert.kind) {
            case AlertKind::formatChanged:
            case AlertKind::hostBlocked:
                // Only the first piece is compared, so whatever follows the host in the subject
                // does not matter.
                keep = std::find(hosts.begin(), hosts.end(), firstPiece(alert.subject)) != hosts.end();
                break;
            case AlertKind::canaryFailed:
                // The colon is part of the prefix, so a store name that merely begins with this
                // one does not match.
                keep = alert.subject.starts_with(store + ":");
                break;
            case AlertKind::appNotFound:
                keep = alert.subject == own || competitors.contains(alert.subject);
                break;
            case AlertKind::daysMissing:
            case AlertKind::measuringFailed:
                keep = true;
                break;
            case AlertKind::competitorChanged:
                keep = competitors.contains(alert.subject);
                break;
            case AlertKind::anotherAppOnName:
                // The bar ends the id: without it, id 12 would also match a subject for id 123.
                keep = alert.subject.starts_with(own + "|");
                break;
            // Kinds not listed belong to no single app; healthAlerts picks up three of them.
            default:
                keep = false;
        }
        if (keep)
            kept.push_back(alert);
    }
    // Dismissals are applied before merging, while the messages are still as stored.
    return latestOfEach(AlertDismissalStore::withoutDismissed(db, kept), day);
}

}  // namespace

std::vector<Alert> alerts(const QuorvelDatabase& db, const TrackedApp& app, Day day) {
    return alertsOf(db, app, day, [&] { return AppCompetitors::of(app, db, day); });
}

std::vector<Alert> alerts(const QuorvelDatabase& db, const TrackedApp& app, Day day,
                          const std::set<int64_t>& competitors) {
    return alertsOf(db, app, day, [&] { return competitors; });
}

std::vector<Alert> latestOfEach(const std::vector<Alert>& alerts, Day today) {
    std::vector<Alert> kept;
    std::map<std::string, size_t> byKey;
    for (const Alert& alert : alerts) {
        // Maps the key to the position the alert takes if it is new. Positions are kept rather
        // than pointers because kept may reallocate as it grows.
        auto [found, added] = byKey.try_emplace(keyOf(alert), kept.size());
        if (added) {
            kept.push_back(alert);
            continue;
        }
        Alert& held = kept[found->second];
        // The later day wins, then the higher id, with a missing id taken as 0; on a full tie the
        // later entry replaces the held one.
        if (alert.day > held.day || (alert.day == held.day && alert.id.value_or(0) >= held.id.value_or(0)))
            held = alert;
    }
    // A replacement sits in the slot of the alert it replaced, so the order by day has to be
    // restored here. The positions in byKey are stale from this point on.
    std::stable_sort(kept.begin(), kept.end(), [](const Alert& a, const Alert& b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.id.value_or(0) < b.id.value_or(0);
    });
    const Day yesterday = today.adding(-1);
    // Today's alerts keep their message. With today the 10th, one of the 9th gets "Yesterday · "
    // in front and one of the 7th its day and month. Passing the result through this function
    // again would prefix it twice.
    for (Alert& alert : kept) {
        if (!(alert.day < today))
            continue;
        const std::string label = alert.day == yesterday ? Strings::pick("Yesterday", "Hier")
                                                         : Strings::format(alert.day, "d MMMM");
        alert.message = label + " · " + alert.message;
    }
    return kept;
}

// The window is the same seven days, but no app filter applies and dismissals are not consulted.
std::vector<Alert> healthAlerts(const QuorvelDatabase& db, Day today) {
    std::vector<Alert> kept;
    for (const Alert& alert : AlertStore::alerts(db, today.adding(-6), today))
        if (alert.kind == AlertKind::sourceFailing || alert.kind == AlertKind::sourceStopped ||
            alert.kind == AlertKind::dataNotKept)
            kept.push_back(alert);
    return latestOfEach(kept, today);
}

// Subjects in the store and id form that alertsOf compares with, for callers that need the set
// itself.
std::set<std::string> competitorSubjects(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    std::set<std::string> subjects;
    for (const TrackedApp& competitor : competitorApps(db, AppCompetitors::of(app, db, today)))
        subjects.insert(std::string(storedValue(competitor.store)) + ":" + competitor.storeID);
    return subjects;
}

std::set<std::string> competitorStoreIDs(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    return competitorStoreIDs(db, AppCompetitors::of(app, db, today));
}

// Bare ids without the store, so the same id in two stores appears once.
std::set<std::string> competitorStoreIDs(const QuorvelDatabase& db, const std::set<int64_t>& competitors) {
    std::set<std::string> ids;
    for (const TrackedApp& competitor : competitorApps(db, competitors))
        ids.insert(competitor.storeID);
    return ids;
}

}  // namespace quorvel::ReadModels
