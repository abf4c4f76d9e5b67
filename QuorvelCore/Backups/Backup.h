#pragma once
// The daily copy of the database in the data folder's "backups" folder.
//
// A copy is written by VACUUM INTO to a hidden ".partial" file, passes SQLite's full integrity check
// and only then takes its final name, so a file named "quorvel-<yyyy-MM-dd>.sqlite" is always a
// complete, tested database. The newest `keep` copies stay; files of any other name are never
// touched, nor counted: "quorvel-manual.sqlite" or "quorvel-0-before-upgrade.sqlite" are the user's.
// Everything runs on the caller's thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct DataPaths;

class BackupError : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind { notEnoughRoom, unsound };

    // The copy needs `needed` bytes and the file system has `available` free.
    static BackupError notEnoughRoom(int64_t needed, int64_t available);
    // The fresh copy failed the integrity check.
    static BackupError unsound();

    Kind kind() const { return kind_; }
    int64_t needed() const { return needed_; }
    int64_t available() const { return available_; }

    // The user's text: the room needed and left in whole megabytes (a negative figure as 0), or
    // that the copy did not pass the check.
    std::string errorDescription() const;

    bool operator==(const BackupError& other) const {
        return kind_ == other.kind_ && needed_ == other.needed_ && available_ == other.available_;
    }

  private:
    BackupError(Kind kind, int64_t needed, int64_t available);
    Kind kind_;
    int64_t needed_;
    int64_t available_;
};

namespace Backup {

// Room a copy needs beyond the size of the database and its log.
inline constexpr int64_t headroom = 50'000'000;

// Free bytes where the copy goes, or nothing when they cannot be measured.
using FreeSpace = std::function<std::optional<int64_t>()>;

// "quorvel-2024-03-05.sqlite" and ".quorvel-2024-03-05.sqlite.partial".
std::string fileName(const Day& day);
std::string partialName(const Day& day);
// The day between a copy name's prefix and ending, read strictly; nothing when it is no day.
std::optional<Day> dayOfCopy(std::string_view name);
// Whether the name is that of a day's copy: the prefix, a day read strictly, the ending.
bool isCopyName(std::string_view name);

// Makes the day's copy unless a sound one is there (a copy that fails the quick check is logged,
// deleted and made again), then deletes partial leftovers and all copies but the newest `keep`. The
// whole step holds "backup.lock" in the data folder: while another process holds it, the step logs
// that and returns without doing anything.
// Throws BackupError::notEnoughRoom before writing anything when freeSpace answers less than the
// database and its log plus `headroom`; BackupError::unsound when the copy fails the check; and the
// file system's or the database's error that stopped it. A failed copy leaves no partial file, and
// nothing is pruned after a failure.
void run(const QuorvelDatabase& db, const DataPaths& paths, const Day& day, int64_t keep,
         const FreeSpace& freeSpace);

// Whether the file opens read-only as a database and "PRAGMA quick_check" (quick) or "PRAGMA
// integrity_check" answers exactly one row "ok". Never throws.
bool isSound(const std::filesystem::path& file, bool quick);

// The bytes of the database file and of its "-wal" file; a missing or unreadable file counts 0.
int64_t size(const std::filesystem::path& file);

}  // namespace Backup

}  // namespace quorvel
