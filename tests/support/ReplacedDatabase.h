#pragma once
// What another program does to a database file in use: copies it with SQLite's backup, changes the
// copy and renames the copy over the file.
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvel::testing {

// Copies `file` beside it through its own connections, runs `change` (statements without
// parameters) on the copy, and renames the copy over `file`.
inline void replaceWithChangedCopy(const std::filesystem::path& file, const std::string& change) {
    const std::filesystem::path copy = file.parent_path() / "copy-under-way.sqlite";
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    const auto fail = [&](const std::string& what) {
        const std::string message = what + ": " + (target ? sqlite3_errmsg(target) : "no connection");
        sqlite3_close(source);
        sqlite3_close(target);
        throw std::runtime_error(message);
    };
    if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(copy.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
        fail("open");
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        fail("backup");
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        fail("backup step");
    if (sqlite3_exec(target, change.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("change");
    sqlite3_close(source);
    sqlite3_close(target);
    std::filesystem::rename(copy, file);
}

}  // namespace quorvel::testing
