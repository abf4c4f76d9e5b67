// Creating a planned app: the app, its not-out-yet mark, its trackings and its brief land together or
// not at all; and saving a brief on its own.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "support/Values.h"

namespace AppPlannerCreateTests {

using namespace quorvel;

const Day today{2026, 12, 19};
// Passed in beside the day and stored as the time the brief was last updated, so the tests can
// compare it exactly.
const Instant planned = testvalues::at("2026-12-19 09:00:00.000");

// Untidy on purpose: blanks around the name and the brief, and one country in upper case. Two
// countries and two keywords make four trackings.
AppPlanRequest plan() {
    return {
        " Soon ", "  Recipes for busy people. \n", Store::appStore, {"US", "fr"}, {"recipes", "quick meals"}};
}

TEST(AppPlannerCreate, ThePlannedAppLandsWithItsMarkTrackingsAndBrief) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const TrackedApp app = AppPlanner::create(plan(), *db, today, planned);
    ASSERT_TRUE(app.id);
    EXPECT_EQ(app.name, "Soon");
    EXPECT_TRUE(app.isMine);
    // Searching backwards from position 0 can match only at the start, so 0 means that the id
    // begins with "draft-". The total of 14 leaves eight characters after those six.
    EXPECT_EQ(app.storeID.rfind("draft-", 0), 0u);
    EXPECT_EQ(app.storeID.size(), 14u);
    EXPECT_TRUE(StoreAppStore::unreleasedApps(*db).contains(*app.id));
    const AppBrief brief{*app.id, "Recipes for busy people.", planned};
    EXPECT_EQ(AppBriefs::brief(*db, *app.id), brief);
    // A set, because the order in which the trackings are written doesn't matter here.
    std::set<std::pair<std::string, std::string>> tracked;
    for (const TrackingRow& row : db->trackings(*app.id))
        tracked.emplace(row.phrase.text, row.phrase.market.country);
    // Countries in upper case are tracked in lower case.
    EXPECT_EQ(tracked,
              (std::set<std::pair<std::string, std::string>>{
                  {"recipes", "us"}, {"recipes", "fr"}, {"quick meals", "us"}, {"quick meals", "fr"}}));
}

TEST(AppPlannerCreate, ARefusedPlanWritesNothing) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    AppPlanRequest refused = plan();
    // The good country comes first, so this also shows that the whole list is checked before
    // anything is stored for "us".
    refused.countries = {"us", "zz"};
    try {
        AppPlanner::create(refused, *db, today, planned);
        FAIL() << "created";
    } catch (const AppPlanner::Refusal& refusal) {
        EXPECT_EQ(refusal, AppPlanner::Refusal::unknownCountry("zz"));
    }
    EXPECT_TRUE(db->apps().empty());
}

TEST(AppPlannerCreate, AFailedBriefTakesTheAppItsMarkAndItsTrackingsAway) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // The trigger makes each insert of a brief fail. In SQLite, ABORT undoes only the failing
    // statement, so an app, mark or tracking written before it disappears only if the creation
    // rolls back its whole transaction.
    db->write([](SQLiteConnection& connection) {
        connection.execute(
            "CREATE TRIGGER no_brief BEFORE INSERT ON app_brief BEGIN SELECT RAISE(ABORT, 'full'); END");
    });
    EXPECT_ANY_THROW(AppPlanner::create(plan(), *db, today, planned));
    EXPECT_TRUE(db->apps().empty());
    EXPECT_TRUE(StoreAppStore::unreleasedApps(*db).empty());
    EXPECT_TRUE(db->trackings().empty());
}

TEST(AppBriefs, ABriefIsTrimmedCutOrRemoved) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "draft-1", "Soon", true, {}});
    // The thumb and its skin tone are two code points of four bytes each but one character: 499 +
    // 1 = 500 characters in 507 bytes. A cut by bytes or code points would split the emoji.
    const std::string five =
        std::string(499, 'a') + "\U0001F44D\U0001F3FD";  // 500 characters, the last two code points
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> kept;
    };
    // The last two rows are cut shorter than 500. In the first, character 500 is the soft hyphen,
    // which goes and leaves 499. In the second, the isolate opens at character 494 and would close
    // at 505, past the cut, so the text ends before it; the space in front is trimmed too, which
    // leaves 492.
    const std::vector<Case> cases = {
        {"501 characters keep 500", std::string(501, 'b'), std::string(500, 'b')},
        {"trimming comes first", std::string(500, 'c') + "   \n", std::string(500, 'c')},
        {"an emoji with its modifier is one character", five + "x", five},
        {"blanks remove the brief", " \n\t ", std::nullopt},
        {"a soft hyphen the cut would leave at the end", std::string(499, 'd') + "\u00ADd",
         std::string(499, 'd')},
        {"an isolate the cut would leave open",
         "\u05E9 " + std::string(490, 'e') + " \u2066" + std::string(10, 'f') + "\u2069",
         "\u05E9 " + std::string(490, 'e')},
    };
    for (const Case& c : cases) {
        // A brief is saved first in each case, so the second save must replace it or, for blanks,
        // delete it. The later time then proves that the stored brief is the second one.
        AppBriefs::saveBrief(*db, *app.id, "before", planned);
        AppBriefs::saveBrief(*db, *app.id, c.text, planned + std::chrono::hours(1));
        const std::optional<AppBrief> stored = AppBriefs::brief(*db, *app.id);
        EXPECT_EQ(stored ? std::optional(stored->text) : std::nullopt, c.kept) << c.name;
        if (stored) {
            EXPECT_EQ(stored->updated, planned + std::chrono::hours(1)) << c.name;
        }
    }
}

TEST(Graphemes, TheFirstCharactersAreWholeCharacters) {
    // Two characters are three code points here, since the accent belongs to the "e" before it. A
    // count beyond the end gives the whole text.
    EXPECT_EQ(Graphemes::first("e\u0301te\u0301", 2), "e\u0301t");
    EXPECT_EQ(Graphemes::first("ab", 5), "ab");
    EXPECT_EQ(Graphemes::first("ab", 0), "");
}

}  // namespace AppPlannerCreateTests
