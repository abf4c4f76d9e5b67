/*
 * Stores listing proposals as rows of table proposal and turns such rows back into records. Saving
 * encodes the nested parts as JSON text, writes one insert and answers a copy that carries the new
 * id. Both reads by app send a newest-first query through one filter, which decodes row by row and
 * drops what does not decode. Stamping changes two columns of an existing row. A column added to
 * the insert also has to be read in the row decoder, or its value is lost on the way back.
 */
#include "QuorvelCore/Database/ProposalStore.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel::ProposalStore {

namespace {

// Sorted keys make equal values give equal text: members b and a are written as a, then b.
std::string compact(const JSON& value) {
    return writeJSON(value, JSONStyle::sortedKeys());
}

// Reading the column, parsing its text and converting the value to T can each throw, so
// isUnreadable has to know the error types of all three steps.
template <typename T>
T decoded(const SQLiteRow& row, std::string_view column) {
    return parseStoredJSON(RowDecoding::required<std::string>(row, column)).get<T>();
}

// Rows that do not read are skipped: a newer program's row, or one damaged by hand.
bool isUnreadable(const std::exception& error) {
    // A pointer cast gives null for a type that does not match, so the list is tried without a
    // throw. std::bad_alloc matches none of them and therefore ends the read instead of costing
    // one row.
    return dynamic_cast<const StorageError*>(&error) != nullptr ||
           dynamic_cast<const DecodingError*>(&error) != nullptr ||
           dynamic_cast<const JSONError*>(&error) != nullptr ||
           dynamic_cast<const nlohmann::json::exception*>(&error) != nullptr ||
           dynamic_cast<const SQLiteError*>(&error) != nullptr;
}

std::vector<Proposal> readable(SQLiteStatement statement) {
    std::vector<Proposal> proposals;
    // The try sits inside the callback, so only the decoding of a row is forgiven; an SQLiteError
    // raised while stepping the statement still reaches the caller.
    statement.forEach([&](const SQLiteRow& row) {
        try {
            proposals.push_back(proposal(row));
        } catch (const std::exception& error) {
            if (!isUnreadable(error))
                throw;
        }
    });
    return proposals;
}

}  // namespace

Proposal save(const QuorvelDatabase& db, const Proposal& proposal) {
    const std::string facts = compact(JSON(proposal.facts));
    const std::string fields = compact(JSON(proposal.text));
    const std::string targets = compact(JSON(proposal.targets));
    const std::string dropped = compact(JSON(proposal.dropped));
    const std::string why = compact(JSON(proposal.why));
    const std::string findings = compact(JSON(proposal.findings));
    const std::string removed = compact(JSON(proposal.removed));
    const std::optional<std::string> preparedAt =
        proposal.preparedAt ? std::optional(databaseStamp(*proposal.preparedAt)) : std::nullopt;
    const int64_t id = db.write([&](SQLiteConnection& connection) {
        // Values bind by position, so the arguments must keep the order of the column list;
        // removed and description stand last in both.
        connection.execute(
            "INSERT INTO proposal (app_id, store, country, locale, created_at, model, facts_hash, facts, "
            "fields, "
            "targets, dropped, why, findings, repaired, input_tokens, output_tokens, cache_write_tokens, "
            "cache_read_tokens, served_by_fallback, prepared_at, prepared_detail, removed, description) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            proposal.appID, storedValue(proposal.store), proposal.country, proposal.locale,
            databaseStamp(proposal.createdAt), proposal.model, proposal.factsHash, facts, fields, targets,
            dropped, why, findings, proposal.repaired ? 1 : 0, proposal.usage.input, proposal.usage.output,
            proposal.usage.cacheWrite, proposal.usage.cacheRead, proposal.servedByFallback ? 1 : 0,
            preparedAt, proposal.preparedDetail, removed, proposal.longDescription);
        // Read inside the write, before a later insert on the connection can change it.
        return connection.lastInsertRowID();
    });
    Proposal saved = proposal;
    saved.id = id;
    return saved;
}

std::optional<Proposal> latest(const QuorvelDatabase& db, int64_t appID, const std::string& locale) {
    // The limit bounds the decoding, and all fetched rows are decoded although one is answered.
    // With the two newest rows unreadable the third is answered; with all 20 unreadable the answer
    // is nullopt, even if row 21 would decode.
    std::vector<Proposal> found = db.read([&](SQLiteConnection& connection) {
        return readable(
            connection.query("SELECT * FROM proposal WHERE app_id = ? AND locale = ? ORDER BY created_at "
                             "DESC, id DESC LIMIT 20",
                             appID, locale));
    });
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<Proposal> all(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        return readable(connection.query(
            "SELECT * FROM proposal WHERE app_id = ? ORDER BY created_at DESC, id DESC", appID));
    });
}

void markPrepared(const QuorvelDatabase& db, int64_t proposalID, Instant at, const std::string& detail) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE proposal SET prepared_at = ?, prepared_detail = ? WHERE id = ?",
                           databaseStamp(at), detail, proposalID);
    });
}

Proposal proposal(const SQLiteRow& row) {
    // The store is checked before the other columns, so an unknown one is reported as such even
    // when JSON columns of the row are damaged too.
    const std::string storeText = RowDecoding::required<std::string>(row, "store");
    const std::optional<Store> store = parseStore(storeText);
    if (!store)
        throw StorageError::corrupt("proposal store " + storeText);
    // Columns are found by name, which lets the queries use SELECT *. Two names differ from the
    // record: fields fills text, and description fills longDescription.
    Proposal read;
    read.store = *store;
    read.id = RowDecoding::optional<int64_t>(row, "id");
    read.appID = RowDecoding::required<int64_t>(row, "app_id");
    read.country = RowDecoding::required<std::string>(row, "country");
    read.locale = RowDecoding::required<std::string>(row, "locale");
    read.createdAt = RowDecoding::required<Instant>(row, "created_at");
    read.model = RowDecoding::required<std::string>(row, "model");
    read.factsHash = RowDecoding::required<std::string>(row, "facts_hash");
    read.facts = decoded<FactsPack>(row, "facts");
    read.text = decoded<ListingText>(row, "fields");
    read.targets = decoded<std::vector<ProposalTarget>>(row, "targets");
    read.dropped = decoded<std::vector<ProposalTarget>>(row, "dropped");
    read.removed = decoded<std::vector<ProposalTarget>>(row, "removed");
    read.why = decoded<std::vector<std::string>>(row, "why");
    read.findings = decoded<std::vector<RuleFinding>>(row, "findings");
    read.repaired = RowDecoding::required<bool>(row, "repaired");
    read.usage.input = RowDecoding::required<int64_t>(row, "input_tokens");
    read.usage.output = RowDecoding::required<int64_t>(row, "output_tokens");
    read.usage.cacheWrite = RowDecoding::required<int64_t>(row, "cache_write_tokens");
    read.usage.cacheRead = RowDecoding::required<int64_t>(row, "cache_read_tokens");
    read.servedByFallback = RowDecoding::required<bool>(row, "served_by_fallback");
    read.preparedAt = RowDecoding::optional<Instant>(row, "prepared_at");
    read.preparedDetail = RowDecoding::optional<std::string>(row, "prepared_detail");
    read.longDescription = RowDecoding::optional<std::string>(row, "description");
    return read;
}

}  // namespace quorvel::ProposalStore
