#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/Migrations.h"
#include "QuorvelCore/Database/Migrator.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

// Order matters here: the list is compared with the applied identifiers element by element, the
// upgrade test cuts it after the fifth entry, and the ratings test takes what stands before
// "reviews-ratings-v1". A new migration goes at the end.
const std::vector<std::string> allIdentifiers = {
    "v1",
    "v2",
    "v3",
    "v4",
    "v5",
    "history-v1",
    "popularity-source",
    "notes-v1",
    "charts-v1",
    "discover-v1",
    "discover-v2",
    "rival-changes-v1",
    "reviews-ratings-v1",
    "reviews-v1",
    "local-words-v1",
    "name-watch-v1",
    "better-keywords-v1",
    "niche-v1",
    "alert-dismissal-v1",
    "app-brief-v1",
    "alert-email-v1",
    "niche-ideas-v1",
    "competitor-app-v1",
    "observation-finals-v1",
    "serp-top-ten-v1",
    "competitor-top-ten-v1",
    "serp-day-entries-v1",
    "serp-day-pages-v1",
};

// Per table, one line per column in declaration order ("name TYPE[ NOT NULL][ DEFAULT d][ PKn][ -> t(c) ON
// DELETE a]"), then "AUTOINCREMENT" when the table has it, its UNIQUE constraints and its own indexes.
using ExpectedSchema = std::map<std::string, std::vector<std::string>>;

