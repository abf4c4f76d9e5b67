/*
 * Stores rank observations and the search pages found with them (table serp), and reads both back
 * by day, app and phrase. Rows with sample -1 are the final observations and samples from 0 up are
 * the single measurements, a split on which many of the queries here rest. Days are stored and
 * compared as text, so the ranges depend on that text sorting in date order. Writes from a list
 * share one prepared statement, and recordSearch puts observations, page and store apps into a
 * single write. Page reads come together in addSerpLists, which needs its rows ordered by phrase.
 */
#include "QuorvelCore/Database/ObservationStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"

namespace quorvel {

namespace {

// REPLACE removes the conflicting row and inserts the new one, so nothing of the earlier
// observation is merged in. The column order is the one in which runInsert binds.
constexpr std::string_view insertObservationSQL =
    "INSERT OR REPLACE INTO observation\n"
    "    (day, app_id, phrase_id, sample, status_kind, rank, rank_min, rank_max, detail, samples,\n"
    "     total_count, measured_at, source, raw_ref, run_id)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A plain INSERT is enough because insertSerp deletes the phrase's page for the day beforehand.
constexpr std::string_view insertSerpSQL =
    "INSERT INTO serp (day, phrase_id, rank, store_id, name, subtitle) VALUES (?, ?, ?, ?, ?, ?)";

// Runs the prepared observation insert for one observation. Batches prepare the statement once and
// run it for every row, so a search's writes cost one prepare, not one per row.
void runInsert(SQLiteStatement& statement, const RankObservation& observation) {
    // Splits the status into the five columns from status_kind to detail; the read side puts them
    // together again through RecordRows.
    StatusColumns status = StatusColumns::of(observation.status);
    statement.reset();
    statement.bindAll(observation.day.string(), observation.appID, observation.phraseID, observation.sample,
                      status.kind, status.rank, status.rankMin, status.rankMax, status.detail,
                      observation.samples, observation.totalCount, databaseStamp(observation.measuredAt),
                      observation.source, observation.rawRef, observation.runID);
    statement.run();
}

void insertAll(SQLiteConnection& connection, const std::vector<RankObservation>& observations) {
    // Returns before preparing, so an empty list costs no statement.
    if (observations.empty())
        return;
    SQLiteStatement statement = connection.prepare(insertObservationSQL);
    for (const RankObservation& observation : observations)
        runInsert(statement, observation);
}

std::vector<RankObservation> collect(SQLiteStatement& rows) {
    std::vector<RankObservation> observations;
    // Built from the first row and reused for the rest, which holds because all rows come from one
    // statement and share its columns. Without rows it is never built.
    std::optional<RecordRows::RankObservationDecoder> decode;
    rows.forEach([&](const SQLiteRow& row) {
        if (!decode)
            decode.emplace(row);
        observations.push_back((*decode)(row));
    });
    return observations;
}

}  // namespace

// Prepares the statement on each call; for several observations insertAll shares one.
void ObservationStore::insert(SQLiteConnection& connection, const RankObservation& observation) {
    SQLiteStatement statement = connection.prepare(insertObservationSQL);
    runInsert(statement, observation);
}

RankObservation ObservationStore::observation(const SQLiteRow& row) {
    return RecordRows::rankObservation(row);
}

void ObservationStore::record(const QuorvelDatabase& db, const std::vector<RankObservation>& observations) {
    // An empty list does not open a write at all.
    if (observations.empty())
        return;
    db.write([&](SQLiteConnection& connection) { insertAll(connection, observations); });
}

void ObservationStore::record(const QuorvelDatabase& db, const RankObservation& observation) {
    db.write([&](SQLiteConnection& connection) { insert(connection, observation); });
}

// Returns single measurements and final rows together and in no promised order, since the query
// has no ORDER BY.
std::vector<RankObservation> ObservationStore::observations(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query("SELECT * FROM observation WHERE day = ?", day.string());
        return collect(rows);
    });
}

