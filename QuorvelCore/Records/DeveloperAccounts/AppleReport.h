#pragma once
// The two daily App Store Connect analytics reports that carry search traffic, and the reader of one
// downloaded report file: a compressed, tab-separated text whose first line names the columns.
//
// Everything here is pure: no file, no network, no state. What the reports' rows count is read by
// SearchTraffic (QuorvelCore/DeveloperAccounts/SearchTraffic.h), which also names the metrics each report
// owns.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"

namespace quorvel {

// Declaration order is the order of allAppleReports.
enum class AppleReport { engagement, downloads };

inline constexpr std::array<AppleReport, 2> allAppleReports = {AppleReport::engagement,
                                                               AppleReport::downloads};

// The raw text: "engagement", "downloads".
std::string_view storedValue(AppleReport report);
// Exactly one of the two raw texts (case-sensitive, untrimmed); nothing for any other text.
std::optional<AppleReport> parseAppleReport(std::string_view text);
// The report's name as the Analytics Reports API lists it: "App Store Discovery and Engagement
// Standard", "App Downloads Standard".
std::string_view apiName(AppleReport report);

// The bytes are not a readable report file; the analytics client counts the file as damaged.
class AppleReportFileError : public Error {
  public:
    enum class Kind { notAReport };

    static AppleReportFileError notAReport();

    Kind kind() const { return Kind::notAReport; }

  private:
    AppleReportFileError();
};

namespace AppleReportFile {

// Column name (the header cell trimmed and lower-cased) to cell text (trimmed, case kept). Every row
// of a file has exactly one entry per distinct column name, and all share the file's header.
using Row = ReportRow;

// Decompressed output past this many bytes makes the file unreadable, so a small hostile file cannot
// take the machine's memory.
inline constexpr size_t maxTextBytes = size_t{256} * 1024 * 1024;

// The rows of one file, in file order. The bytes are one or more gzip or zlib streams laid end to end
// (every stream is read; anything after the last one that is not a whole stream fails); the text is
// UTF-8, its lines end at any Unicode line break, blank lines are skipped, cells are separated by tabs
// with no quoting. A line with fewer cells than the header gets empty cells; extra cells are dropped;
// of two columns with one name the later wins. Only a header gives no rows. Throws
// AppleReportFileError::notAReport, with no partial result, when the bytes do not inflate whole, the
// text is not UTF-8 or has no non-blank line, or the file is past a limit: more header cells than
// limits.columns, more rows than limits.rows, or more than limits.cells cells in its rows (rows
// times distinct columns). Never reads out of bounds on any input.
std::vector<Row> rows(std::string_view bytes, const ReportLimits& limits = {});

// Every day named by a row's "date" cell that reads as a Day; other rows and cells are skipped,
// whatever the row counts.
std::set<Day> days(const std::vector<Row>& rows);

}  // namespace AppleReportFile

}  // namespace quorvel
