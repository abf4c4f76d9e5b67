// The reading tools over a small database file: what each answers of the stored data, in its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "core/MCP/MCPRig.h"

namespace quorvel::testing {
namespace {

// Pocket Ledger (own, ios) tracks "budget planner" in us and fr and "expense tracker" in us; Coin
// Keeper follows it on them. Over the 14 days before 2025-06-30 "budget planner" climbs from 12 to
// 5 in us and "expense tracker" falls from 5 to 12; in fr "budget planner" has no final yesterday and
// one sample today.
class MCPReadingTools : public ::testing::Test {
  protected:
    // Runs before each test on a fresh fixture, so each test starts from its own database file.
    // Two own apps on two stores and one followed app let the tests tell "mine" from "followed"
    // and ios from android. Changing a rank, day or phrase here shifts the exact values that the
    // tests below expect.
    void SetUp() override {
        mine = rig().app(Store::appStore, "6443100001", "Pocket Ledger", true);
        other = rig().app(Store::googlePlay, "com.example.other", "Other Mine", true);
        rival = rig().app(Store::appStore, "6443200001", "Coin Keeper");
        CompetitorStore::recordCompetitor(*mcp.db, *rival.id, *mine.id, Day{2025, 6, 1});
        planner = rig().phraseOf("budget planner", Market::appStore("us", "en"), "budget planner");
        plannerFR = rig().phraseOf("budget planner", Market::appStore("fr", "fr"), "planificateur de budget");
        expenses = rig().phraseOf("expense tracker", Market::appStore("us", "en"), "Expense Tracker");
        for (const Phrase& phrase : {planner, plannerFR, expenses}) {
            rig().track(mine, phrase, "2025-06-01");
            rig().track(rival, phrase, "2025-06-01");
        }
        // The loop writes 2025-06-16 (back 14) to 2025-06-29 (back 1), and nothing for 2025-06-30.
        // The ranks switch at back 7, so 2025-06-22 still has the old rank and 2025-06-23 the new
        // one. The French phrase stops at back 2, which leaves 2025-06-29 empty for it.
        for (int back = 14; back >= 1; --back) {
            const std::string day = mcp.day.adding(-back).string();
            const bool late = back <= 7;
            rig().observe(mine, planner, day, ObservationStatus::measured(late ? 5 : 12));
            rig().observe(mine, expenses, day, ObservationStatus::measured(late ? 12 : 5));
            if (back >= 2)
                rig().observe(mine, plannerFR, day, ObservationStatus::notRanked(250));
            rig().observe(rival, expenses, day, ObservationStatus::measured(3));
        }
        // The only observation dated on the rig's current day.
        // GridMarksACellStillBeingMeasuredAsProvisional relies on it: without this row the French
        // cell would have no rank 40 to show.
        rig().observe(mine, plannerFR, "2025-06-30", ObservationStatus::measured(40), 0);
        // The one stored result page: the rival first, the own app second, a stranger third. The
        // competitors test and the top10 of the history read these places, which differ on purpose
        // of nothing else from the daily ranks: the rival is observed at 3 but listed at 1.
        rig().results(expenses, "2025-06-29", {"6443200001", "6443100001", "999"});
        // Dated on the rig's day, so status lists it for 2025-06-30 and must give an empty list
        // for 2025-06-29.
        Alert alert;
        alert.day = mcp.day;
        alert.kind = AlertKind::bigMove;
        alert.message = "budget planner climbed 7 places";
        alert.createdAt = testvalues::at("2025-06-30 07:00:00.000");
        AlertStore::raiseOrUpdate(*mcp.db, alert);
    }

    ReadModelRig& rig() { return mcp.rig; }

    // Calls a tool that should succeed. On an error it records the failure with the tool's text
    // and returns a null value, because an error text need not parse as JSON. It uses EXPECT since
    // gtest's ASSERT macros only work in functions returning void.
    Value result(const std::string& tool, const JSON& arguments = JSON::object()) {
        const MCPRig::ToolAnswer answer = mcp.tool(tool, arguments);
        EXPECT_FALSE(answer.isError) << answer.text;
        return answer.isError ? Value() : answer.json();
    }
    // The counterpart of result for calls that must be refused: it hands back the raw text, so
    // tests can compare the message word for word.
    std::string failure(const std::string& tool, const JSON& arguments) {
        const MCPRig::ToolAnswer answer = mcp.tool(tool, arguments);
        EXPECT_TRUE(answer.isError) << answer.text;
        return answer.text;
    }

