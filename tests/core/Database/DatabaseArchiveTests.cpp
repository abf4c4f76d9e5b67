// The web archive's rows: archived listings and the import state of each app and source.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

using namespace quorvel;

namespace {

// Gives each test an empty database with one app, since archived listings and states are stored
// per app. The instant is fixed so that stored stamps can be compared exactly.
class DatabaseArchive : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // Members are initialised in the order they are declared, so this line has to stay below db,
    // which it uses.
    int64_t app = *db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Tides", false, {}}).id;
    Instant at = Instant(std::chrono::milliseconds(1'700'000'000'000));

    // Sets the name and nothing else, so the stored JSON holds a single field and can be written
    // out in full in a test.
    static ListingSnapshot named(const std::string& name) {
        ListingSnapshot snapshot;
        snapshot.fields[ListingField::name] = name;
        return snapshot;
    }
};

// A capture is identified by its app and its stamp. The address is not part of that: the second
// save has another address and still replaces the row, address and fields both.
TEST_F(DatabaseArchive, TheSameCaptureAgainReplacesItsRow) {
    HistoryStore::saveArchivedListing(*db, app, "20190305123456", "https://apps.apple.com/us/app/id123",
                                      named("A"));
    HistoryStore::saveArchivedListing(*db, app, "20190305123456", "http://itunes.apple.com/us/app/id123",
                                      named("B"));
    HistoryStore::saveArchivedListing(*db, app, "20190405123456", "https://apps.apple.com/us/app/id123",
                                      named("C"));
    const auto rows = db->read([&](SQLiteConnection& connection) {
        std::vector<std::string> seen;
        connection.query("SELECT captured_at, address, fields FROM archived_listing ORDER BY captured_at")
            .forEach([&](const SQLiteRow& row) {
                seen.push_back(row.text(0) + " " + row.text(1) + " " + row.text(2));
            });
        return seen;
    });
    EXPECT_EQ(rows, (std::vector<std::string>{
                        R"(20190305123456 http://itunes.apple.com/us/app/id123 {"fields":{"name":"B"}})",
                        R"(20190405123456 https://apps.apple.com/us/app/id123 {"fields":{"name":"C"}})"}));
    // Two captures remain, with the names B and then C, and together they give one timeline entry.
    EXPECT_EQ(HistoryStore::listingTimeline(*db, app).size(), 1u);
}

TEST_F(DatabaseArchive, TheNewestCaptureGivesTheLatestDay) {
    EXPECT_EQ(HistoryStore::latestArchivedDay(*db, app), std::nullopt);
    HistoryStore::saveArchivedListing(*db, app, "20230105120000", "a", named("A"));
    HistoryStore::saveArchivedListing(*db, app, "20240301093000", "a", named("A"));
    EXPECT_EQ(HistoryStore::latestArchivedDay(*db, app), Day::parse("2024-03-01"));
    // Stamps compare as text, so "20249999" beats "20240301093000" at the fifth character, '9'
    // against '0'. Only the newest stamp is looked at: when it gives no day the answer is empty,
    // with no step back to 1 March.
    HistoryStore::saveArchivedListing(*db, app, "20249999", "a",
                                      named("A"));  // the newest stamp gives no day
    EXPECT_EQ(HistoryStore::latestArchivedDay(*db, app), std::nullopt);
}

// There is one state per app and source, so the failure replaces "reading" while the other source
// keeps its own state.
TEST_F(DatabaseArchive, AStateReplacesTheOneBefore) {
    HistoryStore::setHistoryStatus(*db, app, HistorySource::archive, HistoryStatus::reading(), at);
    HistoryStore::setHistoryStatus(*db, app, HistorySource::archive, HistoryStatus::failed("server(503)"),
                                   at + std::chrono::hours(1));
    HistoryStore::setHistoryStatus(*db, app, HistorySource::playListing, HistoryStatus::ready(), at);
    const auto statuses = HistoryStore::historyStatuses(*db, app);
    EXPECT_EQ(statuses.at(HistorySource::archive), HistoryStatus::failed("server(503)"));
    EXPECT_EQ(statuses.at(HistorySource::playListing), HistoryStatus::ready());
    const auto checked = db->read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>(
            "SELECT status || ' ' || checked_at FROM history_status WHERE source = 'archive'");
    });
    // The raw string needs the delimiter x because the JSON contains a closing parenthesis
    // followed by a quote, which would end a plain one. The stamp must be the later one, an hour
    // after the first.
    EXPECT_EQ(checked, R"x({"failed":{"_0":"server(503)"}} )x" + databaseStamp(at + std::chrono::hours(1)));
}

}  // namespace
