// The keyword detail and market pages through the built quorvel-server, over a data folder that
// keldra-seed filled and the test topped up with one more own app: "Habit Tracker: Daily Goals",
// tracked in the us on "habit tracker" at ranks between 120 and 200, with its listing read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "programs/AgentProcess.h"
#include "support/FileText.h"
#include "support/Fixtures.h"
#include "support/ReadModelRig.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace KeywordPageProgramTests {

std::filesystem::path bin(const char* program) {
    return std::filesystem::path(quorvel::testpaths::binaries()) / program;
}

class KeywordPageProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-keyword-page"};
    int64_t phraseID = 0;
    std::vector<std::string> seedOptions;  // more for keldra-seed to write

    KeywordPageProgram() {
        testfiles::write(home.path() / "systemd-bin" / "systemctl",
                         fixtures::handMade("systemd", "systemctl"));
        std::filesystem::permissions(home.path() / "systemd-bin" / "systemctl",
                                     std::filesystem::perms::owner_all);
    }

    void SetUp() override {
        std::vector<std::string> seed = {bin("keldra-seed").string(), data().string()};
        seed.insert(seed.end(), seedOptions.begin(), seedOptions.end());
        const AgentExit seeded = runProcess(seed, {}, home.path() / "terminal");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;

        ReadModelRig rig(QuorvelDatabase::open(data() / "quorvel.sqlite", 5));
        const Calendar calendar = Calendar::current();
        const Day today =
            Day::of(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()),
                    calendar);
        const TrackedApp app = rig.app(Store::appStore, "6443100009", "Habit Tracker: Daily Goals", true);
        const Phrase phrase = rig.phraseOf("habit tracker", Market::appStore("us", "en"), "habit tracker");
        phraseID = *phrase.id;
        rig.track(app, phrase, today.adding(-40).string());
        // Finals for the last 29 days up to yesterday: 120 on one day, 200 on another, between them else.
        for (int back = 29; back >= 1; --back) {
            const int64_t rank = back == 27 ? 120 : back == 24 ? 200 : 121 + (back * 13) % 70;
            rig.observe(app, phrase, today.adding(-back).string(), ObservationStatus::measured(rank));
        }
        ListingSnapshot listing;
        listing.fields[ListingField::name] = "Habit Tracker: Daily Goals";
        listing.fields[ListingField::subtitle] = "Streaks for habitual people";
        ListingStore::saveSnapshot(*rig.db, today.adding(-1), *app.id, "us", listing,
                                   today.adding(-1).startDate(calendar) + std::chrono::hours(7));
    }

    std::filesystem::path data() const { return home.path() / "data"; }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", (home.path() / "systemd-bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", data().string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", "en"}};
    }

    // Sends one request and answers its result (the whole answer when it failed).
    static JSON ask(ServerProcess& server, const std::string& method, const std::string& params = "") {
        JSON answer = server.ask(method, params, 10);
        if (answer.is_null())
            ADD_FAILURE() << "no answer to " << method;
        return answer.contains("result") ? answer["result"] : answer;
    }

    // Opens the page once the server knows the apps (its start page, the overview, has come), then
    // asks for its view until the page's data has been read. Opening it again while waiting would
    // start a new load each time, each overtaking the one before it.
    JSON viewOf(ServerProcess& server, const std::string& open, const std::string& params,
                const std::string& view, const std::string& product = "mine|Habit Tracker") {
        // An answer with a result, or a failure (which ask() reports).
        auto known = [](JSON answer) {
            return !(answer.contains("result") ? answer["result"] : answer).is_null();
        };
        if (!appsKnown)
            appsKnown = known(server.askUntil("overview", "", known));
        ask(server, "selectProduct", "{\"id\":\"" + product + "\"}");
        ask(server, open, params);
        JSON answer = server.askUntil(view, "", known);
        if (answer.is_null())
            ADD_FAILURE() << "no answer to " << view;
        return answer.contains("result") ? answer["result"] : answer;
    }
    bool appsKnown = false;
};

