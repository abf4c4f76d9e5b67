#pragma once
// Rows of the launch plan's inputs that no code of ours writes yet: an app's brief and a stored
// listing proposal, written with the columns the proposer's store gives them.
#include <cstdint>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::testing {

inline void writeBrief(const QuorvelDatabase& db, int64_t appID, const std::string& text) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("INSERT OR REPLACE INTO app_brief (app_id, text, updated_at) VALUES (?, ?, ?)",
                           appID, text, std::string("2025-03-01 06:00:00.000"));
    });
}

// A proposal row of the app for the locale; `store` is the stored text of its store.
inline void writeProposal(const QuorvelDatabase& db, int64_t appID, const std::string& locale,
                          const std::string& store = "ios",
                          const std::string& createdAt = "2025-03-01 06:00:00.000") {
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT INTO proposal (app_id, store, country, locale, created_at, model, facts_hash, facts, "
            "fields, "
            "targets, dropped, why, findings, input_tokens, output_tokens, cache_write_tokens, "
            "cache_read_tokens) "
            "VALUES (?, ?, 'us', ?, ?, 'service', 'hash', '{}', '{}', '[]', '[]', '[]', '[]', 0, 0, 0, 0)",
            appID, store, locale, createdAt);
    });
}

}  // namespace quorvel::testing
