#pragma once
// The two written forms of a DataTable: CSV for a saved file and tab-separated text for the
// clipboard. Both put an apostrophe in front of a cell a spreadsheet would run as a formula, unless
// the cell is a plain whole number.
#include <span>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/DataTable.h"

namespace quorvel {

// The byte order mark, then the header and the rows joined by CRLF and ended by one more. The field
// separator is ";" when the decimal separator is ",", else ","; a cell holding the separator, a
// double quote, a line feed or a carriage return is quoted, inner quotes doubled.
std::string csv(const DataTable& table, std::string_view decimalSeparator);

// Cells joined by tabs, lines ended by a line feed; a tab, line feed or carriage return in a cell
// becomes a space. No byte order mark, no quoting.
std::string tsv(const DataTable& table);

// An optional "+" or "-" and one or more ASCII digits, nothing else.
bool isPlainNumber(std::string_view cell);

// The cell with an apostrophe in front when it is no plain number and FormulaGuard::needsMark holds.
std::string markedCell(std::string_view cell);

// Appends the cell, quoted when it holds the separator, a double quote, a line feed or a carriage
// return.
void appendQuotedCell(std::string& out, std::string_view cell, char separator);

// The pieces of csv(), for a table written row by row without holding it whole.
inline constexpr std::string_view csvByteOrderMark = "\xEF\xBB\xBF";
// ';' when the decimal separator is ",", else ','.
char csvSeparator(std::string_view decimalSeparator);
// One cell: marked as markedCell says, then quoted as appendQuotedCell does.
void appendCSVCell(std::string& out, std::string_view cell, char separator);
// One line: the cells as appendCSVCell writes them, joined by the separator; the line ended by CRLF.
void appendCSVLine(std::string& out, std::span<const std::string_view> cells, char separator);

}  // namespace quorvel
