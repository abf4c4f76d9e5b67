// The tracking row decoder of many rows reads what the by-name decoder reads, row by row: the same
// record, or the same error, whatever each optional column holds and whatever kind a column has.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Common/Tracking.h"

using namespace quorvel;

namespace quorvel {
// Readable failures; internal linkage so that no other test's printer clashes.
static void PrintTo(const TrackingRow& row, std::ostream* out) {
    *out << "{app " << row.app.id.value_or(-1) << " " << storedValue(row.app.store) << " \""
         << row.app.storeID << "\" \"" << row.app.name << "\" mine " << row.app.isMine << " label "
         << (row.app.label ? "\"" + *row.app.label + "\"" : "-") << "; phrase " << row.phrase.id.value_or(-1)
         << " of " << row.phrase.conceptID << " \"" << row.phrase.text << "\" in " << row.phrase.market
         << "; concept " << row.concept_.id.value_or(-1) << " \"" << row.concept_.label << "\"; since "
         << row.since.string() << "}";
}
}  // namespace quorvel

namespace {

// A decoded row, or the text of the error that decoding threw.
using Outcome = std::variant<TrackingRow, std::string>;

// The columns of the joined read, as SQL values.
using Columns = std::vector<std::pair<std::string, std::string>>;

// Each value is an SQL literal, with its own quotes, so that a case can put NULL, a real or a blob
// where text belongs. The order counts too: a later test removes storefront_id by its index, 14.
const Columns plainColumns = {
    {"app_id", "7"},
    {"app_store", "'ios'"},
    {"store_id", "'100'"},
    {"name", "'Sleep'"},
    {"is_mine", "1"},
    {"app_label", "NULL"},
    {"phrase_id", "11"},
    {"text", "'sleep sounds'"},
    {"concept_id", "3"},
    {"concept_label", "'sleep'"},
    {"since", "'2024-05-06'"},
    {"market_store", "'ios'"},
    {"country", "'us'"},
    {"language", "'en'"},
    {"storefront_id", "'143441'"},
};

// The record that plainColumns stands for, written by hand so that it does not rest on either
// decoder. The two must be changed together.
TrackingRow plainRow() {
    // The single column concept_id fills both the phrase's conceptID and the concept's own id,
    // which is why 3 appears in both.
    return TrackingRow{TrackedApp{7, Store::appStore, "100", "Sleep", true, std::nullopt},
                       Phrase{11, 3, Market::make(Store::appStore, "us", "en", "143441"), "sleep sounds"},
                       Concept{3, "sleep"}, Day{2024, 5, 6}};
}

// Works on its own copy of the columns, so the shared plain ones stay as they are. Order and names
// are kept and only values are replaced; a name that matches no column changes nothing.
Columns changed(Columns columns, const std::map<std::string, std::string>& values) {
    for (auto& [name, value] : columns)
        if (auto found = values.find(name); found != values.end())
            value = found->second;
    return columns;
}

// Builds a SELECT without a table, which gives one row. The columns app_id 7 and name 'Sleep'
// become: SELECT 7 AS app_id, 'Sleep' AS name. The values are pasted in and not bound, so each
// literal decides the SQL type that the decoder meets.
std::string selectOf(const Columns& columns) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + columns[i].second + " AS " + columns[i].first;
    return sql;
}

// Turns a decode into a value that can be compared, whether it succeeds or throws. The prefix
// keeps the exception type, so equal messages from different types still count as different
// outcomes. The decoder is taken by reference and not copied, so what it learned from one row is
// there for the next.
template <typename Decode>
Outcome outcomeOf(Decode&& decode, const SQLiteRow& row) {
    try {
        return decode(row);
    } catch (const StorageError& error) {
        return "corrupt: " + error.text();
    } catch (const SQLiteError& error) {
        return "SQLite: " + error.message();
    }
}

// Every row of the statement through both decoders: one Decoder for the whole statement, as the
// database's reads use it.
std::pair<std::vector<Outcome>, std::vector<Outcome>> bothOf(SQLiteConnection& connection,
                                                             const std::string& sql) {
    std::vector<Outcome> byName, once;
    // Both decoders read the current row before the next step() moves the statement on.
    SQLiteStatement statement = connection.prepare(sql);
    // Made anew for each statement, because the positions it looks up belong to one list of
    // columns.
    RecordRows::TrackingRowDecoder decoder;
    while (statement.step()) {
        byName.push_back(outcomeOf(&RecordRows::trackingRow, statement.row()));
        once.push_back(outcomeOf(decoder, statement.row()));
    }
    return {byName, once};
}