// Both ends of the range are included. A sample of -1 picks the final rows, and no sample gives
// all of them, the final row ahead of the measurements of its day.
std::vector<RankObservation> ObservationStore::observations(const QuorvelDatabase& db, int64_t appID,
                                                            int64_t phraseID, Day from, Day to,
                                                            std::optional<int64_t> sample) {
    return db.read([&](SQLiteConnection& connection) {
        // The optional condition has to be added between the WHERE part and the ORDER BY, hence
        // the text is built in steps.
        std::string sql =
            "SELECT * FROM observation WHERE app_id = ? AND phrase_id = ? AND day >= ? AND day <= ?";
        if (sample)
            sql += " AND sample = ?";
        sql += " ORDER BY day, sample";
        SQLiteStatement rows = connection.query(sql, appID, phraseID, from.string(), to.string());
        // The query call fills placeholders 1 to 4, so the optional sample is the fifth; binding
        // it without the added condition would address a placeholder that does not exist.
        if (sample)
            rows.bind(5, *sample);
        return collect(rows);
    });
}

// The condition sample >= 0 leaves out the final row of each phrase.
std::vector<RankObservation> ObservationStore::samples(const QuorvelDatabase& db, int64_t appID, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(
            "SELECT * FROM observation WHERE day = ? AND app_id = ? AND sample >= 0 ORDER BY phrase_id, "
            "sample",
            day.string(), appID);
        return collect(rows);
    });
}

// Orders by day only, so the phrases within one day come in no promised order.
std::vector<RankObservation> ObservationStore::finalObservations(const QuorvelDatabase& db, int64_t appID,
                                                                 Day from, Day to) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(
            "SELECT * FROM observation WHERE app_id = ? AND sample = -1 AND day >= ? AND day <= ? ORDER BY "
            "day",
            appID, from.string(), to.string());
        return collect(rows);
    });
}

// The same range across all apps; callers tell the rows apart by their app and phrase ids.
std::vector<RankObservation> ObservationStore::finalObservations(const QuorvelDatabase& db, Day from,
                                                                 Day to) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(
            "SELECT * FROM observation WHERE sample = -1 AND day >= ? AND day <= ? ORDER BY day",
            from.string(), to.string());
        return collect(rows);
    });
}

std::optional<Day> ObservationStore::firstFinalDay(const QuorvelDatabase& db, int64_t appID, Day from,
                                                   Day to) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<Day> {
        // MIN over no rows still gives one row, holding null, which arrives here as no value and
        // means that the app has no final row in the range.
        auto first = connection.scalar<std::string>(
            "SELECT MIN(day) FROM observation WHERE app_id = ? AND sample = -1 AND day >= ? AND day <= ?",
            appID, from.string(), to.string());
        if (!first)
            return std::nullopt;
        std::optional<Day> day = Day::parse(*first);
        // A day that does not parse is reported as corrupt, because answering nothing would look
        // like an app without history.
        if (!day)
            throw StorageError::corrupt("observation day");
        return day;
    });
}

// Finds each phrase's lowest measured rank and the first day it was reached: rank 4 on the 1st and
// rank 3 on the 2nd and the 5th give rank 3 on the 2nd. INDEXED BY makes SQLite refuse the
// statement when observation_best is missing or cannot serve it, so a change to that index has to
// be matched here.
std::map<int64_t, ObservationStore::BestFinal> ObservationStore::bestFinals(
    const QuorvelDatabase& db, int64_t appID, const std::vector<int64_t>& phraseIDs, Day from, Day to) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, BestFinal> best;
        if (phraseIDs.empty())
            return best;
        // One step into the best-rank index per phrase: its first row is the lowest rank on its
        // earliest day (a row without rank, which sorts first, is a fault of the file).
        SQLiteStatement statement = connection.prepare(
            "SELECT rank, day FROM observation INDEXED BY observation_best WHERE app_id = ? AND phrase_id = "
            "? "
            "AND sample = -1 AND status_kind = 'measured' AND day >= ? AND day <= ? ORDER BY rank, day LIMIT "
            "1");
        // The range texts are made once, since they are the same for each phrase.
        const std::string first = from.string(), last = to.string();
        for (int64_t phraseID : phraseIDs) {
            statement.reset();
            statement.bindAll(appID, phraseID, first, last);
            // A phrase without a measured final row in the range gets no entry, so callers have to
            // expect gaps in the map.
            if (!statement.step())
                continue;
            const std::optional<int64_t> rank = RowDecoding::optional<int64_t>(statement.row(), 0);
            // Nulls sort first in SQLite, so a measured row without a rank is the one LIMIT 1
            // returns, and it is noticed here and not passed over.
            if (!rank)
                throw StorageError::corrupt("measured without rank");
            const std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(statement.row(), 1));
            if (!day)
                throw StorageError::corrupt("observation day");
            // A phrase id given twice is looked up twice, and emplace keeps the first answer.
            best.emplace(phraseID, BestFinal{RecordRows::checkedRank(*rank), *day});
        }
        return best;
    });
}

