#pragma once
// Schema migrations registered by identifier and applied in registration order.
//
// The identifiers already applied are kept in a record table inside the same file. Applying runs every
// registered migration whose identifier is not recorded, each in its own transaction: its SQL runs
// with foreign-key enforcement off (SQLite ignores that pragma inside a transaction, so it is switched
// before BEGIN), its identifier is recorded, and the whole file is checked for foreign-key violations
// before the commit. A failure rolls that migration back and is thrown; the ones committed before it
// stay. Recorded identifiers this version does not know (a newer version wrote them) are left alone,
// and nothing is ever dropped or rebuilt.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Database/SQLite.h"

namespace quorvel {

class SQLitePool;

struct Migration {
    std::string identifier;
    std::string sql;  // one text of statements without parameters
};

class Migrator {
  public:
    // The table holding one row per applied identifier; rows go in in the order applied.
    static constexpr std::string_view recordTable = "applied_migration";

    // Throws std::invalid_argument when the identifier is already registered.
    void registerMigration(std::string identifier, std::string sql);
    const std::vector<Migration>& migrations() const& { return migrations_; }
    // From a temporary migrator the list is handed over, so a loop over it never dangles.
    std::vector<Migration> migrations() && { return std::move(migrations_); }

    // Applies what is pending on a connection outside any transaction; answers the identifiers it
    // applied, in order. Throws SQLiteError for a failed statement or a foreign-key violation.
    std::vector<std::string> migrate(SQLiteConnection& connection) const;
    std::vector<std::string> migrate(const SQLitePool& pool) const;

    // The recorded identifiers in the order they were applied; empty when there is no record yet.
    static std::vector<std::string> appliedIdentifiers(SQLiteConnection& connection);

    // Throws ForeignDatabaseError for a file that holds tables but no record: another program's,
    // which no migration may write into. An empty file (a new database) passes. Writes nothing.
    static void refuseForeign(SQLiteConnection& connection);

  private:
    std::vector<Migration> migrations_;
};

}  // namespace quorvel
