/*
 * Builds the paths by adding each suffix to the whole file name, so data.db gives data.db-wal, and
 * claims them in turn, stopping at the first that throws.
 */
#include "QuorvelCore/Database/DatabaseFiles.h"

#include "QuorvelCore/Base/OwnedFile.h"

namespace quorvel::DatabaseFiles {

std::vector<std::filesystem::path> of(const std::filesystem::path& database) {
    std::vector<std::filesystem::path> files{database};
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        files.emplace_back(database.string() + suffix);
    return files;
}

void claim(const std::filesystem::path& database, uid_t owner) {
    for (const std::filesystem::path& file : of(database))
        OwnedFile::claimName(file, owner);
}

}  // namespace quorvel::DatabaseFiles
