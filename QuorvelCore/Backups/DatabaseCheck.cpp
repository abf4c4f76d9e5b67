#include "QuorvelCore/Backups/DatabaseCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

namespace {

// SQLite's locks are fcntl locks on the bytes from its pending byte (at 1 GiB) to the end of its
// shared range; any lock there means a connection of another process is at work on the file.
constexpr off_t lockBytesStart = 0x40000000;
constexpr off_t lockBytesLength = 512;

bool isLockedByAnother(const std::filesystem::path& file) {
    // Non-blocking: a FIFO at the name must not hold the check up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = lockBytesStart;
    query.l_len = lockBytesLength;
    const bool locked = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

bool isCorruption(const SQLiteError& error) {
    return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

}  // namespace

DamagedDatabaseError::DamagedDatabaseError(std::filesystem::path database,
                                           std::optional<std::filesystem::path> newestBackup)
    : DescribedError(fmt::format("the database {} is damaged; newest backup: {}", database.string(),
                                 newestBackup ? newestBackup->string() : std::string("none"))),
      database_(std::move(database)),
      newestBackup_(std::move(newestBackup)) {}

namespace DatabaseCheck {

std::optional<std::filesystem::path> newestBackup(const DataPaths& paths) {
    std::optional<std::string> newest;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(paths.backups(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (Backup::dayOfCopy(name) && (!newest || name > *newest))
            newest = name;
    }
    if (!newest)
        return std::nullopt;
    return paths.backups() / *newest;
}

void refuseEmptyFile(const DataPaths& paths) {
    const std::filesystem::path database = paths.database();
    struct stat status {};
    if (::stat(database.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != 0)
        return;
    if (Backup::size(database) != 0 || isLockedByAnother(database))
        return;
    throw DamagedDatabaseError(database, newestBackup(paths));
}

std::filesystem::path creationLock(const DataPaths& paths) {
    return paths.root / "database.lock";
}

std::shared_ptr<QuorvelDatabase> open(const DataPaths& paths, double busyTimeout) {
    std::optional<FileLock> creating = FileLock::exclusive(creationLock(paths));
    refuseEmptyFile(paths);
    // A written database never goes back to an empty file, so its opening (and any migration that
    // waits for a writer) need not hold the others up.
    if (Backup::size(paths.database()) != 0)
        creating.reset();
    return QuorvelDatabase::open(paths.database(), busyTimeout);
}

void beforeFirstWrite(const QuorvelDatabase& db, const DataPaths& paths, const Day& day) {
    const std::string today = day.string();
    if (SettingStore::setting(db, checkedDayKey) == today)
        return;
    bool sound = false;
    try {
        sound = db.read([](SQLiteConnection& connection) {
            std::vector<std::string> rows;
            connection.prepare("PRAGMA quick_check").forEach([&](const SQLiteRow& row) {
                rows.push_back(row.text(0));
            });
            return rows.size() == 1 && rows.front() == "ok";
        });
    } catch (const SQLiteError& error) {
        if (!isCorruption(error))
            throw;
    }
    if (!sound)
        throw DamagedDatabaseError(paths.database(), newestBackup(paths));
    SettingStore::setSetting(db, checkedDayKey, today);
}

}  // namespace DatabaseCheck

std::string DamagedDatabaseError::plainText() const {
    return Strings::Errors::damagedDatabase(newestBackup_);
}

}  // namespace quorvel