// The map iterates by table name, the same order in which schemaTables returns them. Within a
// table, the lines must follow the order describeTable emits: columns as declared, AUTOINCREMENT,
// then UNIQUE lines and INDEX lines, each group sorted as text. A column added by a later
// migration stands last among the columns, as "source" does in popularity.
const ExpectedSchema expectedSchema = {
    {"app",
     {"id INTEGER PK1", "store TEXT NOT NULL", "store_id TEXT NOT NULL", "name TEXT NOT NULL", "label TEXT",
      "is_mine INTEGER NOT NULL DEFAULT 0", "AUTOINCREMENT", "UNIQUE (store, store_id)"}},
    {"market",
     {"id INTEGER PK1", "store TEXT NOT NULL", "country TEXT NOT NULL", "language TEXT NOT NULL",
      "storefront_id TEXT", "enabled INTEGER NOT NULL DEFAULT 1", "AUTOINCREMENT",
      "UNIQUE (store, country, language)"}},
    {"concept", {"id INTEGER PK1", "label TEXT NOT NULL", "AUTOINCREMENT", "UNIQUE (label)"}},
    {"phrase",
     {"id INTEGER PK1", "concept_id INTEGER NOT NULL -> concept(id) ON DELETE CASCADE",
      "market_id INTEGER NOT NULL -> market(id) ON DELETE CASCADE", "text TEXT NOT NULL", "AUTOINCREMENT",
      "UNIQUE (market_id, text)"}},
    {"tracking",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE",
      "phrase_id INTEGER NOT NULL PK2 -> phrase(id) ON DELETE CASCADE", "since TEXT NOT NULL"}},
    {"run",
     {"id INTEGER PK1", "day TEXT NOT NULL", "trigger TEXT NOT NULL", "started_at DATETIME NOT NULL",
      "ended_at DATETIME", "report TEXT", "AUTOINCREMENT", "INDEX run_day (day)"}},
    {"observation",
     {"day TEXT NOT NULL PK1", "app_id INTEGER NOT NULL PK2 -> app(id) ON DELETE CASCADE",
      "phrase_id INTEGER NOT NULL PK3 -> phrase(id) ON DELETE CASCADE", "sample INTEGER NOT NULL PK4",
      "status_kind TEXT NOT NULL", "rank INTEGER", "rank_min INTEGER", "rank_max INTEGER", "detail TEXT",
      "samples INTEGER", "total_count INTEGER", "measured_at DATETIME NOT NULL", "source TEXT NOT NULL",
      "raw_ref TEXT", "run_id INTEGER -> run(id) ON DELETE SET NULL",
      "INDEX observation_app_top_ten (app_id, day, phrase_id)",
      "INDEX observation_best (app_id, phrase_id, rank, day)",
      "INDEX observation_final (app_id, day, phrase_id, status_kind, rank, rank_min, rank_max, detail)",
      "INDEX observation_series (app_id, phrase_id, day)"}},
    {"serp",
     {"day TEXT NOT NULL PK1", "phrase_id INTEGER NOT NULL PK2 -> phrase(id) ON DELETE CASCADE",
      "rank INTEGER NOT NULL PK3", "store_id TEXT NOT NULL", "name TEXT NOT NULL", "subtitle TEXT",
      "INDEX serp_app_top_ten (store_id, day, phrase_id)",
      "INDEX serp_day_pages (day, phrase_id, rank, store_id, name, subtitle)"}},
    {"snapshot",
     {"day TEXT NOT NULL PK1", "app_id INTEGER NOT NULL PK2 -> app(id) ON DELETE CASCADE",
      "country TEXT NOT NULL PK3", "fields TEXT NOT NULL", "taken_at DATETIME NOT NULL"}},
    {"change_event",
     {"id INTEGER PK1", "app_id INTEGER NOT NULL -> app(id) ON DELETE CASCADE", "country TEXT NOT NULL",
      "field TEXT NOT NULL", "before TEXT", "after TEXT", "day TEXT NOT NULL", "AUTOINCREMENT",
      "INDEX change_event_app (app_id, country, day)"}},
    {"experiment",
     {"id INTEGER PK1", "change_id INTEGER NOT NULL -> change_event(id) ON DELETE CASCADE",
      "app_id INTEGER NOT NULL -> app(id) ON DELETE CASCADE", "country TEXT NOT NULL",
      "opened_on TEXT NOT NULL", "verdict_on TEXT NOT NULL", "verdict TEXT", "AUTOINCREMENT"}},
    {"popularity",
     {"week TEXT NOT NULL PK1", "country TEXT NOT NULL PK2", "term TEXT NOT NULL PK3",
      "popularity INTEGER NOT NULL", "in_genre INTEGER", "rank_in_genre INTEGER",
      "fetched_at DATETIME NOT NULL", "source TEXT NOT NULL DEFAULT 'appleads'",
      "INDEX popularity_term (term, country, week)"}},
    {"alert",
     {"id INTEGER PK1", "day TEXT NOT NULL", "kind TEXT NOT NULL", "subject TEXT NOT NULL DEFAULT ''",
      "message TEXT NOT NULL", "created_at DATETIME NOT NULL", "notified INTEGER NOT NULL DEFAULT 0",
      "AUTOINCREMENT", "UNIQUE (day, kind, subject)"}},
    {"setting", {"key TEXT PK1", "value TEXT NOT NULL"}},
    {"canary",
     {"day TEXT NOT NULL PK1", "market TEXT NOT NULL PK2", "kind TEXT NOT NULL PK3", "passed INTEGER",
      "detail TEXT NOT NULL DEFAULT ''", "checked_at DATETIME NOT NULL"}},
    {"host_day", {"day TEXT NOT NULL PK1", "host TEXT NOT NULL PK2", "state TEXT NOT NULL"}},
    {"store_app",
     {"store TEXT NOT NULL PK1", "store_id TEXT NOT NULL PK2", "country TEXT NOT NULL PK3",
      "name TEXT NOT NULL", "icon_url TEXT", "rating REAL", "rating_count INTEGER",
      "seen_at DATETIME NOT NULL"}},
    {"proposal",
     {"id INTEGER PK1",
      "app_id INTEGER NOT NULL -> app(id) ON DELETE CASCADE",
      "store TEXT NOT NULL",
      "country TEXT NOT NULL",
      "locale TEXT NOT NULL",
      "created_at DATETIME NOT NULL",
      "model TEXT NOT NULL",
      "facts_hash TEXT NOT NULL",
      "facts TEXT NOT NULL",
      "fields TEXT NOT NULL",
      "targets TEXT NOT NULL",
      "dropped TEXT NOT NULL",
      "why TEXT NOT NULL",
      "findings TEXT NOT NULL",
      "repaired INTEGER NOT NULL DEFAULT 0",
      "input_tokens INTEGER NOT NULL",
      "output_tokens INTEGER NOT NULL",
      "cache_write_tokens INTEGER NOT NULL",
      "cache_read_tokens INTEGER NOT NULL",
      "served_by_fallback INTEGER NOT NULL DEFAULT 0",
      "prepared_at DATETIME",
      "prepared_detail TEXT",
      "removed TEXT NOT NULL DEFAULT '[]'",
      "description TEXT",
      "AUTOINCREMENT",
      "INDEX proposal_app (app_id, locale, created_at)"}},
    {"suggestion",
     {"day TEXT NOT NULL PK1", "market TEXT NOT NULL PK2", "prefix TEXT NOT NULL PK3", "terms TEXT NOT NULL",
      "fetched_at DATETIME NOT NULL"}},
    {"search_traffic",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "day TEXT NOT NULL PK2",
      "territory TEXT NOT NULL PK3", "metric TEXT NOT NULL PK4", "value INTEGER NOT NULL",
      "processing_date TEXT NOT NULL"}},
    {"play_listing_traffic",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "day TEXT NOT NULL PK2",
      "traffic_source TEXT NOT NULL PK3", "search_term TEXT NOT NULL PK4", "visitors INTEGER NOT NULL",
      "acquisitions INTEGER NOT NULL"}},
    {"archived_listing",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "captured_at TEXT NOT NULL PK2",
      "address TEXT NOT NULL", "fields TEXT NOT NULL"}},
    {"history_status",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "source TEXT NOT NULL PK2",
      "status TEXT NOT NULL", "checked_at DATETIME NOT NULL"}},
    {"history_file",
     {"source TEXT NOT NULL PK1", "file_id TEXT NOT NULL PK2",
      "app_id INTEGER NOT NULL -> app(id) ON DELETE CASCADE", "read_at DATETIME NOT NULL"}},
    {"concept_note",
     {"concept_id INTEGER PK1 -> concept(id) ON DELETE CASCADE", "note TEXT NOT NULL",
      "updated_at DATETIME NOT NULL"}},
    {"concept_tag",
     {"concept_id INTEGER NOT NULL PK1 -> concept(id) ON DELETE CASCADE", "tag TEXT NOT NULL PK2",
      "INDEX concept_tag_tag (tag)"}},
    {"chart_rank",
     {"day TEXT NOT NULL PK1", "app_id INTEGER NOT NULL PK2 -> app(id) ON DELETE CASCADE",
      "country TEXT NOT NULL PK3", "chart TEXT NOT NULL PK4", "genre INTEGER NOT NULL", "genre_name TEXT",
      "rank INTEGER", "listed INTEGER NOT NULL", "read_at DATETIME NOT NULL",
      "INDEX chart_rank_app (app_id, day)"}},
    {"popularity_estimate",
     {"store TEXT NOT NULL PK1", "country TEXT NOT NULL PK2", "term TEXT NOT NULL PK3",
      "day TEXT NOT NULL PK4", "value INTEGER NOT NULL", "letters INTEGER", "place INTEGER", "typed TEXT",
      "estimated_at DATETIME NOT NULL"}},
    {"their_keyword_run",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "competitor TEXT NOT NULL PK2",
      "country TEXT NOT NULL PK3", "day TEXT NOT NULL PK4", "started_at DATETIME NOT NULL",
      "finished_at DATETIME"}},
    {"their_keyword",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "competitor TEXT NOT NULL PK2",
      "country TEXT NOT NULL PK3", "day TEXT NOT NULL PK4", "term TEXT NOT NULL PK5", "source TEXT NOT NULL",
      "their_rank INTEGER", "your_rank INTEGER", "median_reviews INTEGER", "reviews_known INTEGER",
      "searched_at DATETIME NOT NULL"}},
    {"icon_print",
     {"store TEXT NOT NULL PK1", "identity TEXT NOT NULL PK2", "print TEXT NOT NULL",
      "read_at DATETIME NOT NULL"}},
    {"rating_day",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "country TEXT NOT NULL PK2",
      "day TEXT NOT NULL PK3", "rating REAL NOT NULL", "rating_count INTEGER",
      "exact INTEGER NOT NULL DEFAULT 1"}},
    {"review",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "review_id TEXT NOT NULL PK2",
      "rating INTEGER NOT NULL", "title TEXT NOT NULL", "body TEXT NOT NULL", "author TEXT NOT NULL",
      "written_at DATETIME NOT NULL", "country TEXT", "language TEXT", "reply_id TEXT", "reply_body TEXT",
      "reply_at DATETIME", "reply_pending INTEGER NOT NULL DEFAULT 0", "read_at DATETIME NOT NULL",
      "INDEX review_written (app_id, written_at)"}},
    {"review_status",
     {"app_id INTEGER PK1 -> app(id) ON DELETE CASCADE", "status TEXT NOT NULL",
      "checked_at DATETIME NOT NULL"}},
    {"local_word",
     {"phrase_id INTEGER PK1 -> phrase(id) ON DELETE CASCADE", "asked_on TEXT",
      "keep INTEGER NOT NULL DEFAULT 0", "reason TEXT NOT NULL DEFAULT ''",
      "words TEXT NOT NULL DEFAULT '[]'", "used_phrase_id INTEGER -> phrase(id) ON DELETE SET NULL",
      "used_on TEXT", "INDEX local_word_used (used_phrase_id)"}},
    {"name_watch",
     {"day TEXT NOT NULL PK1", "market TEXT NOT NULL PK2",
      "app_id INTEGER NOT NULL PK3 -> app(id) ON DELETE CASCADE", "term TEXT NOT NULL PK4",
      "attempt INTEGER NOT NULL", "rank INTEGER NOT NULL PK5", "store_id TEXT NOT NULL", "name TEXT",
      "is_self INTEGER NOT NULL DEFAULT 0", "INDEX name_watch_app (app_id, day)"}},
    {"keyword_opportunity",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE", "store TEXT NOT NULL PK2",
      "country TEXT NOT NULL PK3", "language TEXT NOT NULL PK4", "week TEXT NOT NULL PK5",
      "term_key TEXT NOT NULL PK6", "term TEXT NOT NULL", "source TEXT NOT NULL",
      "answered INTEGER NOT NULL DEFAULT 1", "rank INTEGER", "depth INTEGER NOT NULL", "corrected TEXT",
      "difficulty INTEGER", "popularity INTEGER", "estimated INTEGER", "found_on TEXT NOT NULL",
      "searched_at DATETIME NOT NULL", "INDEX keyword_opportunity_found (app_id, found_on)"}},
    {"niche_run",
     {"id INTEGER PK1", "store TEXT NOT NULL", "country TEXT NOT NULL", "genre INTEGER NOT NULL",
      "day TEXT NOT NULL", "started_at DATETIME NOT NULL", "ended_at DATETIME", "ending TEXT", "apps INTEGER",
      "phrases INTEGER NOT NULL DEFAULT 0", "searched INTEGER NOT NULL DEFAULT 0",
      "scored INTEGER NOT NULL DEFAULT 0", "AUTOINCREMENT",
      "INDEX niche_run_niche (store, country, genre, day)"}},
    {"niche_phrase",
     {"run_id INTEGER NOT NULL PK1 -> niche_run(id) ON DELETE CASCADE", "ordinal INTEGER NOT NULL PK2",
      "phrase TEXT NOT NULL", "source TEXT NOT NULL", "shared_by INTEGER NOT NULL", "searched_at DATETIME",
      "corrected TEXT", "results INTEGER", "reviews_known INTEGER", "weak INTEGER", "median_ratings INTEGER",
      "difficulty INTEGER", "average_rating REAL", "top TEXT", "popularity INTEGER",
      "popularity_estimated INTEGER", "score INTEGER"}},
    {"alert_dismissal",
     {"kind TEXT NOT NULL PK1", "subject TEXT NOT NULL PK2", "through TEXT NOT NULL",
      "dismissed_at DATETIME NOT NULL"}},
    {"app_brief",
     {"app_id INTEGER PK1 -> app(id) ON DELETE CASCADE", "text TEXT NOT NULL",
      "updated_at DATETIME NOT NULL"}},
    {"alert_email",
     {"key TEXT PK1", "kind TEXT NOT NULL", "day TEXT NOT NULL", "outcome TEXT NOT NULL",
      "at DATETIME NOT NULL", "INDEX alert_email_day (day)"}},
    {"niche_idea",
     {"run_id INTEGER NOT NULL PK1 -> niche_run(id) ON DELETE CASCADE", "ordinal INTEGER NOT NULL PK2",
      "title TEXT NOT NULL", "phrases TEXT NOT NULL", "why TEXT NOT NULL", "asked_at DATETIME NOT NULL"}},
    {"competitor_app",
     {"app_id INTEGER NOT NULL PK1 -> app(id) ON DELETE CASCADE",
      "competitor_id INTEGER NOT NULL PK2 -> app(id) ON DELETE CASCADE", "since TEXT NOT NULL",
      "INDEX competitor_app_competitor (competitor_id)"}},
};