// Fills only the day, status, app, phrase and sample of each observation; the other fields keep
// their defaults, so the result is not fit for storing again. finalObservations reads the full
// rows.
std::vector<RankObservation> ObservationStore::finalStatuses(const QuorvelDatabase& db, int64_t appID,
                                                             Day from, Day to) {
    std::vector<RankObservation> finals;
    RankHistoryStore::forEachFinalStatus(db, appID, from, to,
                                         [&](Day day, int64_t phraseID, ObservationStatus&& status) {
                                             RankObservation& final = finals.emplace_back();
                                             final.day = day;
                                             final.status = std::move(status);
                                             final.appID = appID;
                                             final.phraseID = phraseID;
                                             final.sample = RankObservation::final;
                                         });
    return finals;
}

// The comparison is strict: a final row on the day `before` itself does not count.
bool ObservationStore::hasFinal(const QuorvelDatabase& db, int64_t appID, Day before) {
    return db.read([&](SQLiteConnection& connection) {
        auto found = connection.scalar<int64_t>(
            "SELECT EXISTS (SELECT 1 FROM observation WHERE app_id = ? AND sample = -1 AND day < ?)", appID,
            before.string());
        return found == 1;
    });
}

void ObservationStore::recordSearch(const QuorvelDatabase& db,
                                    const std::vector<RankObservation>& observations,
                                    const std::optional<SearchTop>& top,
                                    const std::vector<StoreApp>& storeApps) {
    // One write for all three parts, so that a failure cannot leave the observations stored
    // without their page or store apps.
    db.write([&](SQLiteConnection& connection) {
        insertAll(connection, observations);
        // No top leaves a page already stored for the day alone, whereas a top with no entries
        // makes insertSerp delete it.
        if (top)
            insertSerp(connection, top->day, top->phraseID, top->entries);
        StoreAppStore::insertStoreApps(connection, storeApps);
    });
}

void ObservationStore::insertSerp(SQLiteConnection& connection, Day day, int64_t phraseID,
                                  const std::vector<SearchEntry>& entries) {
    std::string dayText = day.string();
    // The whole page goes first because the new one may be shorter: seven entries over a stored
    // ten would otherwise leave ranks 8 to 10 behind.
    connection.execute("DELETE FROM serp WHERE day = ? AND phrase_id = ?", dayText, phraseID);
    if (entries.empty())
        return;
    SQLiteStatement statement = connection.prepare(insertSerpSQL);
    // Ranks come from the position in the list and start at 1, as the counter is raised before it
    // is bound.
    int64_t rank = 0;
    for (const SearchEntry& entry : entries) {
        statement.reset();
        statement.bindAll(dayText, phraseID, ++rank, entry.id, entry.name, entry.subtitle);
        statement.run();
    }
}

// Opens the write for insertSerp, so the page's deletion and its new rows are stored together.
void ObservationStore::saveSerp(const QuorvelDatabase& db, Day day, int64_t phraseID,
                                const std::vector<SearchEntry>& entries) {
    db.write([&](SQLiteConnection& connection) { insertSerp(connection, day, phraseID, entries); });
}

