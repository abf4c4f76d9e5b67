/*
 * Stores apps that are entered by hand or copied from one Apple store to another, without asking
 * the store about them. Both ways save the app first, because the unreleased mark and the
 * trackings need the id the database gives it.
 */
#include "QuorvelCore/Catalogue/AppAdder.h"

#include <cstdint>
#include <vector>

#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Market.h"
#include "QuorvelCore/Records/Tracking.h"

namespace quorvel::AppAdder {

std::string draftID() {
    return "draft-" + lowercased(Random::uuid().substr(0, 8));
}

TrackedApp addUnreleased(const std::string& name, Store store, const std::optional<std::string>& storeID,
                         bool isMine, const QuorvelDatabase& db) {
    // An id of spaces alone counts as none and gets a draft id, such as "draft-1a2b3c4d".
    std::string id = storeID ? trimmingWhitespace(*storeID) : std::string();
    if (id.empty())
        id = draftID();
    const TrackedApp stored = db.upsert(TrackedApp{std::nullopt, store, id, name, isMine, std::nullopt});
    if (stored.id)
        db.setUnreleased(*stored.id, true);
    return stored;
}

TrackedApp alsoMeasure(const TrackedApp& app, Store on, const QuorvelDatabase& db, Day today) {
    // Checked before anything is written. The copy keeps the same store id, so neither side may be
    // Google Play.
    if (!app.id || app.store == Store::googlePlay || on == Store::googlePlay || on == app.store)
        throw Error::notFound(app.storeID);
    const TrackedApp stored = db.upsert(TrackedApp{std::nullopt, on, app.storeID, app.name, app.isMine, app.label});
    if (!stored.id)
        throw Error::notFound(app.storeID);
    if (db.unreleasedApps().contains(*app.id))
        db.setUnreleased(*stored.id, true);

    std::vector<int64_t> phraseIDs;
    for (const TrackingRow& row : db.trackings()) {
        if (row.app.id != app.id)
            continue;
        const Market market = Market::on(on, row.phrase.market.country, row.phrase.market.language);
        // The shared conceptID ties the new phrase to the one it copies.
        const Phrase phrase = db.addPhrase(row.phrase.conceptID, market, row.phrase.text);
        if (phrase.id)
            phraseIDs.push_back(*phrase.id);
    }
    db.track(*stored.id, phraseIDs, today);
    return stored;
}

}  // namespace quorvel::AppAdder