// Column order is part of what an index can serve, so the names are joined by their place in the
// index and not by name. For serp_app_top_ten this gives "store_id, day, phrase_id".
std::string joinColumns(SQLiteConnection& connection, const std::string& index) {
    std::string columns;
    connection.query("SELECT name FROM pragma_index_info(?) ORDER BY seqno", index)
        .forEach([&](const SQLiteRow& row) {
            if (!columns.empty())
                columns += ", ";
            columns += row.text(0);
        });
    return columns;
}

// Builds the lines that expectedSchema is written in. A change to the format here, even to a
// space, has to be made in every entry there.
std::vector<std::string> describeTable(SQLiteConnection& connection, const std::string& table) {
    std::map<std::string, std::string> references;
    // The foreign keys are collected first because each one becomes the tail of its column's line.
    // The quoted names are SQL keywords and would not parse as columns without the quotes.
    connection.query("SELECT \"from\", \"table\", \"to\", on_delete FROM pragma_foreign_key_list(?)", table)
        .forEach([&](const SQLiteRow& row) {
            references[row.text(0)] = " -> " + row.text(1) + "(" + row.text(2) + ") ON DELETE " + row.text(3);
        });

    std::vector<std::string> lines;
    // cid is the declaration order. For observation's run_id the parts add up to "run_id INTEGER
    // -> run(id) ON DELETE SET NULL".
    connection
        .query("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid", table)
        .forEach([&](const SQLiteRow& row) {
            std::string line = row.text(0) + " " + row.text(1);
            if (row.int64(2))
                line += " NOT NULL";
            // SQLite reports a default as the SQL text of its expression, so a string default
            // keeps its quotes: DEFAULT 'appleads', but DEFAULT 0 for a number.
            if (auto fallback = row.optionalText(3))
                line += " DEFAULT " + *fallback;
            // pk is 0 for a column outside the primary key, otherwise its place in the key counted
            // from 1. The number therefore pins the key's column order: tracking has app_id as PK1
            // and phrase_id as PK2.
            if (row.int64(4))
                line += " PK" + std::to_string(row.int64(4));
            // For a column without a foreign key, the lookup creates an empty string and so adds
            // nothing to the line.
            line += references[row.text(0)];
            lines.push_back(line);
        });

    auto sql = connection.scalar<std::string>(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", table);
    if (sql && sql->find("AUTOINCREMENT") != std::string::npos)
        lines.push_back("AUTOINCREMENT");

    std::vector<std::string> unique;
    std::vector<std::string> indexes;
    // Origin "u" marks an index that SQLite made for a UNIQUE constraint and "c" one made by
    // CREATE INDEX. The third kind, "pk", is passed over because the PKn marks already describe
    // the key. A UNIQUE line leaves out the index name, which SQLite generates, while a created
    // index is compared with its name.
    connection.query("SELECT name, origin FROM pragma_index_list(?)", table)
        .forEach([&](const SQLiteRow& row) {
            std::string name = row.text(0);
            std::string origin = row.text(1);
            if (origin == "u")
                unique.push_back("UNIQUE (" + joinColumns(connection, name) + ")");
            if (origin == "c")
                indexes.push_back("INDEX " + name + " (" + joinColumns(connection, name) + ")");
        });
    std::sort(unique.begin(), unique.end());
    std::sort(indexes.begin(), indexes.end());
    lines.insert(lines.end(), unique.begin(), unique.end());
    lines.insert(lines.end(), indexes.begin(), indexes.end());
    return lines;
}

// The tables of the schema, without SQLite's own and the migration record.
std::vector<std::string> schemaTables(SQLiteConnection& connection) {
    // The LIKE pattern drops sqlite_sequence, which SQLite adds once a table uses AUTOINCREMENT.
    // The migrator's own table is excluded through its constant, so renaming it there needs no
    // change here.
    std::vector<std::string> tables;
    connection
        .query(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name != ? "
            "ORDER BY name",
            std::string(Migrator::recordTable))
        .forEach([&](const SQLiteRow& row) { tables.push_back(row.text(0)); });
    return tables;
}

// Compares in both directions: the list of table names shows a table too many or too few, and the
// line-by-line comparison shows a difference within one. These are EXPECT checks, so one wrong
// table does not hide the others.
void expectSchema(SQLiteConnection& connection) {
    std::vector<std::string> expectedTables;
    size_t expectedIndexes = 0;
    for (const auto& [table, lines] : expectedSchema) {
        expectedTables.push_back(table);
        expectedIndexes += std::count_if(lines.begin(), lines.end(),
                                         [](const std::string& line) { return line.starts_with("INDEX "); });
    }
    // These totals are fixed by hand on purpose. A line lost from expectedSchema together with its
    // table would otherwise go unnoticed, since both sides would still agree. A new table or index
    // has to raise them.
    EXPECT_EQ(expectedTables.size(), 44u);
    EXPECT_EQ(expectedIndexes, 19u);
    EXPECT_EQ(schemaTables(connection), expectedTables);
    for (const auto& [table, lines] : expectedSchema) {
        // The trace adds the table's name to a failure, which otherwise would show only two lists
        // of lines.
        SCOPED_TRACE(table);
        EXPECT_EQ(describeTable(connection, table), lines);
    }
    // Counts the indexes of the whole database, so one on a table that the loop does not visit is
    // noticed too. The automatic indexes behind UNIQUE constraints and primary keys are left out,
    // as they are in expectedIndexes.
    EXPECT_EQ(
        connection.scalar<int64_t>(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_autoindex_%'"),
        19);
}

// Opens the file without going through QuorvelDatabase, so a test can decide which migrations run
// on it. SQLite keeps foreign key enforcement per connection and not in the file, so it has to be
// switched on for each one opened here.
SQLiteConnection openRaw(const std::filesystem::path& path) {
    SQLiteConnection connection = SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite);
    connection.executeScript("PRAGMA foreign_keys = ON");
    return connection;
}

// The registered migrations whose identifiers pass the filter, in order.
template <typename Filter>
Migrator migratorOf(Filter keep) {
    // Copies the chosen migrations into a new migrator, to which a test can add steps of its own
    // without touching the registered list. The filter is called once per migration and in order,
    // which firstMigrations relies on for its counter.
    Migrator partial;
    for (const Migration& migration : Migrations::migrator().migrations()) {
        if (keep(migration.identifier))
            partial.registerMigration(migration.identifier, migration.sql);
    }
    return partial;
}

Migrator firstMigrations(size_t count) {
    // The counter lives outside the lambda and goes up on each call, whatever the identifier. With
    // a count of 5 the calls see 0 to 4 and keep those migrations, and the sixth sees 5 and is
    // refused. A count beyond the end keeps them all.
    size_t index = 0;
    return migratorOf([&](const std::string&) { return index++ < count; });
}

std::vector<std::string> recorded(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& c) { return Migrator::appliedIdentifiers(c); });
}

