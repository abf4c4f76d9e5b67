#include "QuorvelCore/Runtime/DataKeeping.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

namespace {

std::vector<std::string> copyNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return names;
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (Backup::isCopyName(name))
            names.push_back(std::move(name));
    }
    if (error)
        return {};
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

DataKeeping DataKeeping::read(const DataPaths& paths) {
    DataKeeping keeping;
    const std::filesystem::path folder = paths.backups();
    const std::vector<std::string> names = copyNames(folder);
    if (!names.empty())
        keeping.lastBackup = Backup::dayOfCopy(names.back());
    keeping.backups = static_cast<int64_t>(names.size());
    for (const std::string& name : names)
        keeping.backupBytes += Backup::size(folder / name);

    try {
        const std::vector<RawArchive::ListedDay> days = RawArchive(paths.raw()).listedDays();
        keeping.archiveDays = static_cast<int64_t>(days.size());
        if (!days.empty())
            keeping.oldestArchiveDay = days.front().day;
        for (const RawArchive::ListedDay& day : days)
            keeping.archiveBytes += day.bytes;
    } catch (...) {
        logUnexpected("Data keeping: the raw archive");
        keeping.archiveDays = 0;
        keeping.oldestArchiveDay.reset();
        keeping.archiveBytes = 0;
    }
    return keeping;
}

std::string DataKeeping::text() const {
    return Strings::Health::keeping(lastBackup, backups, backupBytes, archiveDays, archiveBytes);
}

}  // namespace quorvel
