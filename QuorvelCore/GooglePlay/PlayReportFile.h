#pragma once
// Reading one Google Play Console store-performance report (a monthly CSV file) into listing traffic
// rows. Pure functions: no state, no file or network access. decode and records are also the text
// decoder and CSV splitter of the keyword-export import, which needs the records' line numbers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/DeveloperAccounts/PlayListingTraffic.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"

namespace quorvel {

// Thrown for every way in which bytes are not a store-performance report.
class PlayReportFileError : public Error {
  public:
    enum class Kind { notAReport };

    static PlayReportFileError notAReport() { return PlayReportFileError(Kind::notAReport); }

    Kind kind() const { return kind_; }
    bool operator==(const PlayReportFileError& other) const { return kind_ == other.kind_; }

  private:
    explicit PlayReportFileError(Kind kind) : Error("not a report"), kind_(kind) {}
    Kind kind_;
};

namespace PlayReportFile {

// One CSV record: its cells unquoted and untrimmed, the physical line it begins on (from 1) and how
// many physical lines it spans (more than 1 only when a quoted cell holds line breaks).
struct Record {
    std::vector<std::string> cells{};
    int64_t line = 1;
    int64_t lines = 1;

    bool operator==(const Record&) const = default;
};

// Column name (header cell trimmed of horizontal white space, lower-cased) to cell text (trimmed,
// case kept). Every row of a file has exactly one entry per distinct column name, and all share the
// file's header.
using Row = ReportRow;

// The bytes as UTF-8 text. A byte-order mark (UTF-16LE, UTF-16BE, UTF-8) is followed strictly and
// dropped: nothing when the bytes after it do not decode. Without a mark: valid UTF-8 as it is;
// UTF-8 with fewer bad sequences than other non-ASCII characters, repaired with U+FFFD; else the
// best of Windows-1252, Mac OS Roman and ISO 8859-1 (most lower-case letters above U+007F, earlier
// on a tie). Nothing when no candidate decodes.
std::optional<std::string> decode(std::string_view bytes);

// The CSV records of a text, in order. Only the comma separates cells; a double quote opens a
// quoted cell only at the start of a cell and only when it is properly closed, else it is an
// ordinary character. CR, LF and CRLF each end a record. Never fails.
std::vector<Record> records(std::string_view text);

// The records of records(text) one at a time, so that a reader keeps only those it wants.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // Reads the next record into `record`, reusing its storage; false past the last. Only its first
    // `keep` cells (at least 1) are kept: the rest are read past, so a record of millions of cells
    // costs no memory.
    bool next(Record& record, size_t keep = SIZE_MAX);

  private:
    std::string_view text_;
    size_t at_ = 0;
    int64_t line_ = 1;
};

// The cells of each record of records(text), in order.
std::vector<std::vector<std::string>> csv(std::string_view text);

// The rows of one report file, in file order; blank lines dropped, the header alone gives none.
// Throws PlayReportFileError::notAReport when the bytes do not decode, hold no record, the header
// lacks "date" or "store listing visitors", or the file is past a limit: more header cells than
// limits.columns, more rows than limits.rows, or more than limits.cells cells in its rows (rows
// times distinct columns).
std::vector<Row> rows(std::string_view bytes, const ReportLimits& limits = {});

// One listing row per day, traffic source and search term, the numbers added up, sorted by day,
// traffic source (code points) and term (rows without a term last). Rows whose date does not read
// are dropped; "other" in any case, empty or missing means no term.
std::vector<PlayListingRow> listing(const std::vector<Row>& rows);

// The number rule of a count cell: the whole cell a C-locale decimal floating-point number (no group
// separators), rounded half away from zero; 0 for an unreadable, infinite or NaN cell and for a
// magnitude of 10^12 or more.
int64_t number(std::string_view cell);

}  // namespace PlayReportFile

}  // namespace quorvel
