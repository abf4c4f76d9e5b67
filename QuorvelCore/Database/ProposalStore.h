#pragma once
// The listing proposals of table proposal: storing a new one, reading the newest of an app and
// listing language, reading all of an app's, and stamping one as written to a store console. A row is
// written once; only prepared_at and prepared_detail change afterwards. Rows go with their app.
//
// The JSON columns are compact with sorted keys; readers accept any key order. Every operation throws
// the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AI/Proposal.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteRow;

namespace ProposalStore {

// Inserts a new row (the given id is ignored) and answers the proposal with the new row's id. An
// encoding failure throws before anything is written.
Proposal save(const QuorvelDatabase& db, const Proposal& proposal);
// The first readable of the 20 newest rows of the app and locale (latest created_at, then higher id).
std::optional<Proposal> latest(const QuorvelDatabase& db, int64_t appID, const std::string& locale);
// Every readable row of the app, all locales, newest first; unreadable rows are skipped.
std::vector<Proposal> all(const QuorvelDatabase& db, int64_t appID);
// Overwrites prepared_at and prepared_detail of the row; an unknown id changes nothing.
void markPrepared(const QuorvelDatabase& db, int64_t proposalID, Instant at, const std::string& detail);
// One row of the table. Throws StorageError::corrupt("proposal store <text>") for an unknown store,
// the decoder's error for a JSON column that does not decode, SQLiteError for a column of the wrong kind.
Proposal proposal(const SQLiteRow& row);

}  // namespace ProposalStore

}  // namespace quorvel
