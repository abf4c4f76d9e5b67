/*
 * Puts apps into the database by four routes: looked up in a store, linked to a store id, entered
 * before release, or copied to a second store. A lookup stores its app only after the store has
 * answered with a name or reading for the reference. Steps that work on an existing app need its
 * database id, so routes that create a row upsert first and use the id of the returned app for
 * marks and trackings.
 */
#include "QuorvelCore/Onboarding/AppAdder.h"

#include <cstdint>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::AppAdder {

std::string draftID() {
    // Eight characters of a random UUID in lower case, giving ids shaped like draft-3f9a01bc.
    return "draft-" + lowercased(Random::uuid().substr(0, 8));
}

TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, const QuorvelDatabase& db, const Fetcher& fetcher,
               const std::string& country, const std::string& language) {
    const bool play = reference.kind == AppReference::Kind::googlePlay;
    const HTTPRequest request = play ? PlayDetails::request(reference.id, language, country)
                                     : ITunesLookup::request({reference.id}, country);
    const FetchOutcome outcome = fetcher.fetch(request, std::nullopt, Fetcher::Patience::background);
    if (outcome.kind == FetchOutcome::Kind::offline)
        throw Error::storeUnavailable(FailureReason::offline);
    if (outcome.kind == FetchOutcome::Kind::failed) {
        // These two reasons are reported as the store not knowing the reference; any other failure
        // keeps its own reason, so a caller can tell a wrong id from a store that could not be
        // reached.
        if (outcome.reason == FailureReason::invalidResponse || outcome.reason == FailureReason::appNotFound)
            throw Error::notFound(reference.id);
        throw Error::storeUnavailable(outcome.reason);
    }

    TrackedApp app;
    app.storeID = reference.id;
    app.isMine = isMine;
    app.label = label;
    if (play) {
        const ListingSnapshot snapshot = PlayDetails::parse(outcome.response.body);
        const auto name = snapshot.fields.find(ListingField::name);
        // The name decides whether the page counts as an app: without one, nothing is stored.
        if (name == snapshot.fields.end())
            throw Error::notFound(reference.id);
        app.store = Store::googlePlay;
        app.name = name->second;
    } else {
        const std::map<std::string, LookupReading> readings = ITunesLookup::parse(outcome.response.body);
        const auto reading = readings.find(reference.id);
        if (reading == readings.end())
            throw Error::notFound(reference.id);
        // The requested store is used only if it is an Apple one. With none given, or with Google
        // Play, the store comes from the lookup reading.
        app.store = as && isApple(*as) ? *as : reading->second.appleStore();
        app.name = reading->second.name;
    }
    return db.upsert(app);
}

TrackedApp link(const TrackedApp& app, const std::string& storeID, const std::string& name,
                const QuorvelDatabase& db) {
    if (!app.id)
        throw Error::notFound(app.storeID);
    return StoreAppStore::relink(db, *app.id, storeID, name);
}

TrackedApp addUnreleased(const std::string& name, Store store, const std::optional<std::string>& storeID,
                         bool isMine, const QuorvelDatabase& db) {
    std::string id = storeID ? trimmingWhitespace(*storeID) : std::string();
    // An id of nothing but spaces is trimmed to empty and gets a draft id, just like one not
    // given.
    if (id.empty())
        id = draftID();
    const TrackedApp stored = db.upsert(TrackedApp{std::nullopt, store, id, name, isMine, std::nullopt});
    // The mark is set by database id, so it can only follow the upsert.
    if (stored.id)
        StoreAppStore::setUnreleased(db, *stored.id, true);
    return stored;
}

TrackedApp alsoMeasure(const TrackedApp& app, Store on, const QuorvelDatabase& db, Day today) {
    // The same store id is reused for the new row, so both stores must be other than Google Play,
    // and they must differ.
    if (!app.id || app.store == Store::googlePlay || on == Store::googlePlay || on == app.store)
        throw Error::notFound(app.storeID);
    const TrackedApp stored =
        db.upsert(TrackedApp{std::nullopt, on, app.storeID, app.name, app.isMine, app.label});
    if (!stored.id)
        throw Error::notFound(app.storeID);
    // The new row has an id of its own and does not inherit the mark from the first.
    if (StoreAppStore::unreleasedApps(db).contains(*app.id))
        StoreAppStore::setUnreleased(db, *stored.id, true);

    std::vector<int64_t> phraseIDs;
    for (const TrackingRow& row : db.trackings()) {
        if (row.app.id != app.id)
            continue;
        const Market market = Market::on(on, row.phrase.market.country, row.phrase.market.language);
        // Concept, text, country and language carry over and only the market's store changes,
        // which keeps the new phrase under the same concept as the tracked one.
        const Phrase phrase = db.addPhrase(row.phrase.conceptID, market, row.phrase.text);
        if (phrase.id)
            phraseIDs.push_back(*phrase.id);
    }
    // All phrases are tracked in one call, with today passed as the day, whatever day the original
    // rows began.
    db.track(*stored.id, phraseIDs, today);
    return stored;
}

std::string Error::plainText() const {
    // Only this kind reads the failure reason; otherwise the text is built from the reference.
    if (kind_ == Kind::storeUnavailable)
        return Strings::Errors::failure(reason_);
    return Strings::Errors::storeDoesNotKnow(reference_);
}

}  // namespace quorvel::AppAdder
