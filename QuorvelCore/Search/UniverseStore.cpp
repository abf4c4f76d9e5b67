/*
 * Turns result pages into SQLite rows and rows back into keys and id lists. The constructor gets
 * its connection from openFile(), which makes the table first, so save(), done() and lists() can
 * rely on it. Those three share the one connection and hold the mutex for their whole call;
 * joined() and split() convert the ids column in either direction.
 */
#include "QuorvelCore/Search/UniverseStore.h"

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/SQLitePool.h"

namespace quorvel {

namespace {

SQLiteConnection openFile(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty())
        Files::createOwnerOnlyFolder(folder);
    SQLiteConnection connection = SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite);
    // The same patience with another process's lock as the main database's writer.
    connection.setBusyTimeout(SQLitePool::Settings{}.busyTimeout);
    // An immediate transaction takes the write lock at its start, so the wait for another process
    // happens there, under the timeout that must therefore be set beforehand.
    inTransaction(connection, SQLiteTransaction::Kind::immediate,
                  [](SQLiteConnection& db) { db.executeScript(UniverseStore::createStatement); });
    return connection;
}

std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty())
            text += ',';
        text += id;
    }
    return text;
}

// Empty pieces are dropped: "12,,7" gives 12 and 7, and an empty text gives no ids, which is what
// joined() writes for an empty page.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        if (!piece.empty())
            pieces.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

// The key of a row whose first four columns are store, country, language and keyword.
std::string rowKey(const SQLiteRow& row) {
    // Must stay the same text as UniverseEntry::key(); otherwise the collector would find no entry
    // among the stored keys and search them all again.
    return row.text(0) + "|" + row.text(1) + "|" + row.text(2) + "|" + row.text(3);
}

}  // namespace

UniverseStore::UniverseStore(const std::filesystem::path& path) : connection_(openFile(path)) {}

std::set<std::string> UniverseStore::done(Day day) const {
    // Held until the last row is read, so a save from another thread can't use the connection in
    // the middle of the query.
    std::lock_guard lock(mutex_);
    std::set<std::string> keys;
    connection_.query("SELECT store, country, language, keyword FROM serp WHERE day = ?", day.string())
        .forEach([&](const SQLiteRow& row) { keys.insert(rowKey(row)); });
    return keys;
}

void UniverseStore::save(Day day, const UniverseEntry& entry, const SearchPage& page, Instant at) const {
    std::lock_guard lock(mutex_);
    inTransaction(connection_, SQLiteTransaction::Kind::immediate, [&](SQLiteConnection& db) {
        db.execute(saveStatement, day.string(), storedValue(entry.store), entry.country, entry.language,
                   entry.keyword, joined(page.ids), page.totalCount, page.spellCorrection, iso8601(at));
    });
}

std::map<std::string, std::vector<std::string>> UniverseStore::lists(Day day) const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::vector<std::string>> found;
    connection_.query("SELECT store, country, language, keyword, ids FROM serp WHERE day = ?", day.string())
        .forEach([&](const SQLiteRow& row) { found[rowKey(row)] = split(row.text(4)); });
    return found;
}

}  // namespace quorvel
