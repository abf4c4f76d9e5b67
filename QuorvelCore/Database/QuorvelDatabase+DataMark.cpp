#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

// The measurements' four figures come from one pass over the table: their latest time and their
// total of ranks read every row anyway, and apart they would be two passes over the largest table.
constexpr std::string_view markStatement =
    "SELECT measurements.*, "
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
    "(SELECT COALESCE(MAX(value), '') FROM setting WHERE key = ?) "
    "FROM (SELECT COUNT(*), COALESCE(MAX(rowid), 0), COALESCE(MAX(measured_at), ''), TOTAL(rank) "
    "FROM observation) AS measurements";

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

std::string readDataMark(SQLiteConnection& connection) {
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
}

}  // namespace

// The mark last read, with the data version of the connection it was read on. SQLite moves a
// connection's data version whenever another connection, of this process or another, commits to the
// file, and this connection only reads: an unchanged version means the same figures. The mark has a
// reader connection of its own, so that it is read once per change rather than once on each of the
// pool's readers. The in-memory form has one connection for reads and writes, whose own commits leave
// its version alone: it reads every time.
struct QuorvelDatabase::MarkMemo {
    std::mutex lock;
    std::unique_ptr<SQLitePool::OwnReader> reader;
    // The opening of the file too: a file renamed over the database starts a version of its own.
    std::optional<std::pair<uint64_t, int64_t>> version;
    std::string mark;
};

std::shared_ptr<QuorvelDatabase::MarkMemo> QuorvelDatabase::newMarkMemo() {
    return std::make_shared<MarkMemo>();
}

std::string QuorvelDatabase::dataMark() const {
    if (writer_->isInMemory())
        return read([](SQLiteConnection& connection) { return readDataMark(connection); });
    // Callers asking together wait for the one read: they would get its answer.
    std::lock_guard lock(markMemo_->lock);
    MarkMemo& memo = *markMemo_;
    if (!memo.reader)
        memo.reader = writer_->ownReader();
    std::string mark;
    memo.reader->read([&](SQLiteConnection& connection) {
        // Read inside the transaction, the version is the one of the snapshot the mark is read from.
        const std::optional<int64_t> read = connection.scalar<int64_t>("PRAGMA data_version");
        const std::optional<std::pair<uint64_t, int64_t>> version =
            read ? std::optional(std::pair(memo.reader->opening(), *read)) : std::nullopt;
        if (version && memo.version == version) {
            mark = memo.mark;
            return;
        }
        mark = readDataMark(connection);
        memo.version = version;
        memo.mark = mark;
    });
    return mark;
}

}  // namespace quorvel
