#pragma once
// The checks that keep the agent from measuring into a damaged database: a database file of zero
// bytes is damaged, not new (opening it would start an empty database whose backups then rotate the
// good ones out), and once a day, before the first write, SQLite's quick check must pass.
#include <filesystem>
#include <memory>
#include <optional>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class QuorvelDatabase;
struct DataPaths;
struct Day;

// The database is damaged; names the newest backup the user can restore, when there is one.
class DamagedDatabaseError : public DescribedError {
  public:
    std::string plainText() const override;

    DamagedDatabaseError(std::filesystem::path database, std::optional<std::filesystem::path> newestBackup);
    const std::filesystem::path& database() const { return database_; }
    const std::optional<std::filesystem::path>& newestBackup() const { return newestBackup_; }

  private:
    std::filesystem::path database_;
    std::optional<std::filesystem::path> newestBackup_;
};

namespace DatabaseCheck {

// The setting that holds the day of the last passed quick check.
inline constexpr const char* checkedDayKey = "integrity.checkedDay";

// Throws DamagedDatabaseError when the database file exists with zero bytes (and no write-ahead log)
// and no connection holds a lock on it: a file another program is creating right now is not damaged.
// A missing file is a new database and passes. Leaves the file as it is.
void refuseEmptyFile(const DataPaths& paths);

// "database.lock" in the data folder, held while the database is checked and created.
std::filesystem::path creationLock(const DataPaths& paths);

// Opens the database in the data folder, creating it when missing, after refuseEmptyFile. The check
// and the creation hold an flock on creationLock(): SQLite makes a new database as an empty file
// first, and another program's check must not find it so. Only a file that stays empty is damaged.
// An existing database is opened after the check, with the lock already given up.
std::shared_ptr<QuorvelDatabase> open(const DataPaths& paths, double busyTimeout);

// Runs "PRAGMA quick_check" unless it passed already on `day`, and notes the day when it passes.
// Throws DamagedDatabaseError when it finds damage, and the database's other errors as they are.
void beforeFirstWrite(const QuorvelDatabase& db, const DataPaths& paths, const Day& day);

// The newest copy ("quorvel-<day>.sqlite") in the backups folder, or nothing.
std::optional<std::filesystem::path> newestBackup(const DataPaths& paths);

}  // namespace DatabaseCheck

}  // namespace quorvel
