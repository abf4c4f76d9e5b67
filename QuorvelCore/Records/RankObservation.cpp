/*
 * Translates rank observations between table rows and typed values. A status is spread over five
 * columns by StatusColumns::of, and StatusColumns::status turns such columns back, throwing a
 * corrupt-storage error when they do not fit together. fromRow parses the day, gathers the status
 * columns, lets status() judge them, and only then reads the remaining fields, so the first bad
 * column decides which error is thrown.
 */
#include "QuorvelCore/Records/RankObservation.h"

#include <charconv>
#include <string_view>

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// A decimal integer with an optional leading sign and nothing else.
std::optional<int64_t> decimalInteger(std::string_view text) {
    // std::from_chars accepts a minus but no plus, so a plus is stripped here. A digit must follow
    // it, otherwise "+-5" would pass as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: the error code catches text without digits and values beyond 64
    // bits, the end pointer catches trailing characters, as in "12a".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One overload per alternative of the status variant, so a new alternative fails to compile until
// its columns are decided here. The kind texts must match those compared in StatusColumns::status,
// or written rows could not be read back.
struct Spread {
    StatusColumns operator()(const ObservationStatus::Measured& c) const {
        return {"measured", c.rank, c.min, c.max, std::nullopt};
    }
    StatusColumns operator()(const ObservationStatus::NotRanked& c) const {
        // The cap travels as text because it shares the detail column with reasons: a cap of 200
        // is stored as "200" and read back through decimalInteger.
        return {"notRanked", std::nullopt, std::nullopt, std::nullopt, std::to_string(c.cap)};
    }
    StatusColumns operator()(const ObservationStatus::Corrected& c) const {
        return {"corrected", c.rank, std::nullopt, std::nullopt, c.to};
    }
    StatusColumns operator()(const ObservationStatus::Suspect& c) const {
        return {"suspect", c.rank, std::nullopt, std::nullopt, c.reason};
    }
    StatusColumns operator()(const ObservationStatus::Failed& c) const {
        return {"failed", std::nullopt, std::nullopt, std::nullopt, std::string(storedValue(c.reason))};
    }
    StatusColumns operator()(const ObservationStatus::Skipped& c) const {
        return {"skipped", std::nullopt, std::nullopt, std::nullopt, std::string(storedValue(c.reason))};
    }
};

}  // namespace

StatusColumns StatusColumns::of(const ObservationStatus& status) {
    return std::visit(Spread{}, status.value());
}

ObservationStatus StatusColumns::status() const {
    if (kind == "measured") {
        // Only a measured status insists on a rank; corrected and suspect hand on an absent rank
        // as it is.
        if (!rank)
            throw StorageError::corrupt("measured without rank");
        return ObservationStatus::measured(*rank, rankMin, rankMax);
    }
    if (kind == "notRanked") {
        std::optional<int64_t> cap = detail ? decimalInteger(*detail) : std::nullopt;
        if (!cap)
            throw StorageError::corrupt("notRanked cap");
        return ObservationStatus::notRanked(*cap);
    }
    if (kind == "corrected")
        return ObservationStatus::corrected(detail.value_or(""), rank);
    if (kind == "suspect")
        return ObservationStatus::suspect(detail.value_or(""), rank);
    if (kind == "failed") {
        std::optional<FailureReason> reason = detail ? parseFailureReason(*detail) : std::nullopt;
        if (!reason)
            throw StorageError::corrupt("failure reason");
        return ObservationStatus::failed(*reason);
    }
    if (kind == "skipped") {
        std::optional<SkipReason> reason = detail ? parseSkipReason(*detail) : std::nullopt;
        if (!reason)
            throw StorageError::corrupt("skip reason");
        return ObservationStatus::skipped(*reason);
    }
    throw StorageError::corrupt("status kind");
}

RankObservation RankObservation::fromRow(const SQLiteRow& row) {
    auto day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    if (!day)
        throw StorageError::corrupt("observation day");

    // These three columns are read for every kind, since status() needs the kind to choose a case
    // and most cases use the rank or the detail.
    StatusColumns columns;
    columns.detail = RowDecoding::optional<std::string>(row, "detail");
    columns.rank = RowDecoding::optional<int64_t>(row, "rank");
    columns.kind = RowDecoding::required<std::string>(row, "status_kind");
    // For other kinds the range stays unset, as status() does not look at it.
    if (columns.kind == "measured") {
        columns.rankMin = RowDecoding::optional<int64_t>(row, "rank_min");
        columns.rankMax = RowDecoding::optional<int64_t>(row, "rank_max");
    }

    RankObservation observation;
    observation.day = *day;
    observation.status = columns.status();
    observation.appID = RowDecoding::required<int64_t>(row, "app_id");
    observation.phraseID = RowDecoding::required<int64_t>(row, "phrase_id");
    observation.sample = RowDecoding::required<int64_t>(row, "sample");
    observation.samples = RowDecoding::optional<int64_t>(row, "samples");
    observation.totalCount = RowDecoding::optional<int64_t>(row, "total_count");
    observation.measuredAt = RowDecoding::required<Instant>(row, "measured_at");
    observation.source = RowDecoding::required<std::string>(row, "source");
    observation.rawRef = RowDecoding::optional<std::string>(row, "raw_ref");
    observation.runID = RowDecoding::optional<int64_t>(row, "run_id");
    return observation;
}

}  // namespace quorvel
