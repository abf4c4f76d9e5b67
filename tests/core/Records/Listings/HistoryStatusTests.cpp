/*
 * Checks the texts in which a history status and its source are stored, and how a database read
 * treats them. A status is written as a JSON object whose key names the case and whose value is an
 * object with the payload, if there is one. Two ways lead back from text: parse() answers nullopt
 * for what it cannot read, while JSON decoding throws an error with a kind. The fixture at the end
 * writes rows into an in-memory database and reads them through HistoryStore, which leaves out
 * rows whose source or status is unreadable.
 */
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"

namespace HistoryStatusTests {

using namespace quorvel;

TEST(HistorySource, StoredTexts) {
    const std::pair<HistorySource, const char*> cases[] = {
        {HistorySource::appStoreSearch, "apple-search"},
        {HistorySource::playListing, "play-listing"},
        {HistorySource::archive, "archive"},
    };
    for (const auto& [source, text] : cases) {
        EXPECT_EQ(storedValue(source), text);
        EXPECT_EQ(parseHistorySource(text), source) << text;
    }
    // Only the exact stored text is read. Even the enumerator's own name, appStoreSearch, is
    // refused, because its stored text is apple-search.
    for (const char* other : {"", "Archive", "apple_search", "appStoreSearch", " archive", "wayback"})
        EXPECT_EQ(parseHistorySource(other), std::nullopt) << other;
}

TEST(HistoryStatus, StoredFormOfEveryCase) {
    // An absent day is left out of the object and not written as null, while an empty failure text
    // is kept. The server(503) line needs the j delimiter, because a bracket followed by a quote
    // inside it would end a plain raw string.
    const std::pair<HistoryStatus, const char*> cases[] = {
        {HistoryStatus::ready("2024-03-01"), R"({"ready":{"lastDay":"2024-03-01"}})"},
        {HistoryStatus::ready(), R"({"ready":{}})"},
        {HistoryStatus::failed("server(503)"), R"j({"failed":{"_0":"server(503)"}})j"},
        {HistoryStatus::failed(""), R"({"failed":{"_0":""}})"},
        {HistoryStatus::notConnected(), R"({"notConnected":{}})"},
        {HistoryStatus::preparing(), R"({"preparing":{}})"},
        {HistoryStatus::roleMissing(), R"({"roleMissing":{}})"},
        {HistoryStatus::permissionMissing(), R"({"permissionMissing":{}})"},
        {HistoryStatus::reading(), R"({"reading":{}})"},
        {HistoryStatus::noCaptures(), R"({"noCaptures":{}})"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(status.storedText(), text);
        // The same text must lead back to an equal status, so every case survives being stored.
        EXPECT_EQ(HistoryStatus::parse(text), status) << text;
    }
}

TEST(HistoryStatus, ReadyWithoutDayIsNotAnEmptyDay) {
    std::optional<HistoryStatus> status = HistoryStatus::parse(R"({"ready":{}})");
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->kind(), HistoryStatusKind::ready);
    EXPECT_EQ(status->lastDay(), std::nullopt);
    // No day and an empty day are different values, and the empty one must not be taken for the
    // missing one.
    EXPECT_NE(*status, HistoryStatus::ready(""));
    EXPECT_NE(*status, HistoryStatus::failed(""));
}

TEST(HistoryStatus, ReadingIgnoresMembersThatNameNoCase) {
    // Unknown members beside the case are skipped, and so are payload members that the case has no
    // use for: failed keeps _0 and drops lastDay. A null lastDay counts as absent. The day is not
    // checked as a date, so any text is kept as it stands.
    const std::pair<const char*, HistoryStatus> cases[] = {
        {R"({"noCaptures":{},"later":{}})", HistoryStatus::noCaptures()},
        {R"({"note":1,"reading":{"_0":"x","lastDay":"2024-01-01"}})", HistoryStatus::reading()},
        {R"({"ready":{"lastDay":null}})", HistoryStatus::ready()},
        {R"({"ready":{"other":"2024-01-01"}})", HistoryStatus::ready()},
        {R"({"ready":{"lastDay":"not a day"}})", HistoryStatus::ready("not a day")},
        {R"({"failed":{"_0":"offline","lastDay":"2024-01-01"}})", HistoryStatus::failed("offline")},
        {R"( { "preparing" : { } } )", HistoryStatus::preparing()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HistoryStatus::parse(text), expected) << text;
}

TEST(HistoryStatus, UnreadableStoredForms) {
    // Exactly one key has to name a case: ready with reading gives two, and Ready gives none,
    // since case matters. The payload has rules as well. failed must have a text, whereas ready
    // may lack its day, but a day given as a number makes the whole status unreadable.
    for (const char* text : {
             R"({"ready":{},"reading":{}})",  // two cases
             R"({"Ready":{}})",               // names no case
             R"({})",
             R"([{"ready":{}}])",
             R"("ready")",
             R"({"ready":true})",  // the case's value must be an object
             R"({"notConnected":null})",
             R"({"failed":{}})",  // failed needs its text
             R"({"failed":{"_0":null}})",
             R"({"failed":{"_0":503}})",
             R"({"ready":{"lastDay":20240301}})",
             R"({"ready":{})",  // not JSON
             "",
         }) {
        EXPECT_EQ(HistoryStatus::parse(text), std::nullopt) << text;
    }
}

TEST(HistoryStatus, DecodingFailsWithDecodingError) {
    // The throwing way tells the reasons apart: a wrong JSON type, no case or two cases, and a
    // missing failure text each have their kind.
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"([])", DecodingError::Kind::typeMismatch},
        {R"({"x":{}})", DecodingError::Kind::dataCorrupted},
        {R"({"ready":{},"failed":{"_0":"a"}})", DecodingError::Kind::dataCorrupted},
        {R"({"ready":1})", DecodingError::Kind::typeMismatch},
        {R"({"failed":{}})", DecodingError::Kind::keyNotFound},
    };
    for (const auto& [text, kind] : cases) {
        // Passing means landing in the handler; a decode that succeeds is reported as a failure.
        try {
            (void)parseJSON(text).get<HistoryStatus>();
            ADD_FAILURE() << "decoded " << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << text;
        }
    }
}

