/*
 * Reads and writes tracked apps, concepts, markets, phrases and the trackings that tie an app to a
 * phrase. Several operations come in two forms: one opens its own read or write, the other works
 * on a connection the caller holds, so that steps can share one access. Adding a record is an
 * insert followed by a look-up on its key, which gives the id whether or not the row was new. A
 * phrase needs its concept id first, while its market row is made on the way. Tracking reads leave
 * out markets that are not enabled, and the larger ones are sorted by TrackingOrder, not by SQL.
 */
#include "QuorvelCore/Database/QuorvelDatabase.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/Database/TrackingOrder.h"

namespace quorvel {

namespace {

// Name and is_mine take the new values, but a NULL label keeps the stored one: with label "A"
// stored, NULL leaves "A" and "B" replaces it. This statement therefore cannot clear a label back
// to NULL.
constexpr std::string_view upsertAppSQL =
    "INSERT INTO app (store, store_id, name, is_mine, label) VALUES (?, ?, ?, ?, ?)\n"
    "ON CONFLICT (store, store_id) DO UPDATE SET name = excluded.name, is_mine = excluded.is_mine,\n"
    "    label = COALESCE(excluded.label, app.label)";

// The three phrase statements select the same columns because RecordRows::phrase decodes them all;
// a change to one column list belongs in each.
constexpr std::string_view phrasesSQL =
    "SELECT phrase.id, phrase.concept_id, phrase.text, market.store, market.country, market.language, "
    "market.storefront_id\n"
    "FROM phrase JOIN market ON market.id = phrase.market_id ORDER BY phrase.id";

// Unlike the tracking reads, the phrase reads do not test market.enabled, so a phrase of a
// disabled market is still found.
constexpr std::string_view phraseSQL =
    "SELECT phrase.id, phrase.concept_id, phrase.text, market.store, market.country, market.language, "
    "market.storefront_id\n"
    "FROM phrase JOIN market ON market.id = phrase.market_id WHERE phrase.id = ?";

// The columns and joins of a tracking row: each read below adds its condition and order.
constexpr std::string_view trackingRowSQL =
    "SELECT app.id AS app_id, app.store AS app_store, app.store_id, app.name, app.is_mine, app.label AS "
    "app_label,\n"
    "       phrase.id AS phrase_id, phrase.text, concept.id AS concept_id, concept.label AS concept_label,\n"
    "       market.store AS market_store, market.country, market.language, market.storefront_id,\n"
    "       tracking.since\n"
    "FROM tracking\n"
    "JOIN app ON app.id = tracking.app_id\n"
    "JOIN phrase ON phrase.id = tracking.phrase_id\n"
    "JOIN concept ON concept.id = phrase.concept_id\n"
    "JOIN market ON market.id = phrase.market_id\n";

// Every tracking row in no order, and those of one app: TrackingOrder puts them in the trackings'
// order.
const std::string unorderedTrackingsSQL = std::string(trackingRowSQL) + "WHERE market.enabled = 1";
// Has to end inside its WHERE clause with the app id as its sole parameter: the read by countries
// appends a further AND condition and numbers its own parameters from there.
const std::string unorderedAppTrackingsSQL =
    std::string(trackingRowSQL) + "WHERE market.enabled = 1 AND tracking.app_id = ?";

// The markets of one app's rows of unorderedAppTrackingsSQL, each once.
constexpr std::string_view trackedMarketsSQL =
    "SELECT DISTINCT market.store, market.country, market.language, market.storefront_id\n"
    "FROM tracking\n"
    "JOIN app ON app.id = tracking.app_id\n"
    "JOIN phrase ON phrase.id = tracking.phrase_id\n"
    "JOIN concept ON concept.id = phrase.concept_id\n"
    "JOIN market ON market.id = phrase.market_id\n"
    "WHERE market.enabled = 1 AND tracking.app_id = ?";

// The phrases of one concept, in every market.
constexpr std::string_view conceptPhrasesSQL =
    "SELECT phrase.id, phrase.concept_id, phrase.text, market.store, market.country, market.language, "
    "market.storefront_id\n"
    "FROM phrase JOIN market ON market.id = phrase.market_id WHERE phrase.concept_id = ? ORDER BY phrase.id";

// The trackings of one phrase, by every app.
const std::string phraseTrackingsSQL = std::string(trackingRowSQL) +
                                       "WHERE market.enabled = 1 AND tracking.phrase_id = ?\n"
                                       "ORDER BY app.id";

// The row of one tracking.
const std::string oneTrackingSQL =
    std::string(trackingRowSQL) +
    "WHERE market.enabled = 1 AND tracking.app_id = ? AND tracking.phrase_id = ?";

// A pair that is already tracked keeps its row, and with it the first since date.
constexpr std::string_view trackSQL =
    "INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)";

// The read-back after an insert-or-ignore: the insert either wrote the row or met it on the same key,
// so a missing row means the table is not what this version wrote.
SQLiteRow readBack(SQLiteStatement& statement, const char* table) {
    if (!statement.step())
        throw StorageError::corrupt(table);
    return statement.row();
}

// Every row of the statement read by `decode`, in the statement's order; `expected` rows are made
// room for at once.
template <typename Record, typename Decode>
std::vector<Record> rowsOf(SQLiteStatement statement, Decode decode, size_t expected = 0) {
    std::vector<Record> records;
    records.reserve(expected);
    // No decoding error is caught here, so one row that does not decode fails the whole read.
    statement.forEach([&](const SQLiteRow& row) { records.push_back(decode(row)); });
    return records;
}

}  // namespace

// Tracked apps

std::vector<TrackedApp> QuorvelDatabase::apps() const {
    return read([](SQLiteConnection& connection) { return apps(connection); });
}

std::vector<TrackedApp> QuorvelDatabase::apps(SQLiteConnection& connection) {
    return rowsOf<TrackedApp>(connection.query("SELECT * FROM app ORDER BY id"), &app);
}

TrackedApp QuorvelDatabase::app(const SQLiteRow& row) {
    return RecordRows::trackedApp(row);
}

TrackedApp QuorvelDatabase::upsert(const TrackedApp& app) const {
    return write([&](SQLiteConnection& connection) { return upsert(connection, app); });
}

TrackedApp QuorvelDatabase::upsert(SQLiteConnection& connection, const TrackedApp& app) {
    std::string_view store = storedValue(app.store);
    connection.execute(upsertAppSQL, store, app.storeID, app.name, app.isMine, app.label);
    // The row is read back because it can differ from the argument: it holds the id, and a label
    // kept from before when the argument had none.
    SQLiteStatement stored =
        connection.query("SELECT * FROM app WHERE store = ? AND store_id = ?", store, app.storeID);
    // The class name is needed here: the parameter app hides the method of that name.
    return QuorvelDatabase::app(readBack(stored, "app"));
}

void QuorvelDatabase::deleteApp(int64_t id) const {
    // The app's trackings, observations and other per-app rows go with it through ON DELETE CASCADE.
    write([&](SQLiteConnection& connection) { connection.execute("DELETE FROM app WHERE id = ?", id); });
}

// Concepts

Concept QuorvelDatabase::addConcept(std::string_view label) const {
    return write([&](SQLiteConnection& connection) { return addConcept(connection, label); });
}

Concept QuorvelDatabase::addConcept(SQLiteConnection& connection, std::string_view label) {
    connection.execute("INSERT OR IGNORE INTO concept (label) VALUES (?)", label);
    // The id is looked up by label because lastInsertRowID would not do: an ignored insert leaves
    // it at the id of some earlier insert. Adding the same label twice thus gives the same id.
    SQLiteStatement stored = connection.query("SELECT id FROM concept WHERE label = ?", label);
    return Concept{RowDecoding::required<int64_t>(readBack(stored, "concept"), "id"), std::string(label)};
}

std::vector<Concept> QuorvelDatabase::concepts() const {
    return read([](SQLiteConnection& connection) { return concepts(connection); });
}

std::vector<Concept> QuorvelDatabase::concepts(SQLiteConnection& connection) {
    return rowsOf<Concept>(connection.query("SELECT id, label FROM concept ORDER BY label"),
                           [](const SQLiteRow& row) {
                               return Concept{RowDecoding::required<int64_t>(row, "id"),
                                              RowDecoding::required<std::string>(row, "label")};
                           });
}

// Markets

int64_t QuorvelDatabase::marketID(SQLiteConnection& connection, const Market& market) {
    std::string_view store = storedValue(market.store);
    // A known market keeps its row as it is: the storefront id of its first creation stays.
    connection.execute(
        "INSERT OR IGNORE INTO market (store, country, language, storefront_id) VALUES (?, ?, ?, ?)", store,
        market.country, market.language, market.storefrontID);
    // The storefront id is left out of the look-up: store, country and language identify the
    // market, so one given with another storefront id finds the same row.
    SQLiteStatement stored =
        connection.query("SELECT id FROM market WHERE store = ? AND country = ? AND language = ?", store,
                         market.country, market.language);
    return RowDecoding::required<int64_t>(readBack(stored, "market"), "id");
}

// Phrases

Phrase QuorvelDatabase::addPhrase(int64_t conceptID, const Market& market, std::string_view text) const {
    return write(
        [&](SQLiteConnection& connection) { return addPhrase(connection, conceptID, market, text); });
}

Phrase QuorvelDatabase::addPhrase(SQLiteConnection& connection, int64_t conceptID, const Market& market,
                                  std::string_view text) {
    // The market row comes first because the phrase refers to it, and the shared connection keeps
    // both inserts in the caller's write.
    int64_t marketRow = marketID(connection, market);
    connection.execute("INSERT OR IGNORE INTO phrase (concept_id, market_id, text) VALUES (?, ?, ?)",
                       conceptID, marketRow, text);
    // The concept is not part of the condition. If the text is stored in this market under concept
    // 3 and is added under concept 7, the insert is ignored and the answer carries concept 3.
    SQLiteStatement stored = connection.query(
        "SELECT id, concept_id FROM phrase WHERE market_id = ? AND text = ?", marketRow, text);
    // An existing text stays with the concept it already belongs to.
    SQLiteRow row = readBack(stored, "phrase");
    // The market in the answer is the caller's and not read from the table, so its storefront id
    // can differ from the stored one.
    return Phrase{RowDecoding::optional<int64_t>(row, "id"),
                  RowDecoding::required<int64_t>(row, "concept_id"), market, std::string(text)};
}

std::vector<Phrase> QuorvelDatabase::phrases() const {
    return read([](SQLiteConnection& connection) { return phrases(connection); });
}

std::vector<Phrase> QuorvelDatabase::phrases(SQLiteConnection& connection) {
    return rowsOf<Phrase>(connection.query(phrasesSQL), &RecordRows::phrase);
}

std::vector<Phrase> QuorvelDatabase::conceptPhrases(SQLiteConnection& connection, int64_t conceptID) {
    return rowsOf<Phrase>(connection.query(conceptPhrasesSQL, conceptID), &RecordRows::phrase);
}

std::optional<Phrase> QuorvelDatabase::phrase(int64_t id) const {
    return read([&](SQLiteConnection& connection) -> std::optional<Phrase> {
        std::vector<Phrase> found = rowsOf<Phrase>(connection.query(phraseSQL, id), &RecordRows::phrase);
        if (found.empty())
            return std::nullopt;
        return std::move(found.front());
    });
}

// Trackings

void QuorvelDatabase::track(int64_t appID, int64_t phraseID, Day since) const {
    write(
        [&](SQLiteConnection& connection) { connection.execute(trackSQL, appID, phraseID, since.string()); });
}

void QuorvelDatabase::track(int64_t appID, const std::vector<int64_t>& phraseIDs, Day since) const {
    if (phraseIDs.empty())
        return;
    write([&](SQLiteConnection& connection) {
        // One execution per id: each binds three parameters, so no list ever nears SQLite's limit.
        SQLiteStatement insert = connection.prepare(trackSQL);
        std::string sinceText = since.string();
        for (int64_t phraseID : phraseIDs) {
            // SQLite refuses new bindings on a statement that has run and was not reset, so the
            // reset comes before bindAll. An id listed twice is inserted once and ignored the
            // second time.
            insert.reset();
            insert.bindAll(appID, phraseID, sinceText);
            insert.run();
        }
    });
}

void QuorvelDatabase::untrack(int64_t appID, int64_t phraseID) const {
    // The app's observations for the phrase stay.
    write([&](SQLiteConnection& connection) {
        // Nothing here removes the phrase, its concept or its market when the last tracking goes.
        // A pair that is not tracked deletes nothing.
        connection.execute("DELETE FROM tracking WHERE app_id = ? AND phrase_id = ?", appID, phraseID);
    });
}

std::vector<TrackingRow> QuorvelDatabase::trackings() const {
    return read([](SQLiteConnection& connection) { return trackings(connection); });
}

TrackingKeys QuorvelDatabase::trackingKeys() const {
    TrackingKeys keys;
    std::unordered_map<int64_t, std::string> labels;
    std::vector<std::string> countries;
    read([&keys, &labels, &countries](SQLiteConnection& connection) {
        const auto count = connection.scalar<int64_t>("SELECT count(*) FROM tracking");
        // The count is only a size hint and takes in disabled markets: 1,000 trackings, 200 of
        // them in disabled markets, reserve 1,000 places and fill 800.
        keys.rows.reserve(static_cast<size_t>(count.value_or(0)));
        // The decoder fills keys while it goes through the rows and gathers labels and countries
        // beside them, so both are complete only after forEach.
        RecordRows::TrackingKeyDecoder decode(keys);
        connection.query(unorderedTrackingsSQL).forEach(decode);
        labels = decode.conceptLabels();
        countries = decode.storedCountries();
    });
    // Sorting runs after the read, so the connection is not held for it. Until this call the keys
    // are in whatever order SQLite returned them.
    TrackingOrder::keys(keys, labels, countries);
    return keys;
}

std::vector<TrackingRow> QuorvelDatabase::trackings(int64_t appID) const {
    return read([&](SQLiteConnection& connection) {
        // Room for the rows at once: the records are large and there are thousands of them.
        const auto count =
            connection.scalar<int64_t>("SELECT count(*) FROM tracking WHERE app_id = ?", appID);
        // Here the sort belongs inside the read, since TrackingOrder::rows takes the statement
        // itself and still has to step through it.
        return TrackingOrder::rows(connection.query(unorderedAppTrackingsSQL, appID),
                                   static_cast<size_t>(count.value_or(0)));
    });
}

std::vector<TrackingRow> QuorvelDatabase::trackings(int64_t appID,
                                                    const std::vector<std::string>& countries) const {
    return read([&](SQLiteConnection& connection) {
        // The markets are picked by their country as a row decodes it (lower-cased), then the rows
        // by their phrase's market.
        std::vector<int64_t> markets;
        connection.query("SELECT id, country FROM market WHERE enabled = 1")
            .forEach([&](const SQLiteRow& row) {
                // Columns are read by their position in the SELECT, 0 for id and 1 for country.
                // Only the stored country is lower-cased: a stored "US" matches "us" in countries,
                // while "US" in countries matches nothing.
                const std::string country = lowercased(RowDecoding::required<std::string>(row, 1));
                if (std::find(countries.begin(), countries.end(), country) != countries.end())
                    markets.push_back(RowDecoding::required<int64_t>(row, 0));
            });
        // An empty countries list ends here too, before an IN list with nothing in it is built.
        if (markets.empty())
            return std::vector<TrackingRow>();
        SQLiteStatement rows = connection.prepare(unorderedAppTrackingsSQL + " AND phrase.market_id IN (" +
                                                  placeholders(markets.size()) + ")");
        // Parameters count from 1 and the app id takes the first, so market i goes to i + 2: with
        // markets 4 and 9, parameter 2 is 4 and parameter 3 is 9.
        rows.bind(1, appID);
        for (size_t i = 0; i < markets.size(); ++i)
            rows.bind(static_cast<int>(i) + 2, markets[i]);
        return TrackingOrder::rows(std::move(rows), 0);
    });
}

TrackingKeys QuorvelDatabase::trackingKeys(int64_t appID) const {
    TrackingKeys keys;
    std::unordered_map<int64_t, std::string> labels;
    std::vector<std::string> countries;
    read([&](SQLiteConnection& connection) {
        RecordRows::TrackingKeyDecoder decode(keys);
        connection.query(unorderedAppTrackingsSQL, appID).forEach(decode);
        labels = decode.conceptLabels();
        countries = decode.storedCountries();
    });
    TrackingOrder::keys(keys, labels, countries);
    return keys;
}

std::vector<Market> QuorvelDatabase::trackedMarkets(int64_t appID) const {
    return read([&](SQLiteConnection& connection) {
        std::vector<Market> markets;
        // The statement has no ORDER BY, so callers cannot rely on the order of the markets.
        connection.query(trackedMarketsSQL, appID).forEach([&markets](const SQLiteRow& row) {
            const std::optional<Store> store = parseStore(RowDecoding::required<std::string>(row, "store"));
            // A store text that parseStore does not know fails the whole read instead of dropping
            // that market.
            if (!store)
                throw StorageError::corrupt("market store");
            markets.push_back(Market::make(*store, RowDecoding::required<std::string>(row, "country"),
                                           RowDecoding::required<std::string>(row, "language"),
                                           RowDecoding::optional<std::string>(row, "storefront_id")));
        });
        return markets;
    });
}

std::vector<TrackingRow> QuorvelDatabase::phraseTrackings(SQLiteConnection& connection, int64_t phraseID) {
    return rowsOf<TrackingRow>(connection.query(phraseTrackingsSQL, phraseID),
                               RecordRows::TrackingRowDecoder{});
}

std::optional<TrackingRow> QuorvelDatabase::tracking(int64_t appID, int64_t phraseID) const {
    return read([&](SQLiteConnection& connection) -> std::optional<TrackingRow> {
        std::vector<TrackingRow> found = rowsOf<TrackingRow>(
            connection.query(oneTrackingSQL, appID, phraseID), RecordRows::TrackingRowDecoder{});
        // Also empty for a pair that is tracked in a disabled market, so nullopt does not prove
        // that the pair is untracked.
        if (found.empty())
            return std::nullopt;
        return std::move(found.front());
    });
}

std::vector<TrackingRow> QuorvelDatabase::trackings(SQLiteConnection& connection) {
    // As in trackingKeys, this can exceed the rows returned, since it does not test
    // market.enabled.
    const auto count = connection.scalar<int64_t>("SELECT count(*) FROM tracking");
    return TrackingOrder::rows(connection.query(unorderedTrackingsSQL),
                               static_cast<size_t>(count.value_or(0)));
}

}  // namespace quorvel
