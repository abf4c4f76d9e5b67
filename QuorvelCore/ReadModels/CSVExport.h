#pragma once
// The CSV files of the measured history. The history table the user saves (DataTables::history),
// streamed as its rows are read; and the raw CSV of final ranks for other tools: fixed English headers
// and the values as stored, one line per day's final reading of an app and phrase, with the concept's
// note and tags.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace CSVExport {

// The statement both read, its two parameters the first and last day ("yyyy-MM-dd").
extern const std::string_view finalsQuery;

// The header line, then one line per final reading from `from` through `to`, by day, app id, country
// and phrase text; lines end with a line feed. Cells are marked with an apostrophe when
// FormulaGuard::needsMark holds (numbers included) and quoted when they hold a comma, a double quote
// or a line break. Throws what the database throws.
std::string finals(const QuorvelDatabase& db, Day from, Day to);

// What an export wrote: its rows (header not counted), and whether the file it replaced kept its access
// list and user attributes (AtomicFile::keptAccess).
struct Written {
    int64_t rows = 0;
    bool accessKept = true;
};

// The same text streamed row by row off one read of the database into the file, which appears only
// once complete (an AtomicFile in the folder checkExportTarget resolved, which is never swept);
// answers the readings written. Throws ExportTargetError for a path checkExportTarget refuses (`own`: the
// programs' own places, ownPlaces), FileError when writing fails, CancellationError when the task is
// cancelled (the file is then left as it was), and what the database throws.
Written writeFinals(const QuorvelDatabase& db, Day from, Day to, const std::filesystem::path& file,
                    std::span<const std::filesystem::path> own);

// DataTables::history as csv() writes a table (byte order mark, CRLF, the separator that goes with
// the decimal separator, marked and quoted cells), each row written as it is read, into the file,
// which appears only once complete (as writeFinals writes it). Answers the rows written. Throws as
// writeFinals does.
Written writeHistory(const QuorvelDatabase& db, Day from, Day to, std::string_view decimalSeparator,
                     const std::filesystem::path& file, std::span<const std::filesystem::path> own);

}  // namespace CSVExport

}  // namespace quorvel
