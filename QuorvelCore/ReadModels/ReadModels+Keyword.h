#pragma once
// The keyword detail of one tracked phrase and its parts. Pure reads; each query is its own read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

class History;
class QuorvelDatabase;

namespace ReadModels {

// The phrase's detail over a window of `days` days ending today. Throws
// StorageError::corrupt("unknown phrase <id>") for an app without id or a phrase id no phrase has,
// else the database's error.
KeywordDetailModel keyword(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, int64_t days,
                           Day today, const Calendar& calendar);

// Today's stored results of the phrase (yesterday's when today has none), each moved against the
// results of 7 days before.
std::vector<SerpRow> serp(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID,
                          const std::string& country, Day today);

// The lines telling how the reading was measured, in the interface language. `provisional` is the
// number of today's samples when the reading is today's provisional one.
Provenance provenance(const RankObservation& reading, const Market& market, const QuorvelDatabase& db,
                      const Calendar& calendar, std::optional<int64_t> provisional);

struct ProvisionalReading {
    RankObservation latest{};
    int64_t count = 0;

    bool operator==(const ProvisionalReading&) const = default;
};
// Today's usable samples (not failed): the latest measured one and their number.
std::optional<ProvisionalReading> provisional(const QuorvelDatabase& db, int64_t appID, int64_t phraseID,
                                              Day today);

// The smallest measured rank, the earliest of equal ones.
std::optional<BestRank> bestRank(const std::vector<RankObservation>& observations);

// Base rank minus latest rank over about a week, 0 within the readings' spread; none unless both
// readings are measured.
std::optional<int64_t> weeklyDelta(const History& history, int64_t phraseID, Day today);

}  // namespace ReadModels

}  // namespace quorvel
