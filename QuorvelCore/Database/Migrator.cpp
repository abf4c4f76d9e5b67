/*
 * Brings a database file up to the registered schema and records what it has run. migrate reads
 * the record table, creates it if needed, then walks the registered list and runs what is absent
 * from the record, one transaction each. refuseForeign is a separate check that migrate does not
 * call. It has to come first, since migrate creates the record table and a file holding that table
 * passes the check.
 */
#include "QuorvelCore/Database/Migrator.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "QuorvelCore/Database/ForeignDatabaseError.h"
#include "QuorvelCore/Database/SQLitePool.h"

namespace quorvel {

namespace {

// IF NOT EXISTS matters because another process may create the table between the check in migrate
// and this statement.
constexpr const char* createRecord =
    "CREATE TABLE IF NOT EXISTS applied_migration (identifier TEXT NOT NULL PRIMARY KEY)";

bool isRecorded(SQLiteConnection& connection, const std::string& identifier) {
    return connection.scalar<int64_t>("SELECT 1 FROM applied_migration WHERE identifier = ?", identifier)
        .has_value();
}

bool recordExists(SQLiteConnection& connection) {
    return connection
        .scalar<int64_t>("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'applied_migration'")
        .has_value();
}

void checkForeignKeys(SQLiteConnection& connection, const std::string& identifier) {
    SQLiteStatement check = connection.prepare("PRAGMA foreign_key_check");
    if (!check.step())
        return;
    SQLiteRow row = check.row();
    throw SQLiteError(
        SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_FOREIGNKEY,
        fmt::format("migration {} leaves a foreign-key violation: row {} of {} refers to a missing "
                    "row of {}",
                    identifier, row.int64(1), row.text(0), row.text(2)));
}

// Enforcement is switched off for the migration's SQL and back on whatever happens.
class ForeignKeysOff {
  public:
    explicit ForeignKeysOff(SQLiteConnection& connection) : connection_(connection) {
        connection_.executeScript("PRAGMA foreign_keys = OFF");
    }
    ~ForeignKeysOff() {
        // Calls SQLite directly and drops the result, since an exception leaving a destructor
        // would end the program.
        sqlite3_exec(connection_.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    }
    // A copy would switch enforcement back on when destroyed, while the first object still needs
    // it off.
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

  private:
    SQLiteConnection& connection_;
};

}  // namespace

void Migrator::registerMigration(std::string identifier, std::string sql) {
    bool taken = std::any_of(migrations_.begin(), migrations_.end(),
                             [&](const Migration& migration) { return migration.identifier == identifier; });
    if (taken)
        throw std::invalid_argument("migration registered twice: " + identifier);
    migrations_.push_back(Migration{std::move(identifier), std::move(sql)});
}

std::vector<std::string> Migrator::appliedIdentifiers(SQLiteConnection& connection) {
    std::vector<std::string> identifiers;
    // On a new database the table does not exist yet, and the query below would fail instead of
    // finding no rows.
    if (!recordExists(connection))
        return identifiers;
    connection.query("SELECT identifier FROM applied_migration ORDER BY rowid")
        .forEach([&](const SQLiteRow& row) { identifiers.push_back(row.text(0)); });
    return identifiers;
}

void Migrator::refuseForeign(SQLiteConnection& connection) {
    // One statement, so one snapshot: read apart, another process creating the record between the
    // two reads would show this file holding a table (the record itself) and no record.
    const bool foreign =
        connection
            .scalar<int64_t>(
                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                "ESCAPE '\\' AND NOT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                "name = 'applied_migration') LIMIT 1")
            .has_value();
    if (!foreign)
        return;
    // SQLite can answer a null pointer here, from which no path may be built, so an empty path
    // takes its place.
    const char* file = sqlite3_db_filename(connection.handle(), "main");
    throw ForeignDatabaseError(file ? std::filesystem::path(file) : std::filesystem::path());
}

std::vector<std::string> Migrator::migrate(SQLiteConnection& connection) const {
    if (connection.inTransaction()) {
        throw std::logic_error("migrations open their own transactions");
    }
    std::vector<std::string> recorded = appliedIdentifiers(connection);
    if (!recordExists(connection)) {
        inTransaction(connection, SQLiteTransaction::Kind::immediate,
                      [](SQLiteConnection& held) { held.executeScript(createRecord); });
    }

    std::vector<std::string> applied;
    for (const Migration& migration : migrations_) {
        // A quick skip based on a list read without a lock. The decision that counts is made again
        // inside the transaction.
        if (std::find(recorded.begin(), recorded.end(), migration.identifier) != recorded.end())
            continue;
        ForeignKeysOff off(connection);
        bool ran = inTransaction(connection, SQLiteTransaction::Kind::immediate, [&](SQLiteConnection& held) {
            // Another process may have applied it between our read of the record and this lock.
            if (isRecorded(held, migration.identifier))
                return false;
            held.executeScript(migration.sql);
            held.execute("INSERT INTO applied_migration (identifier) VALUES (?)", migration.identifier);
            // With enforcement off, this is what catches broken references. Throwing inside the
            // transaction rolls back the SQL and the recorded identifier together.
            checkForeignKeys(held, migration.identifier);
            return true;
        });
        // Only what this call ran is listed. Of A, B and C, with A already recorded and B applied
        // by another process before the lock, the answer is C alone.
        if (ran)
            applied.push_back(migration.identifier);
    }
    return applied;
}

std::vector<std::string> Migrator::migrate(const SQLitePool& pool) const {
    return pool.withWriter([&](SQLiteConnection& connection) { return migrate(connection); });
}

}  // namespace quorvel
