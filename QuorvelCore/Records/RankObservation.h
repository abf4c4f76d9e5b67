#pragma once
// One rank reading of one app for one phrase on one day. A day holds any number of numbered samples
// (0, 1, 2 ...) and at most one final value (sample RankObservation::final); (day, appID, phraseID,
// sample) identifies an observation.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Records/ObservationStatus.h"

namespace quorvel {

class SQLiteRow;

struct RankObservation {
    // The sample number of the day's final value.
    static constexpr int64_t final = -1;

    Day day{};
    int64_t appID = 0;
    int64_t phraseID = 0;
    int64_t sample = 0;
    ObservationStatus status{};
    std::optional<int64_t> samples{};     // how many samples the value summarises
    std::optional<int64_t> totalCount{};  // how many results the store's search returned
    Instant measuredAt{};
    // The reader that measured it (Store's source name), or "quorvel" for a value the system writes
    // itself when it closes a past day.
    std::string source{};
    std::optional<std::string> rawRef{};  // path of the raw answer relative to the raw archive folder
    std::optional<int64_t> runID{};       // absent when no run is recorded or the run row is gone

    // A row of table observation with all its columns. Fails at the first problem, in this order:
    // StorageError::corrupt "observation day" for a day that is no day; then the status columns
    // (StatusColumns::status); then the other columns.
    static RankObservation fromRow(const SQLiteRow& row);

    // fromRow for every row of one statement, its columns looked up once from the first row.
    class Decoder {
      public:
        explicit Decoder(const SQLiteRow& row);
        RankObservation operator()(const SQLiteRow& row) const;

      private:
        int day_, appID_, phraseID_, sample_, kind_, rank_, rankMin_, rankMax_, detail_, samples_,
            totalCount_, measuredAt_, source_, rawRef_, runID_;
    };

    bool operator==(const RankObservation&) const = default;
};

// The status held by the status columns at those indexes of the row, as StatusColumns::status reads
// it, the texts read in place. Throws as fromRow does for these columns.
struct StatusColumnIndexes {
    int kind, rank, rankMin, rankMax, detail;
};
ObservationStatus statusOfRow(const SQLiteRow& row, const StatusColumnIndexes& columns);

// A status spread over the five status columns of table observation:
//   measured(r, min, max)  "measured"  rank r, rank_min min, rank_max max, detail NULL
//   notRanked(cap)         "notRanked" detail the cap in decimal digits
//   corrected(to, r)       "corrected" rank r, detail to
//   suspect(reason, r)     "suspect"   rank r, detail reason
//   failed(reason)         "failed"    detail the FailureReason's stored value
//   skipped(reason)        "skipped"   detail the SkipReason's stored value
// Columns not named are NULL.
struct StatusColumns {
    std::string kind{};  // status_kind
    std::optional<int64_t> rank{};
    std::optional<int64_t> rankMin{};
    std::optional<int64_t> rankMax{};
    std::optional<std::string> detail{};

    static StatusColumns of(const ObservationStatus& status);

    // The status the columns hold. rankMin and rankMax are read only for "measured". NULL detail of
    // "corrected" and "suspect" reads as the empty text. Throws StorageError::corrupt with
    // "measured without rank", "notRanked cap" (detail NULL or not a decimal integer, optionally
    // signed), "failure reason", "skip reason" (detail NULL or no stored value) or "status kind"
    // (any other kind; the comparison is exact).
    ObservationStatus status() const;

    bool operator==(const StatusColumns&) const = default;
};

}  // namespace quorvel
