#include "QuorvelCore/Backups/Backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OwnedFile.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

namespace {

constexpr std::string_view copyPrefix = "quorvel-";
constexpr std::string_view copySuffix = ".sqlite";
constexpr std::string_view partialPrefix = ".quorvel-";
constexpr std::string_view partialSuffix = ".partial";

bool isPartialName(std::string_view name) {
    return name.starts_with(partialPrefix) && name.ends_with(partialSuffix);
}

void removeOrThrow(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
        throw FileError("remove", file, error.value());
}

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw FileError("list", folder, error.value());
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        names.push_back(entries->path().filename().string());
    }
    if (error)
        throw FileError("list", folder, error.value());
    return names;
}

// The copy is read on a connection of its own, opened read-only, rather than on the pool's writer:
// VACUUM INTO only reads the source inside one read transaction, and under the write-ahead log that
// never blocks a writer, so this process's writes do not queue behind a copy that can take minutes
// and no program's write waits on it. Only a private in-memory database has no file to open again.
void copyInto(const QuorvelDatabase& db, const std::filesystem::path& target) {
    const std::string source = db.read([](SQLiteConnection& connection) {
        const char* name = sqlite3_db_filename(connection.handle(), "main");
        return std::string(name ? name : "");
    });
    if (db.writer().isInMemory() || source.empty()) {
        db.writer().withWriter(
            [&](SQLiteConnection& connection) { connection.execute("VACUUM INTO ?", target.string()); });
        return;
    }
    SQLiteConnection reader = SQLiteConnection::open(source, SQLiteConnection::Mode::readOnly);
    // Readers meet a lock only while another connection recovers or checkpoints the log.
    reader.setBusyTimeout(
        std::chrono::milliseconds(static_cast<int64_t>(QuorvelDatabase::backgroundBusyTimeout * 1000)));
    reader.execute("VACUUM INTO ?", target.string());
}

// The lock of the backup step, beside the run lock.
std::filesystem::path lockFile(const DataPaths& paths) {
    return paths.root / "backup.lock";
}

// VACUUM INTO writes into an empty file as into a new one; made here so that nothing planted at the
// partial's name is followed.
void createEmpty(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw FileError("create", file, errno);
    ::close(fd);
}

}  // namespace

BackupError::BackupError(Kind kind, int64_t needed, int64_t available)
    : DescribedError(kind == Kind::unsound ? std::string("backup copy failed the integrity check")
                                           : "not enough room for a backup: " + std::to_string(needed) +
                                                 " bytes needed, " + std::to_string(available) + " free"),
      kind_(kind),
      needed_(needed),
      available_(available) {}

BackupError BackupError::notEnoughRoom(int64_t needed, int64_t available) {
    return BackupError(Kind::notEnoughRoom, needed, available);
}

BackupError BackupError::unsound() {
    return BackupError(Kind::unsound, 0, 0);
}

std::string BackupError::errorDescription() const {
    switch (kind_) {
        case Kind::notEnoughRoom:
            return Strings::Health::noRoomForBackup(needed_ / 1'000'000,
                                                    std::max<int64_t>(available_, 0) / 1'000'000);
        case Kind::unsound:
            break;
    }
    return Strings::Health::backupUnsound();
}

namespace Backup {

std::string fileName(const Day& day) {
    return std::string(copyPrefix) + day.string() + std::string(copySuffix);
}

std::string partialName(const Day& day) {
    return std::string(partialPrefix) + day.string() + std::string(copySuffix) + std::string(partialSuffix);
}

std::optional<Day> dayOfCopy(std::string_view name) {
    if (!name.starts_with(copyPrefix) || !name.ends_with(copySuffix) ||
        name.size() < copyPrefix.size() + copySuffix.size())
        return std::nullopt;
    return Day::parse(name.substr(copyPrefix.size(), name.size() - copyPrefix.size() - copySuffix.size()));
}

bool isCopyName(std::string_view name) {
    return dayOfCopy(name).has_value();
}

void run(const QuorvelDatabase& db, const DataPaths& paths, const Day& day, int64_t keep,
         const FreeSpace& freeSpace) {
    const std::filesystem::path folder = paths.backups();
    Files::createOwnerOnlyFolder(folder);
    // Two launches share one partial name and sweep each other's partials: one step at a time. The
    // run lock does not cover the daily steps, so this step has a lock of its own.
    const std::optional<FileLock> lock = FileLock::tryExclusive(lockFile(paths));
    if (!lock) {
        Log::line(day.string() + " backup: another launch is making the backup; skipped");
        return;
    }
    OwnedFile::claim(lock->descriptor(), lockFile(paths));
    const std::filesystem::path copy = folder / fileName(day);
    const std::filesystem::path partial = folder / partialName(day);

    std::error_code ignored;
    if (std::filesystem::exists(copy, ignored) && !isSound(copy, true)) {
        Log::line(day.string() + " backup: the day's copy didn't read; made again");
        removeOrThrow(copy);
    }

    if (!std::filesystem::exists(copy, ignored)) {
        const int64_t needed = size(paths.database()) + headroom;
        if (freeSpace) {
            if (std::optional<int64_t> available = freeSpace(); available && *available < needed)
                throw BackupError::notEnoughRoom(needed, *available);
        }
        removeQuietly(partial);
        try {
            createEmpty(partial);
            copyInto(db, partial);
            if (!isSound(partial, false))
                throw BackupError::unsound();
            std::error_code error;
            std::filesystem::rename(partial, copy, error);
            if (error)
                throw FileError("rename onto", copy, error.value());
        } catch (...) {
            removeQuietly(partial);
            throw;
        }
    }

    const std::vector<std::string> names = namesIn(folder);
    std::vector<std::string> copies;
    for (const std::string& name : names) {
        if (isPartialName(name))
            removeQuietly(folder / name);
        else if (isCopyName(name))
            copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end());
    const int64_t surplus = static_cast<int64_t>(copies.size()) - std::max<int64_t>(keep, 0);
    for (int64_t index = 0; index < surplus; ++index)
        removeOrThrow(folder / copies[static_cast<size_t>(index)]);
}

bool isSound(const std::filesystem::path& file, bool quick) {
    try {
        SQLiteConnection connection = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
        SQLiteStatement check = connection.prepare(quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
        std::vector<std::string> rows;
        check.forEach([&](const SQLiteRow& row) { rows.push_back(row.text(0)); });
        return rows.size() == 1 && rows.front() == "ok";
    } catch (...) {
        logUnexpected("Backup: the integrity check");
        return false;
    }
}

int64_t size(const std::filesystem::path& file) {
    int64_t total = 0;
    for (const std::filesystem::path& part : {file, std::filesystem::path(file.string() + "-wal")}) {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(part, error);
        if (!error)
            total += static_cast<int64_t>(bytes);
    }
    return total;
}

}  // namespace Backup

std::string BackupError::plainText() const {
    return errorDescription();
}

}  // namespace quorvel
