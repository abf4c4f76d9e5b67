/*
 * Matches own apps with the tracked competitors in the same store that are linked to them or share
 * a top-ten phrase with them, then gives each matched competitor one owner. The longer read loads
 * phrases, places and links up front and matches them in memory; the shorter one supplies it with
 * all apps. competitors answers from a finished result. of has its own path for an own app, which
 * must keep the same membership rule as read.
 */
#include "QuorvelCore/Competitors/AppCompetitors.h"

#include <tuple>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TodayReadStore.h"

namespace quorvel {

namespace {

// What one own app can say for owning a competitor, collected until all own apps have been
// matched.
struct Claim {
    int64_t owner = 0;
    int64_t shared = 0;
    bool linked = false;
};

// More shared keywords, then a link, then the lower own app id.
bool betterClaim(const Claim& a, const Claim& b) {
    // The id is negated because the greater tuple wins: with equal counts and links, apps 3 and 7
    // compare as -3 and -7, so 3 is the owner.
    return std::tuple(a.shared, a.linked, -a.owner) > std::tuple(b.shared, b.linked, -b.owner);
}

}  // namespace

AppCompetitors AppCompetitors::read(const QuorvelDatabase& db, const std::vector<TrackedApp>& apps,
                                    const std::vector<TrackedApp>& of, Day today) {
    std::vector<const TrackedApp*> candidates;
    for (const TrackedApp& app : apps)
        if (!app.isMine && app.id)
            candidates.push_back(&app);
    // Only the ids of the own apps' tracked phrases count: read without the rest of each tracking.
    std::vector<int64_t> ownIDs;
    std::set<Store> stores;
    for (const TrackedApp& own : of)
        if (own.id) {
            stores.insert(own.store);
            ownIDs.push_back(*own.id);
        }
    std::map<int64_t, std::set<int64_t>> phrasesOf = TodayReadStore::trackedPhrases(db, ownIDs);

    // Candidates in other stores cannot match and are not queried, but they stay in `candidates`
    // and end up unattached.
    std::vector<TrackedApp> inStore;
    for (const TrackedApp* candidate : candidates)
        if (stores.contains(candidate->store))
            inStore.push_back(*candidate);
    // Both ends count: a window of 90 days is today and the 89 days before it.
    const Day from = today.adding(-(window - 1));
    const auto topTen = CompetitorStore::topTenPhrases(db, inStore, from, today);
    const auto links = CompetitorStore::competitorLinks(db);

    AppCompetitors result;
    std::map<int64_t, std::vector<Claim>> claims;
    for (const TrackedApp& own : of) {
        if (!own.id)
            continue;
        std::set<int64_t> mine;
        const auto phrases = phrasesOf.find(*own.id);
        const auto linked = links.find(*own.id);
        for (const TrackedApp* candidate : candidates) {
            if (candidate->store != own.store)
                continue;
            int64_t shared = 0;
            // A phrase adds one at most, however often the candidate held a place on it: phrases
            // 1, 2 and 3 against places on 2, 3 and 9 give 2.
            if (auto places = topTen.find(*candidate->id);
                phrases != phrasesOf.end() && places != topTen.end())
                for (int64_t phraseID : phrases->second)
                    shared += places->second.contains(phraseID) ? 1 : 0;
            const bool isLinked = linked != links.end() && linked->second.contains(*candidate->id);
            if (isLinked || shared > 0) {
                mine.insert(*candidate->id);
                claims[*candidate->id].push_back(Claim{*own.id, shared, isLinked});
            }
        }
        // Stored even when empty, so an own app without competitors still has its entry.
        result.byApp[*own.id] = std::move(mine);
    }
    for (const auto& [competitor, list] : claims) {
        const Claim* best = &list.front();
        for (const Claim& claim : list)
            if (betterClaim(claim, *best))
                best = &claim;
        result.owners[competitor] = best->owner;
    }
    for (const TrackedApp* candidate : candidates)
        if (!result.owners.contains(*candidate->id))
            result.unattached.insert(*candidate->id);
    return result;
}

AppCompetitors AppCompetitors::read(const QuorvelDatabase& db, Day today) {
    std::vector<TrackedApp> apps = db.apps();
    std::vector<TrackedApp> own;
    for (const TrackedApp& app : apps)
        if (app.isMine)
            own.push_back(app);
    return read(db, apps, own, today);
}

std::set<int64_t> AppCompetitors::competitors(const TrackedApp& app) const {
    if (!app.id)
        return {};
    if (app.isMine) {
        auto found = byApp.find(*app.id);
        return found == byApp.end() ? std::set<int64_t>{} : found->second;
    }
    std::set<int64_t> others;
    // For competitor 5 and the sets {5, 6} and {5, 8}, the union less itself is {6, 8}.
    for (const auto& [own, set] : byApp)
        if (set.contains(*app.id))
            others.insert(set.begin(), set.end());
    others.erase(*app.id);
    return others;
}

std::set<int64_t> AppCompetitors::of(const TrackedApp& app, const QuorvelDatabase& db, Day today) {
    // A competitor's answer is joined from the sets of several own apps, so it needs the full
    // read.
    if (!app.isMine)
        return read(db, today).competitors(app);
    // An own app's set needs no counts of shared phrases, only whether there is one, and not even
    // that for a linked candidate.
    std::set<int64_t> result;
    if (!app.id)
        return result;
    const auto links = CompetitorStore::competitorLinks(db);
    const auto linked = links.find(*app.id);
    const Day from = today.adding(-(window - 1));
    for (const TrackedApp& candidate : db.apps())
        if (!candidate.isMine && candidate.id && candidate.store == app.store &&
            ((linked != links.end() && linked->second.contains(*candidate.id)) ||
             TodayReadStore::sharesTopTen(db, candidate, *app.id, from, today)))
            result.insert(*candidate.id);
    return result;
}

}  // namespace quorvel