    MCPRig mcp;
    TrackedApp mine, other, rival;
    Phrase planner, plannerFR, expenses;
};

// Compares the whole answer, so an extra or missing key fails the test. The order of the apps
// counts, while the order of keys inside an app does not. An app without a label must still carry
// the key, as null.
TEST_F(MCPReadingTools, AppsListsEveryTrackedAppOwnAndFollowed) {
    const Value expected = {
        {{"id", *mine.id},
         {"label", nullptr},
         {"mine", true},
         {"name", "Pocket Ledger"},
         {"store", "ios"},
         {"store_id", "6443100001"}},
        {{"id", *other.id},
         {"label", nullptr},
         {"mine", true},
         {"name", "Other Mine"},
         {"store", "android"},
         {"store_id", "com.example.other"}},
        {{"id", *rival.id},
         {"label", nullptr},
         {"mine", false},
         {"name", "Coin Keeper"},
         {"store", "ios"},
         {"store_id", "6443200001"}},
    };
    EXPECT_EQ(result("apps"), expected);
}

// The followed app must not get an entry, hence two apps and not three. The alert is compared
// whole, so its creation time must stay out of the answer. The day 2025-02-30 has the right shape
// but is not in the calendar, and gets the same message as a wrongly written date.
TEST_F(MCPReadingTools, StatusSealsOnlyYourAppsAndListsTheDaysAlerts) {
    const Value today = result("status");
    EXPECT_EQ(today["day"], "2025-06-30");
    ASSERT_EQ(today["apps"].size(), 2u);
    EXPECT_EQ(today["apps"][0]["app"], "Pocket Ledger");
    EXPECT_EQ(today["apps"][1]["store"], "android");
    EXPECT_FALSE(today["apps"][0]["seal"].get<std::string>().empty());
    EXPECT_EQ(today["alerts"],
              value(std::string_view(R"([{"kind":"bigMove","message":"budget planner climbed 7 places"}])")));

    const Value before = result("status", {{"day", "2025-06-29"}});
    EXPECT_EQ(before["day"], "2025-06-29");
    EXPECT_EQ(before["alerts"], Value::array());
    EXPECT_EQ(failure("status", {{"day", "2025-02-30"}}), "day must be yyyy-MM-dd");
    EXPECT_EQ(failure("status", {{"day", "30/06/2025"}}), "day must be yyyy-MM-dd");
}

TEST_F(MCPReadingTools, TodayWritesMovesWithTheirDelta) {
    const Value today = result("today");
    EXPECT_EQ(today.size(), 9u);
    EXPECT_EQ(today["app"], "Pocket Ledger");
    EXPECT_EQ(today["day"], "2025-06-30");
    std::map<std::string, int64_t> deltas;
    // The delta is from minus to, so a climb is positive: 12 to 5 gives 7, and 5 to 12 gives -7.
    // Comparing the full map also shows that the French phrase yields no move.
    for (const Value& move : today["moves"]) {
        deltas[move["phrase"]] = move["delta"];
        EXPECT_EQ(move["delta"].get<int64_t>(), move["from"].get<int64_t>() - move["to"].get<int64_t>());
    }
    EXPECT_EQ(deltas, (std::map<std::string, int64_t>{{"budget planner", 7}, {"Expense Tracker", -7}}));
    EXPECT_FALSE(today["headline"].get<std::string>().empty());
    for (const char* key : {"overtaken_by", "corrections", "experiments"})
        EXPECT_TRUE(today[key].is_array()) << key;
    // The app id and the store contradict each other, and the tool must say so rather than let one
    // win.
    EXPECT_EQ(failure("today", {{"store", "android"}, {"app_id", *mine.id}}),
              "app " + std::to_string(*mine.id) + " is on ios, not android");
}

// A row gathers one concept across countries, so the French cell sits under "budget planner" with
// its own phrase. That cell shows today's sample of 40 as provisional. The us cell has nothing
// today and shows the settled rank 5 of the day before.
TEST_F(MCPReadingTools, GridMarksACellStillBeingMeasuredAsProvisional) {
    const Value grid = result("grid");
    EXPECT_EQ(grid["app"], "Pocket Ledger");
    EXPECT_EQ(grid["countries"].size(), 2u);
    ASSERT_EQ(grid["rows"].size(), 2u);
    const Value& planner = grid["rows"][0];
    EXPECT_EQ(planner["concept"], "budget planner");
    EXPECT_EQ(planner["cells"]["fr"],
              value(std::string_view(R"({"phrase":"planificateur de budget","day":"2025-06-30",
        "provisional":true,"status":"measured","rank":40,"min":null,"max":null})")));
    EXPECT_EQ(planner["cells"]["us"]["provisional"], false);
    EXPECT_EQ(planner["cells"]["us"]["status"], "measured");
    EXPECT_EQ(planner["cells"]["us"]["rank"], 5);
}

// Case, outer spaces and repeated inner spaces in the phrase are ignored, as is the case of the
// country, and the answer uses the stored spelling. Ten days ending on 2025-06-30 start on
// 2025-06-21. The best rank looks further back than that window: 5 was held from 2025-06-16 to
// 2025-06-22, and the earliest day is given.
TEST_F(MCPReadingTools, KeywordHistoryFindsTheTermAsTheStoreMatchesIt) {
    const Value history =
        result("keyword_history", {{"phrase", "  EXPENSE   tracker "}, {"country", "US"}, {"days", 10}});
    EXPECT_EQ(history.size(), 10u);
    EXPECT_EQ(history["phrase"], "Expense Tracker");
    EXPECT_EQ(history["country"], "us");
    EXPECT_EQ(history["series"].size(), 10u);
    EXPECT_EQ(history["series"][0],
              value(std::string_view(
                  R"({"day":"2025-06-21","status":"measured","rank":5,"min":null,"max":null})")));
    EXPECT_EQ(history["best"], value(std::string_view(R"({"rank":5,"day":"2025-06-16"})")));
    EXPECT_EQ(
        history["top10"][0],
        value(std::string_view(R"({"rank":1,"id":"6443200001","name":"App 6443200001","mine":false})")));
    EXPECT_EQ(history["top10"][1]["mine"], true);
    EXPECT_TRUE(history["provenance"].is_array());

    // The number of days is held between 1 and 3650 instead of being refused. The series has an
    // entry for each day asked, even though only 14 days were observed.
    EXPECT_EQ(
        result("keyword_history", {{"phrase", "budget planner"}, {"country", "us"}, {"days", 0}})["series"]
            .size(),
        1u);
    EXPECT_EQ(result("keyword_history",
                     {{"phrase", "budget planner"}, {"country", "us"}, {"days", 100000}})["series"]
                  .size(),
              3650u);
    EXPECT_EQ(failure("keyword_history", {{"phrase", "budget planner"}, {"country", "gb"}}),
              "« budget planner » is not tracked for Pocket Ledger in gb");
    EXPECT_EQ(failure("keyword_history", {{"phrase", "  "}, {"country", "us"}}),
              "phrase and country are required");
}

// Only "expense tracker" has a stored page, so one keyword is read. The rival's best place is 1,
// from that page, and not 3, from its daily observations.
TEST_F(MCPReadingTools, CompetitorsComeFromTheStoredResultPages) {
    const Value found = result("competitors");
    EXPECT_EQ(found["app"], "Pocket Ledger");
    EXPECT_EQ(found["store"], "ios");
    EXPECT_EQ(found["keywords_read"], 1);
    ASSERT_FALSE(found["competitors"].empty());
    const Value& first = found["competitors"][0];
    EXPECT_EQ(first["store_id"], "6443200001");
    EXPECT_EQ(first["ahead_on"], value(std::string_view(R"(["Expense Tracker"])")));
    EXPECT_EQ(first["best"],
              value(std::string_view(R"({"rank":1,"keyword":"Expense Tracker","country":"us"})")));
    EXPECT_EQ(first["followed"], true);
}

// The seed is trimmed, then suggestions for "budget" and for "budget " with a trailing space are
// merged. "Budget App" repeats "budget app" apart from case, so the first spelling stays and the
// second is dropped. With no country given, the store is asked for us.
TEST_F(MCPReadingTools, KeywordIdeasMarkWhatYourAppTracks) {
    mcp.search->onSuggestions("budget", std::vector<std::string>{"budget planner", "budget app"});
    mcp.search->onSuggestions("budget ", std::vector<std::string>{"Budget App", "budget book"});
    const Value ideas = result("keyword_ideas", {{"seed", " budget "}});
    EXPECT_EQ(ideas, value(std::string_view(R"({"seed":"budget","store":"ios","country":"us","ideas":[
        {"text":"budget planner","tracked":true},{"text":"budget app","tracked":false},
        {"text":"budget book","tracked":false}]})")));
    const std::vector<FakeSearchService::Call> calls = mcp.search->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].market->country, "us");

    EXPECT_EQ(failure("keyword_ideas", {{"seed", "budget"}, {"country", "kp"}}),
              "« kp » is not a country the App Store sells in: give its two letters, e.g. us");
    EXPECT_EQ(failure("keyword_ideas", {{"seed", "nothing"}}),
              "The store did not answer. Try again in a few minutes.");
    EXPECT_EQ(failure("keyword_ideas", {{"seed", " "}}), "seed is required");
    // A second rig built without store access, since the fixture's own rig always has a scripted
    // search.
    MCPRig offline(50, false);
    EXPECT_EQ(offline.tool("keyword_ideas", {{"seed", "budget"}}).text,
              "The stores can't be reached from here right now. Open Keldra once, then try again.");
}

}  // namespace
}  // namespace quorvel::testing
