// The table requests through the session: saving the history is answered once the file is written or
// its failure kept, never before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/FileText.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace tablerequeststests {

// Building the request as JSON lets dump() escape the path, so a quote or backslash in it can't
// break the line.
std::string exportHistory(int64_t id, const std::filesystem::path& path) {
    JSON request;
    request["id"] = id;
    request["method"] = "exportHistory";
    request["params"]["path"] = path.string();
    return request.dump();
}

}  // namespace tablerequeststests

TEST(TableRequests, TheHistoryIsAnsweredOnceTheFileIsWrittenOrItsFailureKept) {
    TempFolder folder;
    // Declared after the folder and before the rig, so the rig is destroyed first, then the
    // variable, and the folder last.
    ScopedVariable data("QUORVEL_DATA_DIR", (folder.path() / "data").string());
    ServerRig rig;
    rig.start(ModelHandle::openLive);
    ASSERT_TRUE(rig.handle().runtime());
    QuorvelDatabase& db = *rig.handle().runtime()->db;
    const TrackedPair tides = trackApp(db, Market::make(Store::appStore, "us", "en", "143441"), "100",
                                       "tides", testvalues::day("2025-03-01"));
    // The one observation gives the file its one row: rank 5, and 4 and 7 as the spread "4 to 7".
    ObservationStore::record(
        db, observationOf(testvalues::day("2025-03-02"), tides.app, tides.phrase, RankObservation::final,
                          ObservationStatus::measured(5, 4, 7), testvalues::at("2025-03-02 06:00:00.000")));
    const JSON done = JSON::parse(R"({"result":{"done":true}})");

    const std::filesystem::path file = folder.path() / "history.csv";
    EXPECT_EQ(rig.answer(tablerequeststests::exportHistory(1, file)), done);
    EXPECT_EQ(rig.handle().notice.untracked(), "Saved: history.csv");
    // The byte order mark is a literal of its own because a hex escape takes every hex digit after
    // it: joined, \xBF would run on into the "Da" of "Day".
    EXPECT_EQ(testfiles::text(file),
              "\xEF\xBB\xBF"
              "Day,App,Store,Country,Keyword,Meaning,Rank,Day’s Spread\r\n"
              "2025-03-02,App 100,App Store,United States,tides,tides,5,4 to 7\r\n");

    // Nothing here creates the "missing" folder, so the write fails; the request is still answered
    // done, and only the kept failure tells the two apart.
    const std::filesystem::path nowhere = folder.path() / "missing" / "history.csv";
    EXPECT_EQ(rig.answer(tablerequeststests::exportHistory(2, nowhere)), done);
    // Only the start is compared, leaving the reason after it open; with no failure kept, the
    // empty text gives npos, not 0.
    EXPECT_EQ(rig.handle().failure.untracked().value_or("").rfind("Couldn’t save: ", 0), 0u);
}
