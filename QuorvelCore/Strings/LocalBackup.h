#pragma once
// The texts of the daily local backup and of the data-keeping line on the settings page.
#include <cstdint>
#include <string>

namespace quorvel {
struct DataKeeping;
}

namespace quorvel::Strings::Health {

// "not enough room on the disk for a copy of the database (<needed> MB needed, <available> MB left)".
std::string noRoomForBackup(int64_t neededMB, int64_t availableMB);
// "the copy didn’t pass SQLite’s check".
std::string backupUnsound();
// Whole megabytes (the remainder dropped), grouped, with " MB" / " Mo".
std::string megabytes(int64_t bytes);
// The backups and the raw answers the data folder holds, joined by " · ".
std::string keeping(const DataKeeping& keeping);

}  // namespace quorvel::Strings::Health