TEST_F(KeywordPageProgram, TheDetailChartOfRanks120To200) {
    ServerProcess server(bin("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    EXPECT_TRUE(ask(server, "keyword").is_null());  // not on the keyword page

    const JSON page = viewOf(server, "openKeyword", "{\"id\":" + std::to_string(phraseID) + "}", "keyword");
    ASSERT_TRUE(page.is_object()) << testfiles::text(home.path() / "errors.txt");
    EXPECT_EQ(page["phraseID"], phraseID);
    EXPECT_EQ(page["title"], "habit tracker");
    EXPECT_EQ(page["eyebrow"], "Keyword \u00B7 United States \u00B7 iPhone");
    const JSON& chart = page["chart"];
    EXPECT_EQ(chart["days"], 30);
    EXPECT_EQ(chart["best"], 114);
    EXPECT_EQ(chart["worst"], 206);
    EXPECT_EQ(writeJSON(chart["ticks"]), "[114,120,140,160,180,200]");
    EXPECT_TRUE(chart["ranks"][29].is_null());  // today is still to be measured
    EXPECT_EQ(page["dials"][1]["parts"][0]["text"], "120");
    EXPECT_EQ(page["periods"][0]["chosen"], true);

    // The period switch reloads the detail over 90 days.
    EXPECT_EQ(ask(server, "keywordDays", R"({"days":90})")["done"], true);
    const JSON longer = server.askUntil("keyword", "", [](JSON answer) {
        return answer["result"].is_object() && answer["result"]["chart"]["days"] == 90;
    })["result"];
    ASSERT_TRUE(longer.is_object());
    EXPECT_EQ(longer["chart"]["days"], 90);
    EXPECT_EQ(longer["periods"][1]["chosen"], true);
    EXPECT_EQ(ask(server, "market"), JSON(nullptr));  // another page's view

    // The note and tags block shows what the notes model holds of the phrase's concept.
    const std::string concept_ = std::to_string(page["notes"]["concept"].get<int64_t>());
    EXPECT_EQ(page["notes"]["note"], "");
    EXPECT_EQ(
        ask(server, "noteSave", R"({"concept":)" + concept_ + R"(,"text":" why we track it "})")["saved"],
        true);
    EXPECT_EQ(ask(server, "tagAdd", R"({"concept":)" + concept_ + R"(,"tag":"Brand"})")["saved"], true);
    // The change watch read the page's notes, so their change is announced.
    const int before = server.eventsSeen();
    server.awaitEvent(before, 10);
    EXPECT_GT(server.eventsSeen(), before);
    const JSON notes = ask(server, "keyword")["notes"];
    EXPECT_EQ(notes["note"], " why we track it ");
    EXPECT_EQ(writeJSON(notes["tags"]), R"(["Brand"])");
    EXPECT_EQ(notes["removeHelps"][0], "Remove the tag \u201CBrand\u201D");
    EXPECT_EQ(notes["busy"], false);
    EXPECT_EQ(notes["shared"], "The same in every country");
}

TEST_F(KeywordPageProgram, TheMarketListingLightsTheTrackedWords) {
    ServerProcess server(bin("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    const JSON page = viewOf(server, "openCountry", R"({"country":"us"})", "market");
    ASSERT_TRUE(page.is_object()) << testfiles::text(home.path() / "errors.txt");
    EXPECT_EQ(page["country"], "United States");
    EXPECT_EQ(page["store"], "ios");
    ASSERT_EQ(page["rows"].size(), 1u);
    EXPECT_EQ(page["rows"][0]["phrase"], "habit tracker");
    EXPECT_EQ(page["rows"][0]["rank"]["phraseID"], phraseID);
    EXPECT_EQ(page["rows"][0]["place"], "in the name");
    const JSON& lines = page["fiche"]["lines"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(writeJSON(lines[0]["runs"]),
              R"([{"text":"Habit","lit":true},{"text":" ","lit":false},{"text":"Tracker","lit":true},)"
              R"({"text":": Daily Goals","lit":false}])");
    EXPECT_EQ(lines[0]["count"], "26/30");
    // "habit" does not light the start of "habitual".
    EXPECT_EQ(writeJSON(lines[1]["runs"]), R"([{"text":"Streaks for habitual people","lit":false}])");
    EXPECT_EQ(ask(server, "keyword"), JSON(nullptr));
}

// keldra-seed --local-words: "budget planner" of "Pocket Ledger" tracked as written in Germany too,
// and "ausgaben tracker" there in place of "expense tracker".
class KeywordPageLocalWords : public KeywordPageProgram {
  protected:
    KeywordPageLocalWords() { seedOptions = {"--local-words"}; }

    int64_t phraseIn(const std::string& country, const std::string& text) {
        for (const Phrase& phrase : QuorvelDatabase::open(data() / "quorvel.sqlite", 5)->phrases())
            if (phrase.market.country == country && phrase.text == text)
                return *phrase.id;
        ADD_FAILURE() << "no phrase " << text << " in " << country;
        return 0;
    }

    // Opens another keyword page of the product on screen and waits for its view.
    JSON pageOf(ServerProcess& server, int64_t phrase) {
        ask(server, "openKeyword", "{\"id\":" + std::to_string(phrase) + "}");
        const JSON view = server.askUntil("keyword", "", [&](JSON answer) {
            return answer["result"].is_object() && answer["result"]["phraseID"] == phrase;
        })["result"];
        return view.is_object() ? view : JSON(nullptr);
    }
};

TEST_F(KeywordPageLocalWords, TheKeywordPageSaysWhereAKeywordWasCopiedOrReplaced) {
    const int64_t copied = phraseIn("de", "budget planner");
    const int64_t local = phraseIn("de", "ausgaben tracker");
    const int64_t original = phraseIn("us", "budget planner");
    ServerProcess server(bin("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());

    const JSON page = viewOf(server, "openKeyword", "{\"id\":" + std::to_string(copied) + "}", "keyword",
                             "mine|Pocket Ledger");
    ASSERT_TRUE(page.is_object()) << testfiles::text(home.path() / "errors.txt");
    EXPECT_EQ(page["phraseID"], copied);
    const JSON& word = page["localWord"];
    EXPECT_EQ(word["text"], "Copied as written: people here search in German.");
    EXPECT_EQ(word["find"], "Find the Local Word");
    EXPECT_EQ(word["focus"], "budget planner");

    const JSON replaced = pageOf(server, local);
    ASSERT_TRUE(replaced.is_object());
    const std::string text = replaced["localWord"]["text"];
    EXPECT_EQ(text.rfind("Was \u201Cexpense tracker\u201D until ", 0), 0u) << text;
    EXPECT_FALSE(replaced["localWord"].contains("find"));

    // The American original needs nothing: no line.
    const JSON home = pageOf(server, original);
    ASSERT_TRUE(home.is_object());
    EXPECT_FALSE(home.contains("localWord"));
}

}  // namespace KeywordPageProgramTests
}  // namespace quorvel::testing