// COUNT(*) gives a row even for an empty table, so the result can be dereferenced directly. SQL
// cannot bind a table name as a parameter, so it is joined into the text and must come from the
// test or the schema.
int64_t count(SQLiteConnection& connection, const std::string& table) {
    return *connection.scalar<int64_t>("SELECT COUNT(*) FROM " + table);
}

}  // namespace

// Compares names and positions, so inserting a migration in the middle fails just as leaving one
// out does.
TEST(Migrations, RegistersTheMigrationsInReleaseOrder) {
    std::vector<std::string> identifiers;
    for (const Migration& migration : Migrations::migrator().migrations())
        identifiers.push_back(migration.identifier);
    EXPECT_EQ(identifiers, allIdentifiers);
}

// Covers the whole path of a first start: the file is created, each migration is recorded in
// order, and the result matches the schema. WAL is a property of a database file, so the journal
// mode is checked here, while an in-memory database reports "memory".
TEST(Migrations, AFreshFileGetsExactlyTheSchemaAndEveryIdentifier) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    auto db = QuorvelDatabase::open(path, 15);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(recorded(*db), allIdentifiers);
    db->read([](SQLiteConnection& c) { expectSchema(c); });
    EXPECT_EQ(db->read([](SQLiteConnection& c) { return *c.scalar<std::string>("PRAGMA journal_mode"); }),
              "wal");
}

TEST(Migrations, TheInMemoryFormGetsTheSameSchema) {
    auto db = QuorvelDatabase::inMemory();
    EXPECT_EQ(recorded(*db), allIdentifiers);
    db->read([](SQLiteConnection& c) {
        expectSchema(c);
        // Enforcement is a setting of the connection, and the cascade tests further down run on
        // in-memory databases. With it off, their deletions would leave the dependent rows in
        // place.
        EXPECT_EQ(c.scalar<int64_t>("PRAGMA foreign_keys"), 1);
    });
}

TEST(Migrations, OpeningAgainRunsNothing) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    // Takes each object's type, name and SQL, so an altered definition shows up as well as an
    // added object. Automatic indexes have NULL as their SQL, and joining NULL with || would turn
    // the whole line into NULL, hence the IFNULL.
    auto dump = [](SQLiteConnection& c) {
        std::vector<std::string> sql;
        c.query("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name")
            .forEach([&](const SQLiteRow& row) { sql.push_back(row.text(0)); });
        return sql;
    };
    std::vector<std::string> before = QuorvelDatabase::open(path, 15)->read(dump);
    auto again = QuorvelDatabase::open(path, 15);
    EXPECT_EQ(again->read(dump), before);
    EXPECT_EQ(recorded(*again), allIdentifiers);
    SQLiteConnection raw = openRaw(path);
    // migrate returns the identifiers it ran in this call, so an empty list means that nothing was
    // pending.
    EXPECT_EQ(Migrations::migrator().migrate(raw), std::vector<std::string>{});
}

// Upgrades a file that holds data. The first block leaves it at v5 with two rows, the second runs
// what remains, and the final open has to find the complete schema with those rows still there.
TEST(Migrations, AFileWithTheFirstFiveReceivesTheOtherTwentyInOrder) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    {
        SQLiteConnection raw = openRaw(path);
        // The returned list confirms the starting point before any rows go in: exactly these five
        // have run and nothing later.
        EXPECT_EQ(firstMigrations(5).migrate(raw), (std::vector<std::string>{"v1", "v2", "v3", "v4", "v5"}));
        raw.execute("INSERT INTO app (store, store_id, name) VALUES (?, ?, ?)", "ios", "123", "Kept");
        // The insert names no source column because the table does not have one yet at v5. The row
        // is there to show what the later migration does with existing data.
        raw.execute(
            "INSERT INTO popularity (week, country, term, popularity, fetched_at) VALUES (?, ?, ?, ?, ?)",
            "2024-W01", "gb", "notes", 40, "2024-01-01 00:00:00.000");
    }
    {
        SQLiteConnection raw = openRaw(path);
        // Taken from the full list and not written out again, so a newly added migration is
        // expected here without a change to this test.
        std::vector<std::string> rest(allIdentifiers.begin() + 5, allIdentifiers.end());
        EXPECT_EQ(Migrations::migrator().migrate(raw), rest);
    }
    auto db = QuorvelDatabase::open(path, 15);
    EXPECT_EQ(recorded(*db), allIdentifiers);
    db->read([](SQLiteConnection& c) {
        expectSchema(c);
        EXPECT_EQ(c.scalar<std::string>("SELECT name FROM app WHERE store_id = '123'"), "Kept");
        // The row that existed before the column came takes its default.
        EXPECT_EQ(c.scalar<std::string>("SELECT source FROM popularity"), "appleads");
    });
}

// Imitates a file that a later release has already extended with a table and a record of its own.
// Opening it must neither fail on the unknown identifier nor remove the identifier or the table.
TEST(Migrations, AnIdentifierFromANewerVersionIsLeftAlone) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    QuorvelDatabase::open(path, 15)->write([](SQLiteConnection& c) {
        c.executeScript("CREATE TABLE tomorrow (x TEXT)");
        c.execute("INSERT INTO applied_migration (identifier) VALUES (?)", "tomorrow-v1");
    });
    auto db = QuorvelDatabase::open(path, 15);
    // The foreign identifier was recorded after all the known ones, so it is expected at the end
    // of the list.
    std::vector<std::string> expected = allIdentifiers;
    expected.push_back("tomorrow-v1");
    EXPECT_EQ(recorded(*db), expected);
    EXPECT_EQ(db->read([](SQLiteConnection& c) {
        return c.scalar<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tomorrow'");
    }),
              1);
}

