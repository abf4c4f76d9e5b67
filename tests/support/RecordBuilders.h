#pragma once
// Records that several test files build the same way.
#include <cstdint>
#include <string>
#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel::testing {

// A market taken as it is given, without the normalising of Market::make (as a stored row may hold it).
inline Market rawMarket(Store store, std::string country, std::string language) {
    Market market;
    market.store = store;
    market.country = std::move(country);
    market.language = std::move(language);
    return market;
}

// One observation of the app on the phrase: its day, sample (RankObservation::final for the day's
// value) and status, when and by which reader it was measured; the other fields left empty.
inline RankObservation observationOf(Day day, int64_t app, int64_t phrase, int64_t sample,
                                     ObservationStatus status, Instant measuredAt,
                                     std::string source = "appstore-native") {
    RankObservation observation;
    observation.day = day;
    observation.appID = app;
    observation.phraseID = phrase;
    observation.sample = sample;
    observation.status = std::move(status);
    observation.measuredAt = measuredAt;
    observation.source = std::move(source);
    return observation;
}

// The app saved as followed (or as the user's own).
inline TrackedApp followApp(QuorvelDatabase& db, Store store, const std::string& storeID,
                            const std::string& name, bool isMine) {
    TrackedApp app;
    app.store = store;
    app.storeID = storeID;
    app.name = name;
    app.isMine = isMine;
    return db.upsert(app);
}

// The ids of one app tracked on one phrase.
struct TrackedPair {
    int64_t app = 0;
    int64_t phrase = 0;
};

// The app `storeID` of the market's store, named "App <storeID>", tracked on the phrase `text` of a
// concept of its own since `since`.
inline TrackedPair trackApp(QuorvelDatabase& db, const Market& market, const std::string& storeID,
                            const std::string& text, Day since) {
    TrackedApp app;
    app.store = market.store;
    app.storeID = storeID;
    app.name = "App " + storeID;
    app = db.upsert(app);
    const Phrase phrase = db.addPhrase(db.addConcept(text).id.value(), market, text);
    db.track(*app.id, *phrase.id, since);
    return {*app.id, *phrase.id};
}

// One App Store app, "Panda" (123), tracked since `since` on two phrases of one concept on the App Store
// "us": "panda" and "bear".
struct PandaTracking {
    int64_t app = 0;
    int64_t panda = 0;
    int64_t bear = 0;
};

inline PandaTracking trackPanda(QuorvelDatabase& db, Day since) {
    TrackedApp tracked;
    tracked.store = Store::appStore;
    tracked.storeID = "123";
    tracked.name = "Panda";
    PandaTracking ids;
    ids.app = *db.upsert(tracked).id;
    const int64_t conceptID = *db.addConcept("panda").id;
    ids.panda = *db.addPhrase(conceptID, Market::make(Store::appStore, "us", "en"), "panda").id;
    ids.bear = *db.addPhrase(conceptID, Market::make(Store::appStore, "us", "en"), "bear").id;
    db.track(ids.app, {ids.panda, ids.bear}, since);
    return ids;
}

}  // namespace quorvel::testing