TEST(HistoryStatus, PayloadsBelongToTheirCase) {
    // Each accessor answers for its own case and gives nullopt for the other, so a caller may ask
    // without checking the kind first.
    EXPECT_EQ(HistoryStatus::ready("2024-01-31").lastDay(), "2024-01-31");
    EXPECT_EQ(HistoryStatus::ready("2024-01-31").failure(), std::nullopt);
    EXPECT_EQ(HistoryStatus::failed("busy").failure(), "busy");
    EXPECT_EQ(HistoryStatus::failed("busy").lastDay(), std::nullopt);
    // The payload takes part in equality, so the same case with another text or day is another
    // status.
    EXPECT_NE(HistoryStatus::failed("busy"), HistoryStatus::failed("offline"));
    EXPECT_NE(HistoryStatus::ready("2024-01-31"), HistoryStatus::ready("2024-02-01"));
    EXPECT_EQ(HistoryStatus::reading(), HistoryStatus::reading());
    EXPECT_NE(HistoryStatus::reading(), HistoryStatus::noCaptures());
}

TEST(HistoryStatus, KindFeedsStoreFigures) {
    // Only the kind is handed on; the failure text and the day play no part. With a saved account
    // and no downloads, ready still means waiting.
    EXPECT_EQ(storeFiguresOf(false, true, HistoryStatus::failed("offline").kind()), StoreFigures::failed);
    EXPECT_EQ(storeFiguresOf(false, true, HistoryStatus::roleMissing().kind()), StoreFigures::roleMissing);
    EXPECT_EQ(storeFiguresOf(false, true, HistoryStatus::ready("2024-01-01").kind()), StoreFigures::waiting);
}

// Gives each test its own in-memory database with two apps in it, since a new fixture object is
// made for every test.
class HistoryStatusesRead : public ::testing::Test {
  protected:
    // Must stay above app and other: members are initialised in the order of their declaration,
    // and addApp() writes through db.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = addApp("111");
    int64_t other = addApp("222");

    int64_t addApp(const std::string& storeID) const {
        // The new id is read inside the same write, on the connection that made the insert, before
        // another insert can replace it.
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name, is_mine) VALUES ('ios', ?, 'App', 1)",
                      storeID);
            return c.lastInsertRowID();
        });
    }
    // Takes source and status as raw text and not as typed values, so that a test can store texts
    // that the types would never write.
    void row(int64_t appID, const std::string& source, const std::string& status) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO history_status (app_id, source, status, checked_at) VALUES (?, ?, ?, "
                "'2024-03-01 06:00:00.000')",
                appID, source, status);
        });
    }
};

TEST_F(HistoryStatusesRead, EmptyTableGivesEmptyMap) {
    EXPECT_TRUE(HistoryStore::historyStatuses(*db, app).empty());
}

TEST_F(HistoryStatusesRead, ReadsTheAppsRowsAndSkipsUnreadableOnes) {
    // Five rows go in for this app and two come out. The third has an unreadable status and the
    // last two name no source, Archive because of its capital. One such row does not keep the
    // others from being read.
    row(app, "apple-search", R"({"ready":{"lastDay":"2024-02-28"}})");
    row(app, "archive", R"j({"failed":{"_0":"server(503)"}})j");
    row(app, "play-listing", R"({"ready":{},"reading":{}})");  // two cases: unreadable
    row(app, "Archive", R"({"reading":{}})");                  // no such source
    row(app, "wayback", R"({"reading":{}})");
    // Shares its source with the unreadable row above. If the read did not filter by app, this
    // status would turn up in the first app's map.
    row(other, "play-listing", R"({"permissionMissing":{}})");

    const std::map<HistorySource, HistoryStatus> expected = {
        {HistorySource::appStoreSearch, HistoryStatus::ready("2024-02-28")},
        {HistorySource::archive, HistoryStatus::failed("server(503)")},
    };
    EXPECT_EQ(HistoryStore::historyStatuses(*db, app), expected);
    EXPECT_EQ(HistoryStore::historyStatuses(*db, other),
              (std::map<HistorySource, HistoryStatus>{
                  {HistorySource::playListing, HistoryStatus::permissionMissing()}}));
}

TEST_F(HistoryStatusesRead, StatusWithAnUnknownExtraMemberStillReads) {
    // The extra member is forgiven because noCaptures still names one case. The second row names
    // none, so it is dropped and the map holds a single entry.
    row(app, "archive", R"({"noCaptures":{},"someday":{}})");
    row(app, "play-listing", R"({"unknownCase":{}})");
    EXPECT_EQ(
        HistoryStore::historyStatuses(*db, app),
        (std::map<HistorySource, HistoryStatus>{{HistorySource::archive, HistoryStatus::noCaptures()}}));
}

}  // namespace HistoryStatusTests
