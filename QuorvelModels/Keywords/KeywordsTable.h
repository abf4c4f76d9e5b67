#pragma once
// The keyword table's own choices (tag, search text, sort) and the pure operations that turn the
// tracked rows into what the table lists: the rows that pass, in order; the counts behind the filter
// tabs; the countries of the country menu. The country and the rank filter live in the application
// model, since the overview sets them too; they come in as arguments.
//
// Text keys compare by Unicode scalar value after canonical composition, never by a locale's
// collation. Rows without a value for an integer column end the list in both directions; ties go to
// the keyword as stored, then the country code, always ascending.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Records/Search/KeywordNotes.h"
#include "QuorvelModels/Shared/KeywordFilter.h"

namespace quorvel {

struct KeywordsTable {
    enum class Column { keyword, country, position, change, best, popularity, difficulty };
    struct Sort {
        Column column = Column::position;
        bool ascending = true;
        bool operator==(const Sort&) const = default;
    };

    std::optional<std::string> tag{};
    std::string query{};
    Sort sort{};

    static constexpr Column columns[] = {Column::keyword,   Column::country, Column::position,
                                         Column::change,    Column::best,    Column::popularity,
                                         Column::difficulty};
    static std::string_view rawValue(Column column);
    // Exactly one of the seven raw values; nothing for any other text.
    static std::optional<Column> column(std::string_view rawValue);

    // The country in force: the remembered one when some row has exactly that code, else none.
    static std::optional<std::string> chosen(const std::optional<std::string>& country,
                                             const std::vector<KeywordRow>& rows);
    // The rows of the country in force and the tag, in their order; the tag is not applied while the
    // notes are not loaded.
    std::vector<KeywordRow> inCountry(const std::vector<KeywordRow>& rows,
                                      const std::optional<std::string>& country,
                                      const KeywordNotes* notes) const;
    // inCountry, then the rank filter and the search text, sorted (stably) by `sort`.
    std::vector<KeywordRow> shown(const std::vector<KeywordRow>& rows,
                                  const std::optional<std::string>& country, KeywordFilter filter,
                                  const KeywordNotes* notes) const;
    // shown() without copying the rows: they stay in `rows`.
    std::vector<const KeywordRow*> shownRows(const std::vector<KeywordRow>& rows,
                                             const std::optional<std::string>& country, KeywordFilter filter,
                                             const KeywordNotes* notes) const;
    // all, topTen, ranked and notRanked over inCountry alone.
    std::unordered_map<KeywordFilter, int64_t> counts(const std::vector<KeywordRow>& rows,
                                                      const std::optional<std::string>& country,
                                                      const KeywordNotes* notes) const;
    // The same column flips the direction; a new one starts descending for change and popularity,
    // ascending for the others.
    void sortBy(Column column);
    // Whether a is listed before b under `sort`.
    bool order(const KeywordRow& a, const KeywordRow& b) const;
    // The distinct countries of the rows in the country order.
    static std::vector<std::string> countries(const std::vector<KeywordRow>& rows);
    // True only for text that canonical composition leaves as it is, found without composing it.
    static bool composedAlready(std::string_view text);

    bool operator==(const KeywordsTable&) const = default;
};

}  // namespace quorvel
