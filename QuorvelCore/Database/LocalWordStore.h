#pragma once
// The local words kept per phrase (table local_word): the words proposed for it, whether the user
// keeps it, and the phrase it replaced when used. The connection forms run inside an access the
// caller already holds. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;
class SQLiteRow;
struct Phrase;

namespace LocalWordStore {

// Every local_word row by phrase id, in one read. Throws StorageError::corrupt("local_word words")
// when one row's words do not decode: one bad row fails the whole read until it is rewritten.
std::map<int64_t, LocalWordRecord> localWordRecords(const QuorvelDatabase& db);
std::map<int64_t, LocalWordRecord> localWordRecords(SQLiteConnection& connection);
// A row of local_word with all its columns. A NULL or unreadable asked_on or used_on is no day.
LocalWordRecord localWordRecord(const SQLiteRow& row);
// The phrase this one replaced when the user used it as a local word, and the day of the swap; the
// earliest swap when it replaced several. Nothing when it replaced none.
std::optional<LocalWordReplaced> localWordReplaced(const QuorvelDatabase& db, int64_t phraseID);
// Every record in the given order, in one write: all or none. Each replaces every column of a row
// of the same phrase. An empty list opens no access.
void saveLocalWordRecords(const QuorvelDatabase& db, const std::vector<LocalWordRecord>& records);
void saveLocalWordRecord(SQLiteConnection& connection, const LocalWordRecord& record);
// Inside the caller's access: the phrase's record, nothing when it has no row.
std::optional<LocalWordRecord> localWordRecord(SQLiteConnection& connection, int64_t phraseID);
// Inside the caller's access: the phrase with its market (country and language lower-cased);
// nothing when there is no such phrase or its market's store is no stored value.
std::optional<Phrase> phrase(SQLiteConnection& connection, int64_t id);
// Inside the caller's access: the ids of the apps tracking the phrase, ascending.
std::vector<int64_t> trackers(SQLiteConnection& connection, int64_t phraseID);

}  // namespace LocalWordStore

}  // namespace quorvel
