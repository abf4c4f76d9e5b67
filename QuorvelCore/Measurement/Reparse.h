#pragma once
// Reading a past day again from the raw archive, so that a day can be re-measured after a parser
// changes: every sample observation whose answer is still archived is parsed with the current
// readers and given its status again, and the day's final values are recomputed from the result.
//
// Nothing here is called by the programs; it needs only the database, the archive and two days.
// Answers that are gone or no longer parse are counted, never thrown.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

class QuorvelDatabase;
class RawArchive;
struct SearchPage;

namespace Reparse {

struct Report {
    int64_t reparsed = 0;  // samples read and parsed again, their status recomputed
    int64_t missing = 0;   // samples whose answer was not available (no rawRef, or a file gone or broken)
    int64_t failed = 0;    // samples whose answer was read but no longer parses

    bool operator==(const Report&) const = default;
};

// What the walk over one day's observations gives, before anything is written.
struct Walk {
    Report report{};
    std::vector<RankObservation> observations{};  // the day's list with the rebuilt ones in place
    std::vector<RankObservation> rebuilt{};       // the rebuilt samples, in walk order
    std::vector<StoreApp> storeApps{};            // the top ten of each first sample's page, once per page
};

// The page of an archived answer, read with the current parser of the phrase's store and its text
// (and, for the App Store and iPad, its storefront). Throws what the parser throws.
SearchPage parse(std::string_view body, const Phrase& phrase);

// Walks the observations in order. Finals, observations of a phrase or app not in the maps and
// observations without rawRef stay unchanged; a missing rawRef counts as missing unless the sample
// had failed, as no answer was ever received for it.
Walk walk(const std::vector<RankObservation>& observations, const std::map<int64_t, Phrase>& phrases,
          const std::map<int64_t, TrackedApp>& apps, const RawArchive& archive);

// Reads `day` again and writes, in one transaction, the rebuilt samples, the store apps of their
// pages and the day results computed from them (closing when `day` lies before `today`). Throws the
// errors of the database reads, of the day results and of the write; nothing is written before the
// write, so a failure leaves the day as it was. The second form takes the current instant.
Report day(Day day, const QuorvelDatabase& db, const RawArchive& archive, Day today);
Report day(Day day, const QuorvelDatabase& db, const RawArchive& archive, Day today, Instant now);

}  // namespace Reparse
}  // namespace quorvel
