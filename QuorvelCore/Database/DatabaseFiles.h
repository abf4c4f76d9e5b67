#pragma once
// The files SQLite keeps for one database: the file itself and, beside it, its -wal, -shm and
// -journal. SQLite reads each of them (a hot journal is played back into the database), so each is
// held to the rules of the data folder's files before SQLite opens the database.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace quorvel::DatabaseFiles {

// The database's file and the three beside it, in that order.
std::vector<std::filesystem::path> of(const std::filesystem::path& database);

// OwnedFile::claimName on each of them: a link at any of the names, or a file another user owns, is
// refused before SQLite sees it. SQLiteConnection::open does this first for every file it opens.
void claim(const std::filesystem::path& database, uid_t owner = ::geteuid());

}  // namespace quorvel::DatabaseFiles
