#pragma once
// One row of a downloaded history report (an App Store analytics file, a Google Play CSV): its cells
// by column name, kept aligned with the one header every row of the file shares, and the most a
// report file may hold before its reader refuses it.
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// Real reports have tens of columns and at most some hundred thousand rows; a file past any of these
// is refused as damaged, so a hostile or broken service cannot take the machine's memory.
inline constexpr size_t maxReportRows = 1'000'000;
inline constexpr size_t maxReportColumns = 1'000;
// Rows times distinct columns: what the rows of one file hold in cells.
inline constexpr size_t maxReportCells = 10'000'000;

struct ReportLimits {
    size_t rows = maxReportRows;
    size_t columns = maxReportColumns;
    size_t cells = maxReportCells;
};

class ReportRow {
  public:
    // The distinct column names of a file, and for each the position of the file's column it is read
    // from: of two columns with one name, the later.
    struct Header {
        std::vector<std::string> names{};
        std::vector<size_t> positions{};
        std::map<std::string, size_t, std::less<>> index{};  // name to its place in `names`
    };

    // The header of a file whose header cells, already trimmed and lower-cased, are `names`.
    static std::shared_ptr<const Header> header(const std::vector<std::string>& names);

    ReportRow() = default;
    // A row of the given columns and cells; of two cells with one name the first is kept.
    ReportRow(std::initializer_list<std::pair<std::string, std::string>> cells);
    // A row read from a file: one cell per name of the header, in its order.
    ReportRow(std::shared_ptr<const Header> header, std::vector<std::string> cells);

    // The cell of a column; nothing when the row has no such column.
    const std::string* find(std::string_view column) const;
    // The cell of a column; throws std::out_of_range when the row has no such column.
    const std::string& at(std::string_view column) const;
    bool contains(std::string_view column) const { return find(column) != nullptr; }
    // The number of distinct columns.
    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    // The column names, in the header's order.
    const std::vector<std::string>& columns() const;

    // The cell of a column, added empty when missing; a row changed so no longer shares its header.
    std::string& operator[](std::string_view column);
    void erase(std::string_view column);

    // The same columns with the same cells, whatever their order.
    bool operator==(const ReportRow& other) const;

  private:
    std::shared_ptr<const Header> header_{};
    std::vector<std::string> cells_{};
};

std::ostream& operator<<(std::ostream& out, const ReportRow& row);

}  // namespace quorvel
