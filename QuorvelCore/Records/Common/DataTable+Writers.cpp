/*
 * Writes a DataTable as CSV or tab-separated text. Both forms take the header and then the rows
 * through eachLine and append to one growing string. A CSV cell is marked against formulas first
 * and quoted second; a tab-separated cell has its tabs and line breaks replaced, then is marked.
 * Tables written row by row use appendCSVLine, which shares the cell path of csv but leaves the
 * byte order mark to the caller.
 */
#include "QuorvelCore/Records/Common/DataTable+Writers.h"

#include <algorithm>

#include "QuorvelCore/Base/FormulaGuard.h"

namespace quorvel {

// Spares signed whole numbers the apostrophe: "-12" passes, while "-", "" and "-1.5" do not and
// are left to FormulaGuard to judge.
bool isPlainNumber(std::string_view cell) {
    if (!cell.empty() && (cell.front() == '+' || cell.front() == '-'))
        cell.remove_prefix(1);
    if (cell.empty())
        return false;
    for (char c : cell) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string markedCell(std::string_view cell) {
    if (!isPlainNumber(cell) && FormulaGuard::needsMark(cell))
        return "'" + std::string(cell);
    return std::string(cell);
}

void appendQuotedCell(std::string& out, std::string_view cell, char separator) {
    // One pass over the bytes: find_first_of would search the four characters once per byte.
    const bool quoted = std::any_of(cell.begin(), cell.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\n' || c == '\r';
    });
    if (!quoted) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        // Doubled so that a reader does not take it for the closing quote: a"b is written as
        // "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

char csvSeparator(std::string_view decimalSeparator) {
    return decimalSeparator == "," ? ';' : ',';
}

// A cell that needs no mark is not copied first.
void appendCSVCell(std::string& out, std::string_view cell, char separator) {
    if (!isPlainNumber(cell) && FormulaGuard::needsMark(cell)) {
        // Marking before quoting puts the apostrophe inside the quotes, as part of the cell's
        // content.
        appendQuotedCell(out, "'" + std::string(cell), separator);
        return;
    }
    appendQuotedCell(out, cell, separator);
}

namespace {

template <typename Cells>
void appendCSVCells(std::string& out, const Cells& cells, char separator) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += separator;
        appendCSVCell(out, cells[i], separator);
    }
    out += "\r\n";
}

template <typename WriteLine>
void eachLine(const DataTable& table, WriteLine&& write) {
    write(table.columns);
    for (const auto& row : table.rows)
        write(row);
}

}  // namespace

void appendCSVLine(std::string& out, std::span<const std::string_view> cells, char separator) {
    appendCSVCells(out, cells, separator);
}

std::string csv(const DataTable& table, std::string_view decimalSeparator) {
    const char separator = csvSeparator(decimalSeparator);
    std::string out(csvByteOrderMark);
    eachLine(table, [&](const std::vector<std::string>& cells) { appendCSVCells(out, cells, separator); });
    return out;
}

std::string tsv(const DataTable& table) {
    std::string out;
    eachLine(table, [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += '\t';
            // Cleaned before marking, so the guard judges the text that is actually written; a CR
            // LF pair becomes two spaces.
            std::string cleaned = cells[i];
            for (char& c : cleaned) {
                if (c == '\t' || c == '\n' || c == '\r')
                    c = ' ';
            }
            out += markedCell(cleaned);
        }
        out += '\n';
    });
    return out;
}

}  // namespace quorvel