// Another process opening a new file at the same moment makes it Keldra's (the record, then the tables)
// while this one checks it: made just before any statement of the check, the file is never taken for
// another program's.
TEST(Migrator, AFileAnotherProcessMakesKeldrasDuringTheCheckIsNotAnotherProgramsOne) {
    // State shared with the trace callback. SQLite takes a plain C function there, so the lambda
    // cannot capture anything and reaches this struct through the context pointer.
    struct Making {
        int statements = 0;
        int before = 0;
        std::optional<SQLiteConnection> other;
        bool made = false;
    };
    // Each round lets the other connection step in one statement later. If the check had only two
    // statements, the third round would never reach its moment; the last expectation allows for
    // that by comparing made with whether the count got that far.
    for (int before = 1; before <= 3; ++before) {
        SCOPED_TRACE(before);
        TempFolder folder;
        const std::filesystem::path path = folder.path() / "quorvel.sqlite";
        SQLiteConnection checking = SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite);
        // The second connection stands for the other process. It is opened before tracing begins
        // and carries no trace itself, so the statements of its migrations are not counted.
        Making making{0, before, SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite)};
        // Called as each statement of the check starts, before it reads the file.
        sqlite3_trace_v2(
            checking.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void*) {
                auto& making = *static_cast<Making*>(context);
                // The count goes up once per statement and is tested for equality, so the
                // migrations run at most once in a round. With before at 2, the first statement
                // passes and the second finds the file already migrated.
                if (++making.statements == making.before) {
                    Migrations::migrator().migrate(*making.other);
                    making.made = true;
                }
                return 0;
            },
            &making);
        // The check has to accept whatever mixture it meets: earlier statements saw an empty file,
        // later ones see the record and the tables.
        EXPECT_NO_THROW(Migrator::refuseForeign(checking));
        // Tracing stops before the struct goes out of scope. It is destroyed ahead of the
        // connection, which would otherwise still hold a pointer to it.
        sqlite3_trace_v2(checking.handle(), 0, nullptr, nullptr);
        // Made whenever the check has a statement at that place; it always has a first.
        EXPECT_GE(making.statements, 1);
        EXPECT_EQ(making.made, before <= making.statements);
    }
}

// Each migration stands or falls on its own. The one before the failure stays applied, the failing
// one leaves nothing behind, and the one after it is not reached.
TEST(Migrator, AFailingMigrationRollsBackAloneAndIsTriedAgainNextTime) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "db.sqlite";
    Migrator migrator;
    migrator.registerMigration("first", "CREATE TABLE first (x)");
    // The first statement is valid and the second is a syntax error, so a table has already been
    // created when the migration fails. Only a rollback can make it disappear again.
    migrator.registerMigration("second", "CREATE TABLE second (x); CREATE TABL broken (x)");
    migrator.registerMigration("third", "CREATE TABLE third (x)");
    SQLiteConnection raw = openRaw(path);

    // The second pass starts from what the first one left. It must fail in the same way and end in
    // the same state, which shows that the failed migration was neither recorded nor skipped.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(migrator.migrate(raw), SQLiteError);
        // A transaction left open would make the next attempt fail at its own BEGIN and would keep
        // later writes on this connection from being committed.
        EXPECT_FALSE(raw.inTransaction());
        EXPECT_EQ(Migrator::appliedIdentifiers(raw), std::vector<std::string>{"first"});
        EXPECT_EQ(raw.scalar<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('second', 'third')"),
                  0);
        // Enforcement has to be on again after a failure as well, or later writes on the
        // connection would go unchecked.
        EXPECT_EQ(raw.scalar<int64_t>("PRAGMA foreign_keys"), 1);
    }
    // An identifier is the key under which a migration is recorded, so a second one of the same
    // name is refused at registration, before any SQL runs.
    EXPECT_THROW(migrator.registerMigration("first", "SELECT 1"), std::invalid_argument);
}

// The statements themselves are valid, but app 99 and phrase 98 do not exist. The violation must
// surface as a constraint error and undo the whole migration, including the table it created
// before the bad row.
TEST(Migrator, AMigrationThatLeavesAForeignKeyViolationIsRolledBack) {
    auto db = QuorvelDatabase::inMemory();
    // A full copy of the registered migrations with one more at the end. The database already has
    // the others applied, so only "orphan" is pending.
    Migrator migrator = migratorOf([](const std::string&) { return true; });
    migrator.registerMigration("orphan",
                               "CREATE TABLE extra (x); INSERT INTO tracking VALUES (99, 98, '2024-01-01')");
    db->writer().withWriter([&](SQLiteConnection& c) {
        try {
            migrator.migrate(c);
            FAIL() << "migrated";
        } catch (const SQLiteError& error) {
            // The kind of error matters: a syntax error would also be a SQLiteError, but it would
            // not show that the foreign keys were checked.
            EXPECT_TRUE(error.isConstraint());
        }
        EXPECT_EQ(count(c, "tracking"), 0);
        EXPECT_EQ(c.scalar<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE name = 'extra'"), 0);
        EXPECT_EQ(Migrator::appliedIdentifiers(c), allIdentifiers);
        EXPECT_EQ(c.scalar<int64_t>("PRAGMA foreign_keys"), 1);
    });
}

TEST(Migrator, AMigrationCanRebuildAReferencedTableWithoutCascading) {
    // Rebuilding a table drops the old one; with enforcement on, that would delete its children.
    auto db = QuorvelDatabase::inMemory();
    db->write([](SQLiteConnection& c) {
        c.execute("INSERT INTO concept (label) VALUES (?)", "notes");
        c.execute("INSERT INTO market (store, country, language) VALUES (?, ?, ?)", "ios", "gb", "en");
        // The literal ids rely on a new database, in which the first concept and the first market
        // each get id 1.
        c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (1, 1, ?)", "notes app");
    });
    Migrator migrator = migratorOf([](const std::string&) { return true; });
    // SQLite cannot change most parts of a table in place, so a migration copies the rows to a new
    // table, drops the old one and takes over its name. The ids are copied along, so the phrase's
    // concept_id still points to the right row afterwards.
    migrator.registerMigration(
        "rebuild-concept",
        "CREATE TABLE concept_new (id INTEGER PRIMARY KEY AUTOINCREMENT, label TEXT NOT NULL "
        "UNIQUE);"
        "INSERT INTO concept_new SELECT id, label FROM concept;"
        "DROP TABLE concept;"
        "ALTER TABLE concept_new RENAME TO concept");
    db->writer().withWriter([&](SQLiteConnection& c) {
        EXPECT_EQ(migrator.migrate(c), std::vector<std::string>{"rebuild-concept"});
        // With a cascade the count would be 0, because phrase refers to concept with ON DELETE
        // CASCADE.
        EXPECT_EQ(count(c, "phrase"), 1);
        EXPECT_EQ(c.scalar<std::string>("SELECT label FROM concept WHERE id = 1"), "notes");
    });
}

// Fixes the text of a migration that moves data. Files that have already run it will not run it
// again, so an edit would reach only some of them and leave the stored ratings to differ between
// files.
TEST(Migrations, TheRatingsMoveIsTheExactStatement) {
    const std::string statement =
        "INSERT OR IGNORE INTO rating_day (app_id, country, day, rating, rating_count, exact)\n"
        "SELECT app_id, country, day, rating, rating_count, 0 FROM (\n"
        "    SELECT app_id, country, day,\n"
        "           CAST(CASE WHEN json_valid(fields) THEN json_extract(fields, '$.fields.rating') END AS "
        "REAL) AS rating,\n"
        "           CAST(CASE WHEN json_valid(fields) THEN json_extract(fields, '$.fields.ratingCount') END "
        "AS INTEGER) AS rating_count\n"
        "    FROM snapshot\n"
        ")\n"
        "WHERE rating > 0 AND (rating_count IS NULL OR rating_count > 0)";
    // Held in a variable because the begin and end given to the search must belong to the same
    // vector. The ASSERT then stops the test before an end iterator is dereferenced.
    std::vector<Migration> migrations = Migrations::migrator().migrations();
    auto found = std::find_if(migrations.begin(), migrations.end(),
                              [](const Migration& m) { return m.identifier == "reviews-ratings-v1"; });
    ASSERT_NE(found, migrations.end());
    // The statement must be the last one of the migration, follow another on a new line, and end
    // without a semicolon.
    EXPECT_TRUE(found->sql.ends_with(";\n" + statement)) << found->sql;
}

// Stops just ahead of the migration that moves the ratings, stores snapshots of different quality,
// and then lets a normal open run the rest. Of the seven snapshots three come through.
TEST(Migrations, RatingsMoveOnceFromTheStoredSnapshots) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    {
        SQLiteConnection raw = openRaw(path);
        // Compares positions in allIdentifiers, so the migrations before "reviews-ratings-v1" are
        // kept. An identifier that the list lacks gives the end position, which is not smaller,
        // and so it is left out.
        migratorOf([](const std::string& id) {
            return std::find(allIdentifiers.begin(), allIdentifiers.end(), id) <
                   std::find(allIdentifiers.begin(), allIdentifiers.end(), "reviews-ratings-v1");
        }).migrate(raw);
        // Confirms that the file stands directly before the move. If the order changed, the
        // snapshots might be written after the move and the test would prove nothing.
        ASSERT_EQ(Migrator::appliedIdentifiers(raw).back(), "rival-changes-v1");
        raw.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', '1', 'One')");
        struct Snapshot {
            const char* day;
            const char* fields;
        };
        // In order: both values as text, no count, a rating of 0, text that is no JSON, a count of
        // 0, no rating, and both values as JSON numbers. The first, second and last are moved. In
        // the fourth and sixth the rating becomes NULL, and NULL > 0 does not hold. The count may
        // be absent but not 0, so the fifth is dropped while the second is kept.
        const Snapshot snapshots[] = {
            {"2024-01-01", R"({"fields":{"rating":"4.5","ratingCount":"120"}})"},
            {"2024-01-02", R"({"fields":{"rating":"3.25"}})"},
            {"2024-01-03", R"({"fields":{"rating":"0","ratingCount":"5"}})"},
            {"2024-01-04", "not json at all"},
            {"2024-01-05", R"({"fields":{"rating":"4.0","ratingCount":"0"}})"},
            {"2024-01-06", R"({"fields":{"ratingCount":"10"}})"},
            {"2024-01-07", R"({"fields":{"rating":4.75,"ratingCount":7}})"},
        };
        for (const Snapshot& snapshot : snapshots) {
            raw.execute(
                "INSERT INTO snapshot (day, app_id, country, fields, taken_at) VALUES (?, 1, 'gb', ?, ?)",
                snapshot.day, snapshot.fields, "2024-01-01 08:00:00.000");
        }
    }
    auto db = QuorvelDatabase::open(path, 15);
    std::vector<std::string> rows = db->read([](SQLiteConnection& c) {
        std::vector<std::string> found;
        c.query("SELECT day, rating, rating_count, exact FROM rating_day ORDER BY day")
            .forEach([&](const SQLiteRow& r) {
                // std::to_string writes six decimals, so 4.5 becomes "4.500000". A missing count
                // is written as NULL to keep it apart from 0. The trailing 0 is the exact column,
                // which the move sets itself because the column's default is 1.
                found.push_back(r.text(0) + " " + std::to_string(r.real(1)) + " " +
                                (r.isNull(2) ? "NULL" : std::to_string(r.int64(2))) + " " +
                                std::to_string(r.int64(3)));
            });
        return found;
    });
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "2024-01-01 4.500000 120 0",
                        "2024-01-02 3.250000 NULL 0",
                        "2024-01-07 4.750000 7 0",
                    }));
}

