#pragma once
// How far the first measuring pass of some apps has got on one day, read from the database alone:
// listings read, markets self-checked, searches made, and the newest results. It knows nothing of the
// running task, so it can be read again at any moment while the run writes.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

class QuorvelDatabase;

struct FirstMeasurement {
    // One measured search.
    struct Result {
        std::string phrase;  // the phrase's text
        Market market;
        ObservationStatus status;
        Instant at{};  // the observation's measuredAt

        bool operator==(const Result&) const = default;
    };

    enum class Phase { reading, checking, searching, firstPassDone };

    int64_t listingsRead = 0;    // of the listings, those with a snapshot of the day
    int64_t listings = 0;        // distinct (app, country) pairs of the trackings measured
    int64_t checked = 0;         // of the markets, those with a self-check record of the day
    int64_t markets = 0;         // distinct store markets of the trackings measured
    int64_t searched = 0;        // of the searches, the phrases with a first-sample observation of the day
    int64_t searches = 0;        // distinct phrases of the trackings measured
    std::vector<Result> latest;  // the newest result per phrase, newest first

    // The progress of the apps' trackings that count on `day` (since on or before it); apps without
    // id are left out. At most `latest` results. Throws the database's errors; nothing partial.
    static FirstMeasurement read(const QuorvelDatabase& db, const std::vector<TrackedApp>& apps, Day day,
                                 int64_t latest);

    // The stage the measure step shows: every search made, some made, some market checked, or still
    // reading listings.
    Phase phase() const;

    bool operator==(const FirstMeasurement&) const = default;
};

}  // namespace quorvel
