#include <fmt/format.h>

#include <variant>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

constexpr std::string_view markStatement =
    "SELECT "
    "(SELECT COUNT(*) FROM observation), "
    "(SELECT COALESCE(MAX(rowid), 0) FROM observation), "
    "(SELECT COALESCE(MAX(measured_at), '') FROM observation), "
    "(SELECT TOTAL(rank) FROM observation), "
    "(SELECT COUNT(*) FROM serp), "
    "(SELECT COALESCE(MAX(rowid), 0) FROM serp), "
    "(SELECT COUNT(*) FROM snapshot), "
    "(SELECT COALESCE(MAX(taken_at), '') FROM snapshot), "
    "(SELECT COALESCE(MAX(id), 0) FROM proposal), "
    "(SELECT COUNT(*) FROM tracking), "
    "(SELECT COUNT(*) FROM app), "
    "(SELECT COALESCE(MAX(id), 0) FROM change_event), "
    "(SELECT COALESCE(MAX(id), 0) FROM experiment), "
    "(SELECT COUNT(*) FROM popularity), "
    "(SELECT TOTAL(phrase_id) FROM tracking), "
    "(SELECT COUNT(*) FROM local_word), "
    "(SELECT TOTAL(keep) + COUNT(used_phrase_id) FROM local_word), "
    "(SELECT COUNT(*) || ':' || COALESCE(MAX(rowid), 0) || ':' || TOTAL(popularity) FROM "
    "keyword_opportunity), "
    "(SELECT COALESCE(MAX(value), '') FROM setting WHERE key = ?)";

// The shortest decimal form that reads back as the same number, with ".0" on a whole number so
// that a total of zero reads 0.0.
std::string realText(double value) {
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string columnText(const SQLiteRow& row, int column) {
    const SQLiteValue value = row.value(column);
    if (const auto* number = std::get_if<int64_t>(&value))
        return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value))
        return realText(*real);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* blob = std::get_if<SQLiteBlob>(&value))
        return std::string(blob->begin(), blob->end());
    return "";
}

}  // namespace

std::string QuorvelDatabase::dataMark() const {
    return read([](SQLiteConnection& connection) {
        SQLiteStatement statement = connection.query(markStatement, "opportunities.week");
        if (!statement.step())
            return std::string();
        const SQLiteRow row = statement.row();
        std::string mark;
        for (int column = 0; column < row.columnCount(); ++column) {
            if (column > 0)
                mark += '|';
            mark += columnText(row, column);
        }
        return mark;
    });
}

}  // namespace quorvel