namespace {

// One row in every table: every table whose rows hang on a parent hangs on the first app, phrase,
// concept, market, run, change and niche run; the few rows that need two parents of one kind are
// written by hand.
struct Populated {
    int64_t app, otherApp, phrase, otherPhrase, run;
};

// A value that satisfies NOT NULL for each type in the schema. SQLite stores the 1 in a REAL
// column as 1.0, and "x" stays text in a DATETIME column because it cannot be read as a number.
// Date columns therefore hold "x", which is no date.
SQLiteValue fillerFor(const std::string& type) {
    if (type == "INTEGER" || type == "REAL")
        return int64_t{1};
    return std::string("x");
}

// Fills a table from its own description, so a new column or a new dependent table is covered
// without a change here. Nullable columns are filled too, which is why the foreign keys with SET
// NULL have a value to lose.
void insertFilled(SQLiteConnection& c, const std::string& table,
                  const std::map<std::string, int64_t>& parents) {
    std::map<std::string, std::string> parentOf;
    c.query("SELECT \"from\", \"table\" FROM pragma_foreign_key_list(?)", table)
        .forEach([&](const SQLiteRow& row) { parentOf[row.text(0)] = row.text(1); });
    std::vector<std::string> columns;
    std::vector<SQLiteValue> values;
    c.query("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid", table)
        .forEach([&](const SQLiteRow& row) {
            std::string column = row.text(0);
            // An id that leads the primary key is left out so that SQLite assigns it. A key with
            // another name, such as concept_note's concept_id, is still written because it refers
            // to a parent.
            bool rowID = column == "id" && row.int64(2) == 1;
            if (rowID)
                return;
            columns.push_back(column);
            auto parent = parentOf.find(column);
            // The lookup with at throws when a table refers to a parent that the caller did not
            // supply. A new parent table therefore has to be added to the map in populate.
            values.push_back(parent != parentOf.end() ? SQLiteValue(parents.at(parent->second))
                                                      : fillerFor(row.text(1)));
        });
    std::string names;
    for (const std::string& column : columns)
        names += (names.empty() ? "" : ", ") + column;
    // The names and the values were collected in step, so the nth placeholder belongs to the nth
    // name. The names come from the schema itself and can be joined into the SQL.
    SQLiteStatement insert =
        c.prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + placeholders(values.size()) + ")");
    insert.bindValues(values).run();
}

