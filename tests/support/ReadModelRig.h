#pragma once
// A small hand-built database for the read-model tests: apps, phrases, trackings, observations and
// search results written through the database's own queries.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel::testing {

class ReadModelRig : public RivalRig {
  public:
    using RivalRig::RivalRig;

    // A phrase under the concept of that label (created when new).
    Phrase phraseOf(const std::string& concept_, const Market& market, const std::string& text) const {
        Concept idea = db->addConcept(concept_);
        return db->addPhrase(*idea.id, market, text);
    }

    // An observation of the app on the phrase; sample -1 is the day's final value. The time is the
    // day at `clock` (UTC).
    RankObservation observe(const TrackedApp& app, const Phrase& phrase, const std::string& day,
                            ObservationStatus status, int64_t sample = RankObservation::final,
                            const std::string& clock = "06:00:00.000", int64_t samples = 3,
                            const std::string& source = "appstore-native") const {
        RankObservation observation;
        observation.day = testvalues::day(day);
        observation.appID = *app.id;
        observation.phraseID = *phrase.id;
        observation.sample = sample;
        observation.status = std::move(status);
        observation.samples = samples;
        observation.measuredAt = testvalues::at(day + " " + clock);
        observation.source = source;
        ObservationStore::record(*db, observation);
        return observation;
    }

    void results(const Phrase& phrase, const std::string& day,
                 const std::vector<std::string>& storeIDs) const {
        std::vector<SearchEntry> entries;
        for (const std::string& id : storeIDs)
            entries.push_back(SearchEntry{id, "App " + id, std::nullopt});
        ObservationStore::saveSerp(*db, testvalues::day(day), *phrase.id, entries);
    }
};

}  // namespace quorvel::testing
