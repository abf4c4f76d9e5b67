#pragma once
// How much the data folder keeps: the daily database copies and the raw-answer archive, for the
// settings page. Reading only lists and measures files, so it may run at any time, also while a copy
// is being written (its hidden partial file does not count).
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct DataPaths;

struct DataKeeping {
    std::optional<Day> lastBackup{};  // the day of the newest copy
    int64_t backups = 0;              // the number of copies
    int64_t backupBytes = 0;          // all copies with their "-wal" files
    int64_t archiveDays = 0;          // day folders of the raw-answer archive
    std::optional<Day> oldestArchiveDay{};
    int64_t archiveBytes = 0;

    // Never fails: a folder that is missing or cannot be read counts as empty.
    static DataKeeping read(const DataPaths& paths);

    // Strings::Health::keeping of this record.
    std::string text() const;

    bool operator==(const DataKeeping&) const = default;
};

}  // namespace quorvel