namespace {

// The rows of a statement giving phrase_id, store_id, name and subtitle by phrase, then rank, added to
// `lists` (whose phrases all come before the statement's).
void addSerpLists(SQLiteStatement& rows, std::map<int64_t, std::vector<SearchEntry>>& lists) {
    // The rows come by phrase: each list goes in at the end of the map, looked up once.
    std::vector<SearchEntry>* list = nullptr;
    // Starts without a value, so the first row always counts as a new phrase and sets the list
    // pointer before it is used.
    std::optional<int64_t> phrase;
    // The cells as they are; one of an unexpected type goes through the typed reader, which
    // reads it as it can or throws the mismatch.
    std::array<SQLiteRow::Cell, 4> cells;
    rows.forEach([&](const SQLiteRow& row) {
        // The cells' text is copied into strings below, because the text SQLite hands out for a
        // column lasts only until the next step.
        row.cells(0, cells);
        const int64_t phraseID =
            cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
        // A change of phrase starts the next list, which is why the queries must order by phrase.
        if (phrase != phraseID) {
            // The pages of a day are mostly of one length: each list gets room for as many as the last.
            const size_t room = list ? list->size() : 0;
            phrase = phraseID;
            // The end of the map is the right hint only for ascending phrase ids. The pointer
            // stays good while more lists are added, since a std::map does not move its elements.
            list = &lists.try_emplace(lists.end(), phraseID)->second;
            list->reserve(room);
        }
        SearchEntry& entry = list->emplace_back();
        entry.id = cells[1].kind == SQLITE_TEXT ? std::string(cells[1].text)
                                                : RowDecoding::required<std::string>(row, 1);
        entry.name = cells[2].kind == SQLITE_TEXT ? std::string(cells[2].text)
                                                  : RowDecoding::required<std::string>(row, 2);
        // A null subtitle is not of the text type, so it takes the second branch and reads as no
        // value.
        entry.subtitle = cells[3].kind == SQLITE_TEXT ? std::optional<std::string>(cells[3].text)
                                                      : RowDecoding::optional<std::string>(row, 3);
    });
}

std::map<int64_t, std::vector<SearchEntry>> serpLists(SQLiteStatement& rows) {
    std::map<int64_t, std::vector<SearchEntry>> lists;
    addSerpLists(rows, lists);
    return lists;
}

}  // namespace

// Phrases without a stored page have no entry, so an absent phrase and an empty page look the
// same.
std::map<int64_t, std::vector<SearchEntry>> ObservationStore::serps(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(
            "SELECT phrase_id, store_id, name, subtitle FROM serp WHERE day = ? ORDER BY phrase_id, rank",
            day.string());
        return serpLists(rows);
    });
}

std::map<int64_t, std::vector<SearchEntry>> ObservationStore::serps(const QuorvelDatabase& db, Day day,
                                                                    const std::vector<int64_t>& phraseIDs) {
    // Sorting gives the ascending order addSerpLists expects. Removing repeats matters too: an id
    // that fell into two slices would have its page appended twice. The ids 7, 3, 7 become 3, 7.
    std::vector<int64_t> distinct = phraseIDs;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::map<int64_t, std::vector<SearchEntry>> lists;
    if (distinct.empty())
        return lists;
    db.read([&](SQLiteConnection& connection) {
        // Ascending slices, so each slice's lists go in after the ones before.
        forEachChunk(distinct, [&](std::span<const int64_t> slice) {
            SQLiteStatement rows = connection.prepare(
                "SELECT phrase_id, store_id, name, subtitle FROM serp WHERE day = ? AND phrase_id IN (" +
                placeholders(slice.size()) + ") ORDER BY phrase_id, rank");
            // Placeholder 1 is the day, so the element at index i of the slice goes to placeholder
            // i + 2.
            rows.bind(1, day.string());
            for (size_t i = 0; i < slice.size(); ++i)
                rows.bind(static_cast<int>(i) + 2, slice[i]);
            addSerpLists(rows, lists);
        });
    });
    return lists;
}

