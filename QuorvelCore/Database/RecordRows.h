#pragma once
// The records read back from the rows of their tables, and the column form of an observation's
// status. Each decoder fails at the first problem: StorageError::corrupt for a stored value that does
// not read, and the access layer's decoding error (RowDecoding) for a column that is missing, NULL
// where required or of the wrong kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/Experiment.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

namespace RecordRows {

// Far past any store's list (the deepest reads 250, StoreConstants::appStoreCap): a stored rank or
// result cap past it is no reading of a search, and a million ranks of it still sum within 64 bits.
inline constexpr int64_t rankBound = 10'000;

// The bound as every reader of a stored rank, result cap or list length applies it: the value when
// it lies in `lowest` through rankBound, else throws StorageError::corrupt(damage), the text that
// reader gives any damaged row. So nothing made of these values (sums, spans, a chart's axis) can
// overflow or turn negative.
int64_t withinRankBound(int64_t value, int64_t lowest, const char* damage);

// A stored rank (rank, rank_min, rank_max of any status) as a place in a store's list: 1 through
// rankBound, else StorageError::corrupt("rank out of bounds"). The readers of statuses refuse a
// result cap past the bound as "notRanked cap", and the chart ranks either past it as "chart_rank".
int64_t checkedRank(int64_t rank);
std::optional<int64_t> checkedRank(std::optional<int64_t> rank);

// A row of table app with all its columns (id, store, store_id, name, is_mine, label). Throws
// StorageError::corrupt("app store") for a store text that is no stored value.
TrackedApp trackedApp(const SQLiteRow& row);

// A row of phrase joined with its market, with the columns id, concept_id, text, store, country,
// language, storefront_id. Throws StorageError::corrupt("market store") for a store text that is
// no stored value. Country and language are lower-cased as Market::make does.
Phrase phrase(const SQLiteRow& row);

// A row of the joined read of trackings, with the columns app_id, app_store, store_id, name,
// is_mine, app_label, phrase_id, text, concept_id, concept_label, since, market_store, country,
// language, storefront_id. Throws StorageError::corrupt("tracking row") when app_store or
// market_store is no stored value or since is no day.
TrackingRow trackingRow(const SQLiteRow& row);

// trackingRow for the many rows of one statement: the columns are looked up by name once, on the
// first row, and each row's values are read in place. Gives what trackingRow gives, errors included.
class TrackingRowDecoder {
  public:
    TrackingRow operator()(const SQLiteRow& row);

  private:
    static constexpr size_t columnCount = 15;
    std::array<int, columnCount> columns_{};
    bool resolved_ = false;
};

// The app, phrase, market and text of the rows trackingRow reads, into `keys`: the columns are
// looked up once, each market is decoded once, and the rest of each row is checked as trackingRow
// checks it, with its errors.
class TrackingKeyDecoder {
  public:
    explicit TrackingKeyDecoder(TrackingKeys& keys) : keys_(keys) {}
    void operator()(const SQLiteRow& row);
    // The label of each concept met, and the country of each of keys.markets as stored: the
    // trackings' order is by these texts as they are stored.
    const std::unordered_map<int64_t, std::string>& conceptLabels() const { return labels_; }
    std::vector<std::string> storedCountries() const;

  private:
    // A market as its row stores it; the n-th is keys_.markets[n].
    struct StoredMarket {
        std::string store, country, language;
        std::optional<std::string> storefrontID;
    };

    TrackingKeys& keys_;
    std::array<int, 15> columns_{};
    bool resolved_ = false;
    std::vector<StoredMarket> stored_;
    size_t last_ = 0;  // the row before's, tried first
    std::unordered_map<int64_t, std::string> labels_;
};

// A row of table observation with all its columns. Fails at the first problem, in this order:
// StorageError::corrupt "observation day" for a day that is no day; then the status columns
// (StatusColumns::status); then the other columns.
RankObservation rankObservation(const SQLiteRow& row);

// rankObservation for every row of one statement, its columns looked up once from the first row.
class RankObservationDecoder {
  public:
    explicit RankObservationDecoder(const SQLiteRow& row);
    RankObservation operator()(const SQLiteRow& row) const;

  private:
    int day_, appID_, phraseID_, sample_, kind_, rank_, rankMin_, rankMax_, detail_, samples_, totalCount_,
        measuredAt_, source_, rawRef_, runID_;
};

// The status held by the status columns at those indexes of the row, as StatusColumns::status reads
// it, the texts read in place. Throws as rankObservation does for these columns.
struct StatusColumnIndexes {
    int kind, rank, rankMin, rankMax, detail;
};
ObservationStatus observationStatus(const SQLiteRow& row, const StatusColumnIndexes& columns);
// observationStatus of the five status columns from `first` on, whose cells the caller has read in
// place (`cells`, kind first). Nearly every row is a measured one with integer ranks and no detail:
// that one is made from the cells as they are, the ranks bounded as above; any other is read as
// above. The same status and the same errors either way.
ObservationStatus observationStatus(const SQLiteRow& row, std::span<const SQLiteRow::Cell, 5> cells,
                                    int first);

// A row of table experiment with (at least) the columns id, change_id, app_id, country,
// opened_on, verdict_on. Throws StorageError::corrupt("experiment") when either day is no day.
Experiment experiment(const SQLiteRow& row);

// A row of table alert with the columns id, day, kind, subject, message, created_at, notified.
// Throws StorageError::corrupt("alert") when day is no day or kind no stored value.
Alert alert(const SQLiteRow& row);

// A row of table canary read as the record of `day`; a NULL verdict is absent. Throws SQLiteError
// (SQLITE_MISMATCH) for a missing text or an unreadable time.
CanaryRecord canaryRecord(const SQLiteRow& row, Day day);

// A row of table chart_rank with all its columns. Throws StorageError::corrupt("chart_rank") for
// a day or chart text that does not read, or a rank or a length past rankBound, and the access
// layer's decoding error for a column of the wrong kind.
ChartRank chartRank(const SQLiteRow& row);

// A row of table change_event with the columns id, app_id, country, field, before, after, day.
// Throws StorageError::corrupt("change_event") when field is no listing field or day no day.
ChangeEvent changeEvent(const SQLiteRow& row);

}  // namespace RecordRows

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
    // "measured without rank", "rank out of bounds" (a rank read that RecordRows::checkedRank refuses),
    // "notRanked cap" (detail NULL, not a decimal integer, optionally signed, or past
    // RecordRows::rankBound), "failure reason", "skip reason" (detail NULL or no stored value) or
    // "status kind" (any other kind; the comparison is exact).
    ObservationStatus status() const;

    bool operator==(const StatusColumns&) const = default;
};

}  // namespace quorvel
