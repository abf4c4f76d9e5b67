/*
 * Turns a stored observation row into a RankObservation, and a status into its five columns and
 * back. The decoder reads the day, hands the status columns to observationStatus, and then fills
 * in the remaining fields. observationStatus builds a measured status itself and passes the other
 * kinds through StatusColumns::status, which holds their rules. Both routes share the rank checks,
 * so a rank out of bounds gives the same error on either.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include <sqlite3.h>

#include <charconv>
#include <limits>
#include <string_view>

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// A decimal integer with an optional leading sign and nothing else.
std::optional<int64_t> decimalInteger(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so a plus is stripped here. The digit check
    // after it keeps "+-5" from passing as -5 and refuses a lone "+".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so without the end check "250x"
    // would read as 250. Empty text and a value past 64 bits come back as an error code.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool integerOrNull(const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_NULL || cell.kind == SQLITE_INTEGER;
}

std::optional<int64_t> integerOf(const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_INTEGER ? std::optional(cell.integer) : std::nullopt;
}

// The visitor behind StatusColumns::of. The braces fill kind, rank, rankMin, rankMax and detail in
// that order, so reordering the fields of StatusColumns would shift values between columns. A cap
// of 250 becomes the detail "250", which status() parses back.
struct Spread {
    StatusColumns operator()(const ObservationStatus::Measured& c) const {
        return {"measured", c.rank, c.min, c.max, std::nullopt};
    }
    StatusColumns operator()(const ObservationStatus::NotRanked& c) const {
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

int64_t RecordRows::withinRankBound(int64_t value, int64_t lowest, const char* damage) {
    // Both ends are inclusive: with a lowest of 1, the values 1 and 10000 pass, while 0 and 10001
    // throw.
    if (value < lowest || value > rankBound)
        throw StorageError::corrupt(damage);
    return value;
}

int64_t RecordRows::checkedRank(int64_t rank) {
    return withinRankBound(rank, 1, "rank out of bounds");
}

std::optional<int64_t> RecordRows::checkedRank(std::optional<int64_t> rank) {
    if (rank)
        checkedRank(*rank);
    return rank;
}

StatusColumns StatusColumns::of(const ObservationStatus& status) {
    return std::visit(Spread{}, status.value());
}

// Compares the kind text in turn and falls through to the throw at the end, so a new status kind
// needs a branch here as well as an overload in Spread.
ObservationStatus StatusColumns::status() const {
    if (kind == "measured") {
        if (!rank)
            throw StorageError::corrupt("measured without rank");
        return ObservationStatus::measured(RecordRows::checkedRank(*rank), RecordRows::checkedRank(rankMin),
                                           RecordRows::checkedRank(rankMax));
    }
    if (kind == "notRanked") {
        // Absent detail and unreadable text both end as an empty cap and the same error. For
        // example, "250" and "+250" give 250, while "10001" parses but is then refused by the
        // bound.
        std::optional<int64_t> cap = detail ? decimalInteger(*detail) : std::nullopt;
        if (!cap)
            throw StorageError::corrupt("notRanked cap");
        // Only the top is bounded: a cap below 1 reads as stored.
        return ObservationStatus::notRanked(
            RecordRows::withinRankBound(*cap, std::numeric_limits<int64_t>::min(), "notRanked cap"));
    }
    if (kind == "corrected")
        return ObservationStatus::corrected(detail.value_or(""), RecordRows::checkedRank(rank));
    if (kind == "suspect")
        return ObservationStatus::suspect(detail.value_or(""), RecordRows::checkedRank(rank));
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

ObservationStatus RecordRows::observationStatus(const SQLiteRow& row, const StatusColumnIndexes& columns) {
    // The kind and detail are read in place: a measured row, the common one, copies no text.
    std::optional<std::string_view> detail = RowDecoding::optionalText(row, columns.detail);
    // Detail and rank are both decoded before the kind is looked at, so a decoding failure in
    // either is reported ahead of one in the kind, whatever status the row holds.
    std::optional<int64_t> rank = RowDecoding::optional<int64_t>(row, columns.rank);
    std::optional<std::string_view> kind = RowDecoding::optionalText(row, columns.kind);
    if (!kind)
        RowDecoding::required<std::string>(row, columns.kind);  // throws the NULL mismatch
    if (*kind == "measured") {
        std::optional<int64_t> rankMin = RowDecoding::optional<int64_t>(row, columns.rankMin);
        std::optional<int64_t> rankMax = RowDecoding::optional<int64_t>(row, columns.rankMax);
        if (!rank)
            throw StorageError::corrupt("measured without rank");
        return ObservationStatus::measured(checkedRank(*rank), checkedRank(rankMin), checkedRank(rankMax));
    }
    // StatusColumns owns its strings, so the two views are copied here. The rank bounds stay
    // empty, since status() reads them for measured alone and that kind has already returned.
    StatusColumns status;
    status.kind = std::string(*kind);
    status.rank = rank;
    if (detail)
        status.detail = std::string(*detail);
    return status.status();
}

ObservationStatus RecordRows::observationStatus(const SQLiteRow& row,
                                                std::span<const SQLiteRow::Cell, 5> cells, int first) {
    // Taken only when the cells' kinds already fit; any other row falls to the call below, which
    // decodes it again by index. The detail is checked though unused, so that a wrong kind there
    // is not passed over. The cells "measured", 12, 10, 15, NULL give rank 12, min 10 and max 15.
    if (cells[0].kind == SQLITE_TEXT && cells[0].text == "measured" && cells[1].kind == SQLITE_INTEGER &&
        integerOrNull(cells[2]) && integerOrNull(cells[3]) &&
        (cells[4].kind == SQLITE_NULL || cells[4].kind == SQLITE_TEXT))
        return ObservationStatus::measured(checkedRank(cells[1].integer), checkedRank(integerOf(cells[2])),
                                           checkedRank(integerOf(cells[3])));
    return observationStatus(row, {first, first + 1, first + 2, first + 3, first + 4});
}

RankObservation RecordRows::rankObservation(const SQLiteRow& row) {
    return RankObservationDecoder(row)(row);
}

// Only the positions are kept, not the row, so the decoder fits rows whose columns stand in the
// same order as in this one.
RecordRows::RankObservationDecoder::RankObservationDecoder(const SQLiteRow& row)
    : day_(row.columnIndex("day")),
      appID_(row.columnIndex("app_id")),
      phraseID_(row.columnIndex("phrase_id")),
      sample_(row.columnIndex("sample")),
      kind_(row.columnIndex("status_kind")),
      rank_(row.columnIndex("rank")),
      rankMin_(row.columnIndex("rank_min")),
      rankMax_(row.columnIndex("rank_max")),
      detail_(row.columnIndex("detail")),
      samples_(row.columnIndex("samples")),
      totalCount_(row.columnIndex("total_count")),
      measuredAt_(row.columnIndex("measured_at")),
      source_(row.columnIndex("source")),
      rawRef_(row.columnIndex("raw_ref")),
      runID_(row.columnIndex("run_id")) {}

RankObservation RecordRows::RankObservationDecoder::operator()(const SQLiteRow& row) const {
    std::optional<std::string_view> dayText = RowDecoding::optionalText(row, day_);
    if (!dayText)
        RowDecoding::required<std::string>(row, day_);  // throws the NULL mismatch
    auto day = Day::parse(*dayText);
    if (!day)
        throw StorageError::corrupt("observation day");

    ObservationStatus status = observationStatus(row, {kind_, rank_, rankMin_, rankMax_, detail_});
    RankObservation observation;
    observation.day = *day;
    observation.status = std::move(status);
    observation.appID = RowDecoding::required<int64_t>(row, appID_);
    observation.phraseID = RowDecoding::required<int64_t>(row, phraseID_);
    observation.sample = RowDecoding::required<int64_t>(row, sample_);
    // samples, total_count, raw_ref and run_id may be NULL and then stay empty; the columns read
    // with required throw instead.
    observation.samples = RowDecoding::optional<int64_t>(row, samples_);
    observation.totalCount = RowDecoding::optional<int64_t>(row, totalCount_);
    observation.measuredAt = RowDecoding::required<Instant>(row, measuredAt_);
    observation.source = RowDecoding::required<std::string>(row, source_);
    observation.rawRef = RowDecoding::optional<std::string>(row, rawRef_);
    observation.runID = RowDecoding::optional<int64_t>(row, runID_);
    return observation;
}

}  // namespace quorvel
