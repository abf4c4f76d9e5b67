// The day the screens show: today, or the last measured day once it lies more than a day back.
#include <gtest/gtest.h>

#include <optional>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Measurement/ShownDay.h"
#include "support/Values.h"

namespace quorvel {
namespace ShownDayTests {

using testvalues::day;

// One day back is still shown as today, since today's measurement may be yet to come; from two
// days back on, the last measured day is shown. The distance is counted on the calendar: from
// 2024-02-28 to 2024-03-01 is two days because of the leap day, so the 28th is shown. A day after
// today falls back to today.
TEST(ShownDay, TheLastMeasuredDayAgainstToday) {
    const struct {
        const char* what;
        std::optional<Day> lastMeasured;
        const char* today;
        const char* shown;
    } cases[] = {
        {"nothing measured", std::nullopt, "2024-03-05", "2024-03-05"},
        {"yesterday", day("2024-03-04"), "2024-03-05", "2024-03-05"},
        {"today", day("2024-03-05"), "2024-03-05", "2024-03-05"},
        {"two days back", day("2024-03-03"), "2024-03-05", "2024-03-03"},
        {"after today (clock set back)", day("2024-03-09"), "2024-03-05", "2024-03-05"},
        {"yesterday across a month end", day("2024-02-29"), "2024-03-01", "2024-03-01"},
        {"two days back across a month end", day("2024-02-28"), "2024-03-01", "2024-02-28"},
        {"yesterday across a year end", day("2023-12-31"), "2024-01-01", "2024-01-01"},
    };
    for (const auto& c : cases) {
        const ShownDay shown = ShownDay::of(c.lastMeasured, day(c.today));
        EXPECT_EQ(shown, (ShownDay{day(c.shown), day(c.today)})) << c.what;
        // Stopped is true exactly when the shown day differs from today.
        EXPECT_EQ(shown.stopped(), std::string(c.shown) != c.today) << c.what;
    }
}

class ShownDayRead : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty observation
    // table.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Creates the app, concept and phrase first, because the observation refers to them by id. A
    // test may call this repeatedly with different days; the same app, concept and phrase are then
    // submitted again.
    void observe(const char* on) {
        const TrackedApp app = db->upsert(
            TrackedApp{std::nullopt, Store::googlePlay, "com.example", "Example", true, std::nullopt});
        const Concept concept_ = db->addConcept("notes");
        const Phrase phrase = db->addPhrase(*concept_.id, Market::googlePlay("fr", "fr"), "notes");
        RankObservation observation;
        observation.day = day(on);
        observation.appID = *app.id;
        observation.phraseID = *phrase.id;
        observation.sample = 0;  // any sample counts, not only final values
        observation.status = ObservationStatus::measured(2);
        observation.source = "play-web";
        ObservationStore::record(*db, observation);
    }
};

TEST_F(ShownDayRead, AnEmptyObservationTableShowsToday) {
    EXPECT_EQ(ShownDay::read(*db, day("2024-03-05")), (ShownDay{day("2024-03-05"), day("2024-03-05")}));
}

TEST_F(ShownDayRead, TheNewestObservationDecides) {
    // The newer day is recorded first, so picking the row inserted last would give the wrong
    // answer.
    observe("2024-03-01");
    observe("2024-02-20");
    const ShownDay shown = ShownDay::read(*db, day("2024-03-05"));
    EXPECT_EQ(shown, (ShownDay{day("2024-03-01"), day("2024-03-05")}));
    EXPECT_TRUE(shown.stopped());
}

TEST_F(ShownDayRead, AFailedReadIsThrown) {
    // With the table gone the read cannot succeed. The error has to reach the caller, because
    // falling back to today would look just like an empty table.
    db->write([](SQLiteConnection& c) { c.execute("DROP TABLE observation"); });
    EXPECT_THROW(ShownDay::read(*db, day("2024-03-05")), SQLiteError);
}

}  // namespace ShownDayTests
}  // namespace quorvel