// Parents come before children because foreign keys are enforced, and each id is read straight
// after its insert, before another insert replaces the value. In a new database the first row of
// each parent table has id 1, which some tests use directly.
Populated populate(QuorvelDatabase& db) {
    return db.write([](SQLiteConnection& c) {
        Populated ids{};
        c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', '1', 'Mine')");
        ids.app = c.lastInsertRowID();
        c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', '2', 'Theirs')");
        ids.otherApp = c.lastInsertRowID();
        c.execute("INSERT INTO concept (label) VALUES ('notes')");
        int64_t conceptID = c.lastInsertRowID();
        c.execute("INSERT INTO market (store, country, language) VALUES ('ios', 'gb', 'en')");
        int64_t market = c.lastInsertRowID();
        c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (?, ?, 'notes')", conceptID,
                  market);
        ids.phrase = c.lastInsertRowID();
        c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (?, ?, 'notizen')", conceptID,
                  market);
        ids.otherPhrase = c.lastInsertRowID();
        c.execute("INSERT INTO run (day, trigger, started_at) VALUES ('2024-01-01', 'manual', 'x')");
        ids.run = c.lastInsertRowID();
        c.execute("INSERT INTO change_event (app_id, country, field, day) VALUES (?, 'gb', 'name', 'x')",
                  ids.app);
        int64_t change = c.lastInsertRowID();
        c.execute(
            "INSERT INTO niche_run (store, country, genre, day, started_at) VALUES ('ios', 'gb', 1, 'x', "
            "'x')");
        int64_t nicheRun = c.lastInsertRowID();

        std::map<std::string, int64_t> parents = {
            {"app", ids.app}, {"phrase", ids.phrase},   {"concept", conceptID},  {"market", market},
            {"run", ids.run}, {"change_event", change}, {"niche_run", nicheRun},
        };
        // Most of these already have their rows from above. local_word and competitor_app refer to
        // the same parent table twice, and the filler would give both columns the same id, making
        // a row that points to itself.
        const std::set<std::string> byHand = {"app",       "concept",    "market",
                                              "phrase",    "run",        "change_event",
                                              "niche_run", "local_word", "competitor_app"};
        for (const std::string& table : schemaTables(c)) {
            if (!byHand.contains(table))
                insertFilled(c, table, parents);
        }
        // The two rows point at each other's phrase. When one phrase is deleted, one row goes with
        // it through phrase_id, and the other stays and loses only its used_phrase_id. A single
        // row could not show both rules.
        c.execute("INSERT INTO local_word (phrase_id, used_phrase_id) VALUES (?, ?)", ids.phrase,
                  ids.otherPhrase);
        c.execute("INSERT INTO local_word (phrase_id, used_phrase_id) VALUES (?, ?)", ids.otherPhrase,
                  ids.phrase);
        // The same app appears once in each column, so deleting it has to remove both rows, one
        // through app_id and the other through competitor_id.
        c.execute("INSERT INTO competitor_app (app_id, competitor_id, since) VALUES (?, ?, 'x')", ids.app,
                  ids.otherApp);
        c.execute("INSERT INTO competitor_app (app_id, competitor_id, since) VALUES (?, ?, 'x')",
                  ids.otherApp, ids.app);
        return ids;
    });
}

// The tables come from the database and not from a list, so a comparison of two counts also covers
// tables that a test does not name.
std::map<std::string, int64_t> rowCounts(QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& c) {
        std::map<std::string, int64_t> counts;
        for (const std::string& table : schemaTables(c))
            counts[table] = count(c, table);
        return counts;
    });
}

}  // namespace

// Starts from the counts before the deletion and changes only the tables a case names. The
// remaining ones are expected unchanged, so a cascade that reaches too far fails just as a missing
// one does.
TEST(Migrations, DeletingARowTakesItsDependentsAndNothingElse) {
    const std::vector<std::string> appDependents = {
        "tracking",
        "observation",
        "snapshot",
        "change_event",
        "experiment",
        "proposal",
        "search_traffic",
        "play_listing_traffic",
        "archived_listing",
        "history_status",
        "history_file",
        "chart_rank",
        "their_keyword_run",
        "their_keyword",
        "rating_day",
        "review",
        "review_status",
        "name_watch",
        "keyword_opportunity",
        "app_brief",
        "competitor_app",
    };
    // local_word is not in this list because its outcome differs: deleting one phrase leaves one
    // of its two rows, while deleting the concept or the market removes both phrases and so both
    // rows. The cases add it where it applies.
    const std::vector<std::string> phraseDependents = {"tracking", "observation", "serp"};

    struct Case {
        const char* name;
        std::string deletion;
        // Tables whose rows all go, and tables that keep the given number of rows.
        std::vector<std::string> emptied;
        std::map<std::string, int64_t> left;
        const char* check = nullptr;  // a further count that must be 1
    };
    // The first list is taken by value, so the shared dependents are extended in a copy.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Take "phrase": deleting 'notes' brings phrase from 2 to 1 and local_word from 2 to 1,
    // empties the phrase dependents, and leaves the surviving local_word with a NULL reference. In
    // "run" the observation stays and only its run_id becomes NULL, which row counts alone would
    // not show.
    const Case cases[] = {
        {"app", "DELETE FROM app WHERE store_id = '1'", appDependents, {{"app", 1}}},
        {"concept",
         "DELETE FROM concept",
         plus({"concept", "phrase", "concept_note", "concept_tag", "local_word"}, phraseDependents),
         {}},
        {"market", "DELETE FROM market", plus({"market", "phrase", "local_word"}, phraseDependents), {}},
        {"phrase",
         "DELETE FROM phrase WHERE text = 'notes'",
         phraseDependents,
         {{"phrase", 1}, {"local_word", 1}},
         "SELECT COUNT(*) FROM local_word WHERE used_phrase_id IS NULL"},
        {"change", "DELETE FROM change_event", {"change_event", "experiment"}, {}},
        {"niche run", "DELETE FROM niche_run", {"niche_run", "niche_phrase", "niche_idea"}, {}},
        {"run", "DELETE FROM run", {"run"}, {}, "SELECT COUNT(*) FROM observation WHERE run_id IS NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, since the deletions would otherwise add up.
        auto db = QuorvelDatabase::inMemory();
        populate(*db);
        std::map<std::string, int64_t> expected = rowCounts(*db);
        for (const std::string& table : c.emptied)
            expected[table] = 0;
        for (const auto& [table, rows] : c.left)
            expected[table] = rows;
        db->write([&](SQLiteConnection& connection) { connection.execute(c.deletion); });
        EXPECT_EQ(rowCounts(*db), expected);
        if (c.check) {
            EXPECT_EQ(
                db->read([&](SQLiteConnection& connection) { return connection.scalar<int64_t>(c.check); }),
                1);
        }
    }
}

// One insert for each UNIQUE constraint in the schema, each clashing with a row that populate
// wrote. Columns outside the key differ, such as the name 'Again', so it is the key alone that
// refuses the row. The alert clashes because its day, kind and subject were all filled with "x".
TEST(Migrations, UniqueKeysRefuseASecondRow) {
    auto db = QuorvelDatabase::inMemory();
    populate(*db);
    const char* duplicates[] = {
        "INSERT INTO app (store, store_id, name) VALUES ('ios', '1', 'Again')",
        "INSERT INTO market (store, country, language) VALUES ('ios', 'gb', 'en')",
        "INSERT INTO concept (label) VALUES ('notes')",
        "INSERT INTO phrase (concept_id, market_id, text) VALUES (1, 1, 'notes')",
        "INSERT INTO alert (day, kind, subject, message, created_at) VALUES ('x', 'x', 'x', 'again', 'x')",
    };
    for (const char* sql : duplicates) {
        SCOPED_TRACE(sql);
        try {
            db->write([&](SQLiteConnection& c) { c.execute(sql); });
            // Unlike FAIL, this records the failure without leaving the function, so the remaining
            // inserts are still tried.
            ADD_FAILURE() << "inserted";
        } catch (const SQLiteError& error) {
            EXPECT_TRUE(error.isConstraint());
        }
    }
}

// Two in-memory databases in one process must not share storage, or the tests here would see each
// other's rows.
TEST(QuorvelDatabase, InMemoryDatabasesAreIndependentAndEmpty) {
    auto first = QuorvelDatabase::inMemory();
    auto second = QuorvelDatabase::inMemory();
    populate(*first);
    for (const auto& [table, rows] : rowCounts(*second)) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows, 0);
    }
    EXPECT_EQ(first->read([](SQLiteConnection& c) { return *c.scalar<std::string>("PRAGMA journal_mode"); }),
              "memory");
}

