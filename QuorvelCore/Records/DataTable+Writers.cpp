/*
 * Writes a table as CSV or tab-separated text, header line first, through one shared line walk.
 * Each cell passes the formula mark before it reaches the output, and the two formats differ in
 * how they protect their separators.
 */
#include "QuorvelCore/Records/DataTable+Writers.h"

#include "QuorvelCore/Base/FormulaGuard.h"

namespace quorvel {

// One leading sign is allowed, then ASCII digits only: "-12" passes, while "-", "1.5" and the
// empty text do not.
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
    // Whole numbers skip the guard, so "-12" stays a number without an apostrophe.
    if (!isPlainNumber(cell) && FormulaGuard::needsMark(cell))
        return "'" + std::string(cell);
    return std::string(cell);
}

void appendQuotedCell(std::string& out, std::string_view cell, char separator) {
    const bool quoted = cell.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos;
    if (!quoted) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

namespace {

template <typename WriteLine>
void eachLine(const DataTable& table, WriteLine&& write) {
    write(table.columns);
    for (const auto& row : table.rows)
        write(row);
}

}  // namespace

std::string csv(const DataTable& table, std::string_view decimalSeparator) {
    // With a decimal comma the separator becomes ';', so a cell like "1,5" needs no quotes.
    const char separator = decimalSeparator == "," ? ';' : ',';
    // The UTF-8 byte order mark.
    std::string out = "\xEF\xBB\xBF";
    eachLine(table, [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += separator;
            appendQuotedCell(out, markedCell(cells[i]), separator);
        }
        out += "\r\n";
    });
    return out;
}

std::string tsv(const DataTable& table) {
    std::string out;
    eachLine(table, [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += '\t';
            std::string cleaned = cells[i];
            for (char& c : cleaned) {
                if (c == '\t' || c == '\n' || c == '\r')
                    c = ' ';
            }
            // There is no quoting here, so breaks had to become spaces first; a CR LF leaves two.
            out += markedCell(cleaned);
        }
        out += '\n';
    });
    return out;
}

}  // namespace quorvel