TEST(TrackingRowDecoder, ReadsEachRowAsTheByNameDecoderDoes) {
    struct Case {
        const char* name;
        // Replaces plain columns by name. What is not listed keeps its plain value.
        std::map<std::string, std::string> values;
        // The record the plain one becomes; empty when an error is expected.
        std::function<void(TrackingRow&)> change;
        // Read only when change is empty. It is the whole text that outcomeOf gives, prefix
        // included.
        const char* error = "";
    };
    // Changes nothing but is not an empty function, and an empty one would make the test expect an
    // error.
    auto same = [](TrackingRow&) {};
    // Two failures are told apart. A value of the wrong SQL type is an SQLite error that names its
    // column. A text that names no store or no day is a corrupt row: 2024-02-30 is text and passes
    // the type check, but February has no such day. A whole real such as 7.0 reads as 7, while 3.5
    // is refused.
    const std::vector<Case> cases = {
        {"storefront, no label", {}, same},
        {"neither label nor storefront",
         {{"storefront_id", "NULL"}},
         [](TrackingRow& r) { r.phrase.market.storefrontID.reset(); }},
        {"label and storefront", {{"app_label", "'Sleep+'"}}, [](TrackingRow& r) { r.app.label = "Sleep+"; }},
        {"label, no storefront",
         {{"app_label", "'Sleep+'"}, {"storefront_id", "NULL"}},
         [](TrackingRow& r) {
             r.app.label = "Sleep+";
             r.phrase.market.storefrontID.reset();
         }},
        {"empty label and storefront",
         {{"app_label", "''"}, {"storefront_id", "''"}},
         [](TrackingRow& r) {
             // Empty text is not NULL: both optional fields come back present and empty.
             r.app.label = "";
             r.phrase.market.storefrontID = "";
         }},
        {"upper-case codes are lower-cased",
         {{"country", "'US'"}, {"language", "'PT-BR'"}},
         [](TrackingRow& r) { r.phrase.market = Market::make(Store::appStore, "us", "pt-br", "143441"); }},
        {"another store, not mine",
         {{"app_store", "'android'"},
          {"market_store", "'android'"},
          {"is_mine", "0"},
          {"storefront_id", "NULL"}},
         [](TrackingRow& r) {
             r.app.store = Store::googlePlay;
             r.app.isMine = false;
             // Without a fourth argument make() leaves the storefront absent, which matches the
             // NULL in that column.
             r.phrase.market = Market::make(Store::googlePlay, "us", "en");
         }},
        {"any non-zero is mine", {{"is_mine", "7"}}, same},
        {"whole reals read as integers",
         {{"app_id", "7.0"}, {"phrase_id", "11.0"}, {"concept_id", "3.0"}, {"is_mine", "1.0"}},
         same},
        {"a long name",
         {{"name", "'" + std::string(300, 'n') + "'"}},
         [](TrackingRow& r) { r.app.name = std::string(300, 'n'); }},
        {"since is no day", {{"since", "'2024-02-30'"}}, nullptr, "corrupt: tracking row"},
        {"since is no text",
         {{"since", "20240506"}},
         nullptr,
         "SQLite: column since: expected text, found an integer"},
        {"unknown app store", {{"app_store", "'web'"}}, nullptr, "corrupt: tracking row"},
        {"unknown market store", {{"market_store", "'IOS'"}}, nullptr, "corrupt: tracking row"},
        {"NULL name", {{"name", "NULL"}}, nullptr, "SQLite: column name: expected text, found NULL"},
        {"number as text", {{"text", "42"}}, nullptr, "SQLite: column text: expected text, found an integer"},
        {"blob label",
         {{"app_label", "X'00'"}},
         nullptr,
         "SQLite: column app_label: expected text, found a blob"},
        {"NULL phrase id",
         {{"phrase_id", "NULL"}},
         nullptr,
         "SQLite: column phrase_id: expected an integer, found NULL"},
        {"fractional concept id",
         {{"concept_id", "3.5"}},
         nullptr,
         "SQLite: column concept_id: expected an integer, found a real"},
        {"text as integer",
         {{"app_id", "'7'"}},
         nullptr,
         "SQLite: column app_id: expected an integer, found text"},
    };
    // One connection serves all the cases, since the statements select literals and leave nothing
    // behind.
    SQLiteConnection connection = SQLiteConnection::openInMemory();
    const std::string plain = selectOf(plainColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd row between plain ones: the decoder meets it after it has looked up its columns, and
        // goes on reading after it.
        const std::string sql =
            plain + " UNION ALL " + selectOf(changed(plainColumns, c.values)) + " UNION ALL " + plain;
        auto [byName, once] = bothOf(connection, sql);
        // UNION ALL keeps equal rows, where UNION would merge the two plain ones. The size must be
        // certain before the entries are indexed below.
        ASSERT_EQ(once.size(), 3u);
        // Agreement alone would also hold if both decoders were wrong in the same way, so the rows
        // are then compared with records written by hand.
        EXPECT_EQ(once, byName);
        // Holds the error text at first, and is replaced by a record when the case describes one.
        Outcome expected = std::string(c.error);
        if (c.change) {
            TrackingRow row = plainRow();
            c.change(row);
            expected = row;
        }
        EXPECT_EQ(once[1], expected);
        // The neighbours must stay plain. The row after shows that neither an error nor a label or
        // storefront from the middle row carries over.
        EXPECT_EQ(once[0], Outcome(plainRow()));
        EXPECT_EQ(once[2], Outcome(plainRow()));
    }
}

TEST(TrackingRowDecoder, FindsItsColumnsByNameInAnyOrder) {
    SQLiteConnection connection = SQLiteConnection::openInMemory();
    // Copied back to front, so storefront_id comes first and app_id last.
    Columns reordered(plainColumns.rbegin(), plainColumns.rend());
    // A column that no record uses, placed fourth, shifts the position of everything after it.
    reordered.insert(reordered.begin() + 3, {"extra", "'x'"});
    auto [byName, once] = bothOf(connection, selectOf(reordered));
    EXPECT_EQ(once, byName);
    EXPECT_EQ(once, std::vector<Outcome>{plainRow()});

    Columns missing = plainColumns;
    missing.erase(missing.begin() + 14);  // storefront_id
    // The names already exist from the structured binding above, so std::tie assigns the new pair
    // to them.
    std::tie(byName, once) = bothOf(connection, selectOf(missing));
    EXPECT_EQ(once, byName);
    // Optional means that the value may be NULL, not that the column may be missing: without the
    // column each decoder fails.
    EXPECT_EQ(once, std::vector<Outcome>{"SQLite: no column named storefront_id"});
}

}  // namespace