std::map<int64_t, ObservationStore::DatedSerp> ObservationStore::latestSerps(
    const QuorvelDatabase& db, Day today, const std::vector<int64_t>& phraseIDs) {
    std::map<int64_t, DatedSerp> latest;
    std::vector<int64_t> missing;
    // Today's pages are read first, and only the phrases without one are looked up for yesterday.
    // With phrases 1 and 2 and a page today for 1 alone, 1 is dated today and 2 yesterday, if it
    // has a page there; otherwise 2 is left out.
    std::map<int64_t, std::vector<SearchEntry>> todays = serps(db, today, phraseIDs);
    for (int64_t phraseID : phraseIDs)
        if (!todays.contains(phraseID))
            missing.push_back(phraseID);
    // The source map is already in ascending order, so each entry belongs at the end.
    for (auto& [phraseID, entries] : todays)
        latest.emplace_hint(latest.end(), phraseID, DatedSerp{today, std::move(entries)});
    const Day yesterday = today.adding(-1);
    // These ids may fall between the ones already present, so no position is hinted. When nothing
    // is missing, serps returns before reading the database.
    for (auto& [phraseID, entries] : serps(db, yesterday, missing))
        latest.emplace(phraseID, DatedSerp{yesterday, std::move(entries)});
    return latest;
}

std::map<int64_t, std::vector<SearchEntry>> ObservationStore::trackedSerps(const QuorvelDatabase& db, Day day,
                                                                           int64_t appID) {
    // Any id modulo 1 is 0, so part 0 of 1 takes in all the tracked phrases.
    return trackedSerps(db, day, appID, 0, 1);
}

// Splits the tracked phrases by id, so that the parts from 0 to parts - 1 can be read separately
// without overlap: with 4 parts, phrase 10 belongs to part 2. The number of parts must not be 0,
// since SQLite gives null for a modulo by zero and no row would match.
std::map<int64_t, std::vector<SearchEntry>> ObservationStore::trackedSerps(const QuorvelDatabase& db, Day day,
                                                                           int64_t appID, int64_t part,
                                                                           int64_t parts) {
    return db.read([&](SQLiteConnection& connection) {
        // From the app's trackings to each one's list (CROSS JOIN keeps that order): a look-up per
        // tracked phrase rather than a walk through every list of the day.
        SQLiteStatement rows = connection.query(
            "SELECT tracking.phrase_id, serp.store_id, serp.name, serp.subtitle\n"
            "FROM tracking CROSS JOIN serp ON serp.day = ? AND serp.phrase_id = tracking.phrase_id\n"
            "WHERE tracking.app_id = ? AND tracking.phrase_id % ? = ? ORDER BY tracking.phrase_id, serp.rank",
            day.string(), appID, parts, part);
        return serpLists(rows);
    });
}

// Reads one page in rank order; the rank itself is not returned and follows from the position, the
// first entry being rank 1.
std::vector<SearchEntry> ObservationStore::serp(const QuorvelDatabase& db, Day day, int64_t phraseID) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<SearchEntry> entries;
        SQLiteStatement rows = connection.query(
            "SELECT * FROM serp WHERE day = ? AND phrase_id = ? ORDER BY rank", day.string(), phraseID);
        rows.forEach([&](const SQLiteRow& row) {
            entries.push_back(SearchEntry{RowDecoding::required<std::string>(row, "store_id"),
                                          RowDecoding::required<std::string>(row, "name"),
                                          RowDecoding::optional<std::string>(row, "subtitle")});
        });
        return entries;
    });
}

void ObservationStore::fillSerpNames(const QuorvelDatabase& db, Day day,
                                     const std::map<std::string, std::string>& names) {
    db.write([&](SQLiteConnection& connection) {
        if (names.empty())
            return;
        std::string dayText = day.string();
        // Goes by day and store id without a phrase, so one name reaches each page of the day that
        // lists the app. The statement is prepared once and run again for each name.
        SQLiteStatement statement =
            connection.prepare("UPDATE serp SET name = ? WHERE day = ? AND store_id = ? AND name = ''");
        for (const auto& [storeID, name] : names) {
            statement.reset();
            statement.bindAll(name, dayText, storeID);
            statement.run();
        }
    });
}

}  // namespace quorvel
