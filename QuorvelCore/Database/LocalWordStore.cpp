/*
 * Keeps one local_word row per phrase and converts between its columns and LocalWordRecord, with
 * the proposed words held as JSON text. Reads of full rows meet in localWordRecord(row) and writes
 * in saveLocalWordRecord, so a new column has to be handled in both. The forms taking a connection
 * do the work and can be combined inside one access, while those taking the database open a read
 * or write themselves.
 */
#include "QuorvelCore/Database/LocalWordStore.h"

#include <nlohmann/json.hpp>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// Absent text and text that does not parse both come out as no day, so a bad date does not fail
// the row, unlike bad words.
std::optional<Day> dayOf(const std::optional<std::string>& text) {
    return text ? Day::parse(*text) : std::nullopt;
}

// Decodes the whole list or throws; a bad candidate is not skipped. An object or a bare string is
// valid JSON but no list, so it is refused with the same error as text that does not parse.
std::vector<LocalCandidate> candidates(const std::string& text) {
    try {
        const JSON list = parseStoredJSON(text);
        if (!list.is_array())
            throw StorageError::corrupt("local_word words");
        return list.get<std::vector<LocalCandidate>>();
    } catch (const Error&) {
        // Malformed JSON, a missing member, an unknown source or a bad check alike.
        throw StorageError::corrupt("local_word words");
    }
}

// The way back from dayOf: no day stays an empty optional and is not turned into an empty text.
std::optional<std::string> dayText(const std::optional<Day>& day) {
    return day ? std::optional(day->string()) : std::nullopt;
}

}  // namespace

// Columns are found by name, so their order in the query is free, but all seven must be selected.
LocalWordRecord LocalWordStore::localWordRecord(const SQLiteRow& row) {
    LocalWordRecord record;
    record.phraseID = row.get<int64_t>("phrase_id");
    record.askedOn = dayOf(row.optionalText(row.columnIndex("asked_on")));
    record.keep = row.get<bool>("keep");
    record.reason = row.get<std::string>("reason");
    record.words = candidates(row.get<std::string>("words"));
    record.usedPhraseID = row.optionalInt64(row.columnIndex("used_phrase_id"));
    record.usedOn = dayOf(row.optionalText(row.columnIndex("used_on")));
    return record;
}

std::map<int64_t, LocalWordRecord> LocalWordStore::localWordRecords(SQLiteConnection& connection) {
    std::map<int64_t, LocalWordRecord> records;
    connection.query("SELECT * FROM local_word").forEach([&](const SQLiteRow& row) {
        LocalWordRecord record = localWordRecord(row);
        // The id is copied out first, so the map key does not depend on a record that is being
        // moved from.
        const int64_t phraseID = record.phraseID;
        records[phraseID] = std::move(record);
    });
    return records;
}

std::map<int64_t, LocalWordRecord> LocalWordStore::localWordRecords(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) { return localWordRecords(connection); });
}

// The whole row is replaced, so a caller that wants to change one column must pass a record with
// the others as they were read. A record with an empty word list overwrites the stored words.
void LocalWordStore::saveLocalWordRecord(SQLiteConnection& connection, const LocalWordRecord& record) {
    connection.execute(
        "INSERT OR REPLACE INTO local_word (phrase_id, asked_on, keep, reason, words, used_phrase_id, "
        "used_on) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        record.phraseID, dayText(record.askedOn), record.keep ? 1 : 0, record.reason,
        writeJSON(JSON(record.words)), record.usedPhraseID, dayText(record.usedOn));
}

std::optional<LocalWordRecord> LocalWordStore::localWordRecord(SQLiteConnection& connection,
                                                               int64_t phraseID) {
    std::optional<LocalWordRecord> record;
    connection.query("SELECT * FROM local_word WHERE phrase_id = ?", phraseID)
        .forEach([&](const SQLiteRow& row) {
            if (!record)
                record = localWordRecord(row);
        });
    return record;
}

// The inner join makes a phrase whose market row is missing answer nothing, the same as an unknown
// id.
std::optional<Phrase> LocalWordStore::phrase(SQLiteConnection& connection, int64_t id) {
    std::optional<Phrase> phrase;
    connection
        .query(
            "SELECT phrase.concept_id, phrase.text, market.store, market.country, market.language, "
            "market.storefront_id\n"
            "FROM phrase JOIN market ON market.id = phrase.market_id WHERE phrase.id = ?",
            id)
        .forEach([&](const SQLiteRow& row) {
            if (phrase)
                return;
            // A market row of a store this program does not know names no phrase it can act on.
            const std::optional<Store> store = parseStore(row.get<std::string>("store"));
            if (!store)
                return;
            phrase =
                Phrase{id, row.get<int64_t>("concept_id"),
                       Market::make(*store, row.get<std::string>("country"), row.get<std::string>("language"),
                                    row.optionalText(row.columnIndex("storefront_id"))),
                       row.get<std::string>("text")};
        });
    return phrase;
}

// An empty list stands both for a phrase that no app tracks and for an id that does not exist.
std::vector<int64_t> LocalWordStore::trackers(SQLiteConnection& connection, int64_t phraseID) {
    std::vector<int64_t> apps;
    connection.query("SELECT app_id FROM tracking WHERE phrase_id = ? ORDER BY app_id", phraseID)
        .forEach([&](const SQLiteRow& row) { apps.push_back(row.get<int64_t>(0)); });
    return apps;
}

void LocalWordStore::saveLocalWordRecords(const QuorvelDatabase& db,
                                          const std::vector<LocalWordRecord>& records) {
    if (records.empty())
        return;
    // Records are saved in turn, so when two in the list share a phrase the later one is what
    // remains.
    db.write([&](SQLiteConnection& connection) {
        for (const LocalWordRecord& record : records)
            saveLocalWordRecord(connection, record);
    });
}

// Follows the link backwards: used_phrase_id holds the phrase that came in, and the row's own
// phrase_id the one it replaced. If 9 replaced 4 and later 7, asking for 9 answers the text of 4
// and the day of that swap.
std::optional<LocalWordReplaced> LocalWordStore::localWordReplaced(const QuorvelDatabase& db,
                                                                   int64_t phraseID) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<LocalWordReplaced> {
        std::optional<LocalWordReplaced> replaced;
        connection
            .query(
                "SELECT phrase.text, local_word.used_on FROM local_word JOIN phrase ON phrase.id = "
                "local_word.phrase_id WHERE local_word.used_phrase_id = ? AND local_word.used_on IS NOT NULL "
                "ORDER BY local_word.used_on ASC LIMIT 1",
                phraseID)
            .forEach([&](const SQLiteRow& row) {
                // The query has already settled on one row, so an unreadable day here answers
                // nothing and does not fall through to the next swap.
                if (const std::optional<Day> until = Day::parse(row.get<std::string>(1)))
                    replaced = LocalWordReplaced{row.get<std::string>(0), *until};
            });
        return replaced;
    });
}

}  // namespace quorvel