TEST(QuorvelDatabase, OpeningAFileThatIsNotADatabaseFailsWithTheAccessLayersError) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    { std::ofstream(path) << "plain words, not pages"; }
    EXPECT_THROW(QuorvelDatabase::open(path, 15), SQLiteError);
    // The unchanged size shows that the refused file was not extended or overwritten with database
    // pages.
    EXPECT_EQ(std::filesystem::file_size(path), std::string("plain words, not pages").size());
    // A missing folder is not created on the way. The open fails with the same error type, so a
    // caller can handle both cases alike.
    EXPECT_THROW(QuorvelDatabase::open(folder.path() / "absent" / "quorvel.sqlite", 15), SQLiteError);
    EXPECT_EQ(QuorvelDatabase::backgroundBusyTimeout, 60);
}

namespace {

// The fragment is placed just before the closing brace, so it must be empty or begin with a comma.
// An error field, for example, is added as ,"error":"x" after the common fields.
std::string report(const char* extra) {
    return std::string(
               R"({"day":"2024-03-05","searches":10,"measured":8,"notRanked":1,"corrected":0,"suspect":0,)"
               R"("failed":1,"skipped":0,"open":0,"canariesPassed":2,"canariesTotal":2,)"
               R"("problems":[],"listingsFailed":0,"hostsStopped":[])") +
           extra + "}";
}

const std::string goodReport = report(R"(,"stoppedOffline":false)");

}  // namespace

// Each case but the first starts with the same good run and puts one newer run after it. A result
// of 4 March means that the newer run was passed over, and 5 March that it counted.
TEST(QuorvelDatabase, LastMeasurementEndedSkipsRunsThatDoNotCount) {
    struct Run {
        const char* trigger;
        std::optional<std::string> endedAt;
        std::optional<std::string> report;
    };
    const Run older{"schedule", "2024-03-04 06:00:00.000", goodReport};
    struct Case {
        const char* name;
        // The runs are inserted in this order, so the newest gets the highest id. Day and start
        // time are the same for all of them and cannot decide which is newer.
        std::vector<Run> newestLast;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"no runs", {}, std::nullopt},
        {"one good run", {older}, "2024-03-04 06:00:00.000"},
        {"newer with an error",
         {older,
          {"manual", "2024-03-05 06:00:00.000", report(R"(,"stoppedOffline":false,"error":"disk full")")}},
         "2024-03-04 06:00:00.000"},
        {"newer stopped offline",
         {older, {"login", "2024-03-05 06:00:00.000", report(R"(,"stoppedOffline":true)")}},
         "2024-03-04 06:00:00.000"},
        {"newer restored from the backup service",
         {older, {"server", "2024-03-05 06:00:00.000", goodReport}},
         "2024-03-04 06:00:00.000"},
        {"newer report not JSON",
         {older, {"schedule", "2024-03-05 06:00:00.000", "{oops"}},
         "2024-03-04 06:00:00.000"},
        {"newer report without its day",
         {older, {"schedule", "2024-03-05 06:00:00.000", R"({"searches":3,"stoppedOffline":false})"}},
         "2024-03-04 06:00:00.000"},
        {"newer report with only its day counts: missing fields take their defaults",
         {older, {"schedule", "2024-03-05 06:00:00.000", R"({"day":"2024-03-05"})"}},
         "2024-03-05 06:00:00.000"},
        {"newer still running", {older, {"schedule", std::nullopt, std::nullopt}}, "2024-03-04 06:00:00.000"},
        {"newer without report",
         {older, {"schedule", "2024-03-05 06:00:00.000", std::nullopt}},
         "2024-03-04 06:00:00.000"},
        {"null error counts as none",
         {older, {"interval", "2024-03-05 06:00:00.000", report(R"(,"stoppedOffline":false,"error":null)")}},
         "2024-03-05 06:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = QuorvelDatabase::inMemory();
        db->write([&](SQLiteConnection& connection) {
            for (const Run& run : c.newestLast) {
                // An empty optional is stored as NULL, which is how a run without an end or
                // without a report looks in the table.
                connection.execute(
                    "INSERT INTO run (day, trigger, started_at, ended_at, report) VALUES (?, ?, ?, ?, ?)",
                    "2024-03-05", run.trigger, "2024-03-05 05:00:00.000", run.endedAt, run.report);
            }
        });
        auto ended = db->lastMeasurementEnded();
        // The result is turned back into the database's text form, so the comparison covers the
        // milliseconds and a failure shows readable times.
        EXPECT_EQ(ended ? std::optional(databaseStamp(*ended)) : std::nullopt, c.expected);
    }
}

// Places one good run behind exactly 500 failed ones, which makes it the 501st finished run and
// out of reach. Removing one failed run moves it to 500th place, where it is found, so both sides
// of the limit are tested.
TEST(QuorvelDatabase, LastMeasurementEndedLooksNoFurtherThanTheFiveHundredNewestFinishedRuns) {
    auto db = QuorvelDatabase::inMemory();
    std::string failed = report(R"(,"stoppedOffline":false,"error":"x")");
    db->write([&](SQLiteConnection& c) {
        SQLiteStatement insert = c.prepare(
            "INSERT INTO run (day, trigger, started_at, ended_at, report) VALUES ('2024-01-01', ?, ?, ?, ?)");
        insert.bindAll("schedule", "2024-01-01 00:00:00.000", "2024-01-01 01:00:00.000", goodReport).run();
        for (int index = 0; index < 500; ++index) {
            // SQLite refuses new values for a statement that has run until it is reset, so the
            // reset comes before the binding on each round.
            insert.reset();
            insert.bindAll("schedule", "2024-01-02 00:00:00.000", "2024-01-02 01:00:00.000", failed).run();
        }
        // Unfinished and restored runs are not among the 500.
        insert.reset();
        insert.bindAll("schedule", "2024-01-03 00:00:00.000", std::nullopt, std::nullopt).run();
    });
    EXPECT_EQ(db->lastMeasurementEnded(), std::nullopt);
    db->write([&](SQLiteConnection& c) {
        // The newest run of all has no report, so the condition skips it and a failed one is
        // deleted. Deleting the unfinished run would leave the good one in 501st place.
        c.execute("DELETE FROM run WHERE id = (SELECT MAX(id) FROM run WHERE report IS NOT NULL)");
    });
    ASSERT_TRUE(db->lastMeasurementEnded());
    EXPECT_EQ(databaseStamp(*db->lastMeasurementEnded()), "2024-01-01 01:00:00.000");
}

// Covers three states: no observation at all, one whose day cannot be read as a date, and several
// real days. The first two both give no day rather than an error.
TEST(QuorvelDatabase, LastMeasuredDayIsTheNewestObservedDay) {
    auto db = QuorvelDatabase::inMemory();
    EXPECT_EQ(db->lastMeasuredDay(), std::nullopt);
    Populated ids = populate(*db);  // one observation on day "x", which is not a day
    EXPECT_EQ(db->lastMeasuredDay(), std::nullopt);
    db->write([&](SQLiteConnection& c) {
        // The filler row with day "x" goes first, so that only real dates are left to choose from.
        c.execute("DELETE FROM observation");
        // The newest day is neither first nor last in the list, so an answer based on insertion
        // order would be wrong. Day is part of the primary key, so the three rows can share app,
        // phrase and sample.
        for (const char* day : {"2024-01-05", "2024-03-01", "2023-12-31"}) {
            c.execute(
                "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, measured_at, source) "
                "VALUES (?, ?, ?, -1, 'measured', 'x', 'quorvel')",
                day, ids.app, ids.phrase);
        }
    });
    EXPECT_EQ(db->lastMeasuredDay(), (Day{2024, 3, 1}));
}
