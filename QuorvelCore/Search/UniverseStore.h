#pragma once
// The keyword universe's own database file, apart from the main database: one row per entry and
// day in table serp, holding the ids of the entry's result list in rank order. A second save of an
// entry on the same day replaces the first, so a collection that is run again resumes where it
// stopped and never keeps two lists of one entry for a day.
//
// One connection, used by one caller at a time: the collector's two store families save through the
// same store and their saves are serialised here. Every value reaches SQL as a bound parameter.
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/UniverseEntry.h"

namespace quorvel {

class UniverseStore {
  public:
    // The table, made when the file has none.
    static constexpr std::string_view createStatement =
        "CREATE TABLE IF NOT EXISTS serp (\n"
        "    day TEXT NOT NULL,\n"
        "    store TEXT NOT NULL,\n"
        "    country TEXT NOT NULL,\n"
        "    language TEXT NOT NULL,\n"
        "    keyword TEXT NOT NULL,\n"
        "    ids TEXT NOT NULL,\n"
        "    total INTEGER,\n"
        "    corrected TEXT,\n"
        "    searched_at TEXT NOT NULL,\n"
        "    PRIMARY KEY (day, store, country, language, keyword)\n"
        ")";
    static constexpr std::string_view saveStatement =
        "INSERT OR REPLACE INTO serp (day, store, country, language, keyword, ids, total, corrected, "
        "searched_at)\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

    // Creates the file's folder and its missing parents (owner-only), opens or creates the file and
    // makes the table in one write transaction. Throws FileError when the folder cannot be made and
    // SQLiteError when the file cannot be opened or is not a database.
    explicit UniverseStore(const std::filesystem::path& path);

    UniverseStore(const UniverseStore&) = delete;
    UniverseStore& operator=(const UniverseStore&) = delete;

    // The keys (UniverseEntry::key) of the entries stored for the day. Throws SQLiteError.
    std::set<std::string> done(Day day) const;
    // Stores the page's ids joined with ",", its total count and spelling correction (NULL when
    // absent) and `at` as "2024-05-01T09:30:00Z", replacing the entry's row of that day. Throws
    // SQLiteError; nothing is stored then.
    void save(Day day, const UniverseEntry& entry, const SearchPage& page, Instant at) const;
    // For each entry stored for the day, its key and its ids in rank order. Throws SQLiteError.
    std::map<std::string, std::vector<std::string>> lists(Day day) const;

  private:
    mutable std::mutex mutex_;
    mutable SQLiteConnection connection_;
};

}  // namespace quorvel
