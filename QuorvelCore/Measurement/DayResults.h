#pragma once
// The day result of each tracking row: the one value (sample RankObservation::final) that every
// reader, chart and alert takes for a day, made from the day's samples. Pure over values read from
// the database; the caller records what comes back.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

class QuorvelDatabase;

namespace DayResults {

// What closing a day found beside its finals.
struct Closing {
    int64_t failed = 0;                // rows closed as failed because nothing usable was measured
    std::optional<std::string> why{};  // why the day has no measurement, when that is known
    int64_t runFailed = 0;             // of `failed`, those failed because measuring failed

    bool operator==(const Closing&) const = default;
};

// Why a row has no measurement at all on a day: an explanation for the user, when there is one, and
// the status its day result takes.
using Cause = std::pair<std::optional<std::string>, ObservationStatus>;

struct Results {
    std::vector<RankObservation> finals{};
    Closing closing{};
};

// The day results of the rows, in row order. During the day (`closing` false) only rows with three
// usable samples get one; a closed day also gives rows with fewer, and rows without any usable
// sample a final that says why. Throws the database's errors.
Results results(Day day, const std::vector<TrackingRow>& rows, bool closing,
                const std::vector<RankObservation>& observations, const QuorvelDatabase& db, Instant now);

// The source of a value made from several samples: the first one's reader, then "@" and the
// samples' tags sorted and each once, when any has a tag.
std::string mergedSource(const std::vector<RankObservation>& observations);

// Market key (as "ios:us") to "cross-check" or "canary", from the day's failed self-checks; an
// emptied answer (emptiedPhrases) holds its own phrase alone.
std::map<std::string, std::string> suspectMarkets(Day day, const QuorvelDatabase& db);

// The market keys and phrase texts whose answers the day's samples found emptied after results.
std::set<std::pair<std::string, std::string>> emptiedPhrases(Day day, const QuorvelDatabase& db);

// Why a row without any measurement on the day has none, from the day's runs as seen at `now`.
Cause untriedCause(Day day, const QuorvelDatabase& db, Instant now);

}  // namespace DayResults
}  // namespace quorvel
