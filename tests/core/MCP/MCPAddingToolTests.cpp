// The adding tools: what they write through the database's own queries, when they spend the
// process's budget, and what they refuse.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "core/MCP/MCPRig.h"
#include "support/HiddenTextCases.h"

namespace quorvel::testing {
namespace {

// Tracks one keyword for the only app of the user's own, which needs no app_id, then follows it
// from the answer to the stored row and on to the history tool.
TEST(MCPAddingTools, TrackKeywordTracksTheAppFromTodayAndReadsBack) {
    MCPRig mcp;
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const MCPRig::ToolAnswer added =
        mcp.tool("track_keyword", {{"phrase", " light meter "}, {"country", "US"}});
    ASSERT_FALSE(added.isError) << added.text;
    // The phrase comes back trimmed and the country in lower case. No store was named and the
    // answer says "ios", and "since" is the rig's own day, not the clock's.
    EXPECT_EQ(
        added.json(),
        value(std::string_view(R"({"phrase":"light meter","country":"us","store":"ios","app":"Pocket Ledger",
        "tracked":true,"since":"2025-06-30","first_rank":"with the next daily measurement"})")));
    const std::vector<TrackingRow> rows = mcp.db->trackings(*mine.id);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].phrase.text, "light meter");
    // Without a concept argument the phrase itself becomes the label.
    EXPECT_EQ(rows[0].concept_.label, "light meter");
    // No language was given and nothing is tracked in the country yet, so the country's code
    // stands in the language's place too; the next test has a language to take over.
    EXPECT_EQ(rows[0].phrase.market, Market::appStore("us", "us"));
    EXPECT_EQ(rows[0].since, (Day{2025, 6, 30}));
    // One unit of the rig's default 50 is spent.
    EXPECT_EQ(mcp.server->writes->left(), 49);

    // The new keyword can be read at once, but nothing has been measured: the current status is
    // "none", not an error.
    const MCPRig::ToolAnswer history =
        mcp.tool("keyword_history", {{"phrase", "light meter"}, {"country", "us"}, {"days", 1}});
    ASSERT_FALSE(history.isError) << history.text;
    EXPECT_EQ(history.json()["current"], value(std::string_view(R"({"status":"none"})")));
}

// One Swiss keyword is already tracked in French. The second is added without a language and takes
// over that "fr", and its concept argument finds the existing concept by label instead of making a
// second one.
TEST(MCPAddingTools, TrackKeywordGroupsUnderAnExistingConceptAndTakesTheCountrysLanguage) {
    MCPRig mcp;
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const Phrase swiss = mcp.rig.phraseOf("light meter", Market::appStore("ch", "fr"), "posemètre");
    mcp.rig.track(mine, swiss, "2025-06-01");
    const MCPRig::ToolAnswer added = mcp.tool(
        "track_keyword", {{"phrase", "belichtungsmesser"}, {"country", "ch"}, {"concept", "light meter"}});
    ASSERT_FALSE(added.isError) << added.text;
    for (const TrackingRow& row : mcp.db->trackings(*mine.id))
        if (row.phrase.text == "belichtungsmesser") {
            EXPECT_EQ(row.concept_.id, swiss.conceptID);
            EXPECT_EQ(row.phrase.market, Market::appStore("ch", "fr"));
        }
    // Checked apart from the loop, which would pass without testing anything if the new row were
    // missing.
    EXPECT_EQ(mcp.db->trackings(*mine.id).size(), 2u);
    // The same term in another case, asked in another language, is the keyword already tracked.
    const MCPRig::ToolAnswer again =
        mcp.tool("track_keyword", {{"phrase", "POSEMÈTRE"}, {"country", "ch"}, {"language", "de"}});
    // The answer repeats the phrase as it was asked, in capitals, and not as it is stored.
    EXPECT_EQ(
        again.json(),
        value(std::string_view(
            R"({"phrase":"POSEMÈTRE","country":"ch","store":"ios","app":"Pocket Ledger","already_tracked":true})")));
    // Still 49: only the first call added something, so only that one was charged.
    EXPECT_EQ(mcp.server->writes->left(), 49);
}

// A budget of 2 is used up by "one" and "two". The third addition is refused, while asking again
// for a tracked keyword still gets its normal answer.
TEST(MCPAddingTools, TheBudgetRunsOutForAdditionsButNotForWhatIsAlreadyTracked) {
    MCPRig mcp(2);
    mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    for (const char* phrase : {"one", "two"})
        EXPECT_FALSE(mcp.tool("track_keyword", {{"phrase", phrase}, {"country", "us"}}).isError) << phrase;
    const MCPRig::ToolAnswer third = mcp.tool("track_keyword", {{"phrase", "three"}, {"country", "us"}});
    EXPECT_TRUE(third.isError);
    // The number in the message is the budget the server was built with, here 2.
    EXPECT_EQ(
        third.text,
        "This session already added 2 keywords or competitors, the most one session adds. Check them in "
        "Keldra, then start the assistant again to add more.");
    // The refused phrase has left no row behind.
    EXPECT_EQ(mcp.db->trackings().size(), 2u);
    // "One" matches "one" whatever its case. The look-up for an existing keyword has to come
    // before the budget is charged, or this call would be refused like the third.
    const MCPRig::ToolAnswer repeated = mcp.tool("track_keyword", {{"phrase", "One"}, {"country", "us"}});
    EXPECT_FALSE(repeated.isError) << repeated.text;
    EXPECT_EQ(repeated.json()["already_tracked"], true);
    // Copies of the record share the one budget.
    const MCPServer copy = *mcp.server;
    EXPECT_EQ(copy.writes->left(), 0);
}

TEST(MCPAddingTools, TheBudgetStaysExactUnderConcurrentTakes) {
    // Eight threads try 20 times each, 160 takes for 50 units. Exactly 50 may succeed and the
    // other 110 must throw; a check separate from the decrement could let two threads share the
    // last unit.
    MCPServer::WriteBudget budget(50);
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                try {
                    budget.take();
                    // Reached only when take didn't throw, so the counter holds the successes
                    // alone. It is atomic because all the threads raise it.
                    ++taken;
                } catch (const MCPServer::ToolError&) {
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Both ends are checked: no unit given twice, and none lost or driven below zero.
    EXPECT_EQ(taken.load(), 50);
    EXPECT_EQ(budget.left(), 0);
}

// A locked database has to come back as a tool error that invites another try, with nothing
// stored, and the same request must work once the lock is gone.
TEST(MCPAddingTools, AWriteThatFindsTheDatabaseLockedIsReportedAsFailedNotDone) {
    TempFolder folder("keldra-mcp");
    const std::filesystem::path path = folder.path() / "quorvel.sqlite";
    // The file is opened with a short wait so that the busy answer comes quickly. It has to be a
    // real file, because a second connection opens the same path below.
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(path, 0.2);
    ReadModelRig rig(db);
    const TrackedApp mine = rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const MCPServer server(
        db,
        [] {
            return Day{2025, 6, 30};
        },
        Calendar::utc(), std::nullopt, 50);
    const std::string request =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"track_keyword","arguments":{"phrase":"light meter","country":"us"}}})";

    // Another program holds the write lock for longer than this server waits.
    std::promise<void> locked, answered;
    // The insert takes the write lock, and waiting inside the write block keeps the transaction
    // open until the main thread has its answer.
    std::thread holder([&] {
        QuorvelDatabase::open(path, 15)->write([&](SQLiteConnection& connection) {
            connection.execute("INSERT INTO setting (key, value) VALUES ('holder', 'x')");
            locked.set_value();
            answered.get_future().wait();
        });
    });
    // Without this wait the request could run before the lock is held, and would then succeed.
    locked.get_future().wait();
    const Value busy = value(std::string_view(*server.handle(request)));
    // The holder is released and joined before anything is checked. Joining first would wait for
    // ever, since the thread is itself waiting for this signal.
    answered.set_value();
    holder.join();
    // The failure travels inside a normal result, marked by isError, and not as a protocol error.
    EXPECT_EQ(busy["result"]["isError"], true);
    EXPECT_EQ(busy["result"]["content"][0]["text"], "the database was busy: try again in a moment");
    EXPECT_TRUE(db->trackings(*mine.id).empty());

    // The very same request goes through now, which shows that the failed one left no half-written
    // state in its way.
    const Value done = value(std::string_view(*server.handle(request)));
    EXPECT_EQ(done["result"]["isError"], false);
    // One row, although the request was sent twice.
    EXPECT_EQ(db->trackings(*mine.id).size(), 1u);
    // The unit of the failed addition stays spent.
    EXPECT_EQ(server.writes->left(), 48);
}

// Each request breaks one rule and must get that rule's own message, before anything is written or
// charged.
TEST(MCPAddingTools, TrackKeywordRefusesCompetitorsAndIncompleteRequests) {
    MCPRig mcp;
    mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const TrackedApp rival = mcp.rig.app(Store::appStore, "6443200001", "Coin Keeper");
    // Blank text counts as missing, so " " and "  " get the same message as an absent argument.
    // "EN" is refused for its capitals although country codes may have them, and the concept of
    // 101 characters is one past the limit.
    const std::vector<std::pair<JSON, std::string>> cases = {
        {{{"app_id", *rival.id}, {"phrase", "x"}, {"country", "us"}},
         "« Coin Keeper » is a competitor: keywords are tracked for your apps, and a followed competitor is "
         "measured on them."},
        {{{"phrase", " "}, {"country", "us"}}, "phrase and a two-letter country are required"},
        {{{"phrase", "x"}, {"country", "  "}}, "phrase and a two-letter country are required"},
        {{{"phrase", "x"}, {"country", "kp"}},
         "« kp » is not a country the App Store sells in: give its two letters, e.g. us"},
        {{{"phrase", "x"}, {"country", "us"}, {"language", "EN"}},
         "language must be a code like pt or pt-BR"},
        {{{"phrase", "x"}, {"country", "us"}, {"concept", std::string(101, 'c')}},
         "concept is longer than 100 characters"},
    };
    // All cases run on one server, so the checks after the loop cover every refusal together.
    for (const auto& [arguments, text] : cases) {
        const MCPRig::ToolAnswer answer = mcp.tool("track_keyword", arguments);
        EXPECT_TRUE(answer.isError);
        EXPECT_EQ(answer.text, text) << arguments.dump();
    }
    EXPECT_TRUE(mcp.db->trackings().empty());
    // The budget is untouched: arguments are checked before a unit is taken.
    EXPECT_EQ(mcp.server->writes->left(), 50);
}

// Spaces around the phrase are trimmed, the no-break space included, but a forbidden character is
// refused and not removed: the byte order mark at the very start isn't trimmed away. The joiner
// U+200C is invisible too, yet accepted inside a word that is spelt with it.
TEST(MCPAddingTools, TrackKeywordTakesOneLineOfVisibleTextTrimmedOfItsSpaces) {
    MCPRig mcp;
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const struct Case {
        const char* what;
        std::string phrase;
        std::optional<std::string> tracked;  // none: refused
    } cases[] = {
        {"a line feed", "light\nmeter", std::nullopt},
        {"a tab", "light\tmeter", std::nullopt},
        {"a right-to-left override", "light\u202Emeter", std::nullopt},
        {"a zero-width space", "light\u200Bmeter", std::nullopt},
        {"a byte order mark", "\uFEFFlight meter", std::nullopt},
        {"a line separator", "light\u2028meter", std::nullopt},
        {"inner spaces", "pocket light meter", "pocket light meter"},
        {"surrounding spaces", "  exposure meter \u00A0", "exposure meter"},
        {"a word spelt with a joiner", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
    };
    // Counts the accepted phrases, to compare with the budget spent at the end.
    int64_t added = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const MCPRig::ToolAnswer answer =
            mcp.tool("track_keyword", {{"phrase", test.phrase}, {"country", "us"}});
        if (!test.tracked) {
            EXPECT_TRUE(answer.isError);
            EXPECT_EQ(answer.text,
                      "phrase must be one line of visible text: no line break, control, direction or "
                      "invisible character");
            continue;
        }
        // Stops the test here on an error, as the text of a refusal isn't the JSON read on the
        // next line.
        ASSERT_FALSE(answer.isError) << answer.text;
        EXPECT_EQ(answer.json()["phrase"], *test.tracked);
        ++added;
    }
    std::set<std::string> stored;
    for (const TrackingRow& row : mcp.db->trackings(*mine.id))
        stored.insert(row.phrase.text);
    // The stored text is compared byte for byte, so the joiner has to survive the way into the
    // database.
    EXPECT_EQ(stored, (std::set<std::string>{"pocket light meter", "exposure meter",
                                             "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"}));
    // Three phrases were accepted, which leaves 47; the six refusals cost nothing.
    EXPECT_EQ(mcp.server->writes->left(), 50 - added);
}

// The concept label is stored, shown and exported as the keyword's meaning: the phrase's rule holds for it.
TEST(MCPAddingTools, TrackKeywordTakesAConceptOfOneLineOfVisibleTextOnly) {
    MCPRig mcp;
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    // The NUL case gives its length, 5, to the string: built from the bare literal it would stop
    // at "nul" and hold no forbidden character.
    const struct Case {
        const char* what;
        std::string concept_;
        bool stored;
    } cases[] = {
        {"a line feed", "Budget\nINJECTED", false},
        {"a right-to-left override", "abc\u202Edcba", false},
        {"an escape sequence", "esc\x1b[31mred", false},
        {"a NUL", std::string("nul\0x", 5), false},
        {"a zero-width space", "zero\u200Bwidth", false},
        {"a line separator", "line\u2028sep", false},
        {"a tab", "budget\tplanner", false},
        {"plain words", "budget planner", true},
        {"a word spelt with a joiner", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", true},
    };
    // Each call gets a new phrase, so that only the concept decides the result; a repeated phrase
    // would be answered as already tracked.
    int phrase = 0;
    std::set<std::string> expected;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const MCPRig::ToolAnswer answer =
            mcp.tool("track_keyword", {{"phrase", "keyword " + std::to_string(++phrase)},
                                       {"country", "us"},
                                       {"concept", test.concept_}});
        // Refused and stored are opposites here: a concept that can't be kept fails the whole
        // call, and the keyword isn't tracked under another label instead.
        EXPECT_EQ(answer.isError, !test.stored) << answer.text;
        if (test.stored)
            expected.insert(test.concept_);
        else
            EXPECT_EQ(answer.text,
                      "concept must be one line of visible text: no line break, control, direction or "
                      "invisible character");
    }
    std::set<std::string> labels;
    for (const TrackingRow& row : mcp.db->trackings(*mine.id))
        labels.insert(row.concept_.label);
    // The concepts are read on their own as well, since a label saved without a keyword wouldn't
    // show among the trackings.
    for (const Concept& concept_ : mcp.db->concepts())
        labels.insert(concept_.label);
    // The set has to match exactly, so a refused label in any altered form would fail here too.
    EXPECT_EQ(labels, expected);
}

// Every text argument stored is held to what is drawn: a flag or a family stays, a lone tag or
// direction mark is refused.
TEST(MCPAddingTools, TrackKeywordKeepsWhatShapesADrawnCharacter) {
    MCPRig mcp(200);  // room for each case twice
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    std::set<std::string> phrases;
    std::set<std::string> labels;
    int phrase = 0;
    // Each text is tried twice, as a phrase and then as the concept of a neutral phrase, and both
    // calls must agree on whether it is drawn.
    for (const quorvel::testing::HiddenTextCase& c : quorvel::testing::hiddenTextCases()) {
        SCOPED_TRACE(c.what);
        const MCPRig::ToolAnswer asPhrase =
            mcp.tool("track_keyword", {{"phrase", c.text}, {"country", "us"}});
        EXPECT_EQ(asPhrase.isError, !c.drawn) << asPhrase.text;
        // The numbered phrase is plain text and new each time, which leaves the concept as the
        // only possible reason for a refusal.
        const MCPRig::ToolAnswer asConcept = mcp.tool(
            "track_keyword",
            {{"phrase", "keyword " + std::to_string(++phrase)}, {"country", "us"}, {"concept", c.text}});
        EXPECT_EQ(asConcept.isError, !c.drawn) << asConcept.text;
        if (c.drawn) {
            // Kept in the exact form sent: an accepted text must be found in the database
            // unchanged, joiners and selectors included.
            phrases.insert(c.text);
            labels.insert(c.text);
        }
    }
    std::set<std::string> storedPhrases;
    std::set<std::string> storedLabels;
    for (const TrackingRow& row : mcp.db->trackings(*mine.id)) {
        storedPhrases.insert(row.phrase.text);
        storedLabels.insert(row.concept_.label);
    }
    // Looked up one by one and not compared as whole sets, because the numbered "keyword" phrases
    // are stored beside them.
    for (const std::string& text : phrases)
        EXPECT_TRUE(storedPhrases.contains(text)) << text;
    for (const std::string& text : labels)
        EXPECT_TRUE(storedLabels.contains(text)) << text;
}

// The other free texts a tool takes are held to the same rule before anything is read or asked.
TEST(MCPAddingTools, EveryTextArgumentRefusesACharacterThatIsNotDrawn) {
    MCPRig mcp;
    mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    // One free-text argument for each tool; its name also opens the expected message, so the error
    // tells the caller which argument to correct.
    const struct Argument {
        const char* tool;
        const char* name;
    } arguments[] = {{"keyword_history", "phrase"}, {"keyword_ideas", "seed"}, {"follow_competitor", "app"}};
    for (const Argument& argument : arguments)
        for (const quorvel::testing::HiddenTextCase& c : quorvel::testing::hiddenTextCases()) {
            // Only the refusals are tried here. A drawn text would go on to the tool's real work,
            // which isn't what this test checks.
            if (c.drawn)
                continue;
            SCOPED_TRACE(std::string(argument.tool) + " " + c.what);
            // Every call also gets a country, so a missing one can't be the cause of the error.
            const MCPRig::ToolAnswer answer =
                mcp.tool(argument.tool, {{argument.name, c.text}, {"country", "us"}});
            EXPECT_TRUE(answer.isError);
            EXPECT_EQ(answer.text, std::string(argument.name) +
                                       " must be one line of visible text: no line break, control, "
                                       "direction or invisible character");
        }
    EXPECT_TRUE(mcp.db->trackings().empty());
}

// Following a competitor means tracking it on the keywords the user's own apps already have in its
// store: two here, hence "searches" 2 in the answer.
TEST(MCPAddingTools, FollowCompetitorSharesTheKeywordsOfYourAppsInItsStore) {
    MCPRig mcp;
    const TrackedApp mine = mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    const Phrase planner = mcp.rig.phraseOf("budget planner", Market::appStore("us", "en"), "budget planner");
    const Phrase expenses =
        mcp.rig.phraseOf("expense tracker", Market::appStore("us", "en"), "expense tracker");
    mcp.rig.track(mine, planner, "2025-06-01");
    mcp.rig.track(mine, expenses, "2025-06-01");

    // The id is taken out of the link. The country given, "gb", goes to the store lookup only; the
    // shared keywords are those of the US market.
    const MCPRig::ToolAnswer followed = mcp.tool(
        "follow_competitor", {{"app", "https://apps.apple.com/gb/app/coin/id6443200001"}, {"country", "gb"}});
    ASSERT_FALSE(followed.isError) << followed.text;
    EXPECT_EQ(
        followed.json(),
        value(std::string_view(R"({"followed":"Looked Up 6443200001","store":"ios","store_id":"6443200001",
        "searches":2,"first_rank":"with the next daily measurement"})")));
    // adds records what each store lookup was asked, so its size is the number of times the store
    // was reached.
    ASSERT_EQ(mcp.adds.size(), 1u);
    EXPECT_EQ(mcp.adds[0].reference, AppReference::appStore("6443200001"));
    // The reference names the App Store but the caller named no store, and the lookup is told just
    // that.
    EXPECT_EQ(mcp.adds[0].store, std::nullopt);
    EXPECT_EQ(mcp.adds[0].country, "gb");
    EXPECT_EQ(CompetitorFollow::followed(Store::appStore, *mcp.db), (std::set<std::string>{"6443200001"}));
    // The whole follow costs one unit, however many searches it shares: 49 and not 48.
    EXPECT_EQ(mcp.server->writes->left(), 49);

    // Followed already: nothing written, nothing spent, the store not asked.
    const MCPRig::ToolAnswer again = mcp.tool("follow_competitor", {{"app", "6443200001"}});
    EXPECT_EQ(
        again.json(),
        value(std::string_view(
            R"({"followed":"Looked Up 6443200001","store":"ios","store_id":"6443200001","already_followed":true})")));
    EXPECT_EQ(mcp.adds.size(), 1u);
    EXPECT_EQ(mcp.server->writes->left(), 49);
}

// A follow has two steps, saving the app and then sharing the searches. This cuts it between them
// and checks that a later server doesn't take the saved app for one already followed.
TEST(MCPAddingTools, AFollowCutBetweenTheAppAndItsSearchesFollowsItAtTheNextStart) {
    TempFolder folder("keldra-mcp");
    const std::filesystem::path path = folder.path() / "quorvel.sqlite";
    // The short wait makes the cut server give up soon; the connections opened later on the same
    // file wait longer.
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(path, 0.2);
    ReadModelRig rig(db);
    const TrackedApp mine = rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    rig.track(mine, rig.phraseOf("budget planner", Market::appStore("us", "en"), "budget planner"),
              "2025-06-01");
    rig.track(mine, rig.phraseOf("expense tracker", Market::appStore("us", "en"), "expense tracker"),
              "2025-06-01");
    const Day day{2025, 6, 30};

    // The lookup saves the app, then another program takes the write lock: the searches' write fails.
    std::promise<void> locked, released;
    std::thread holder;
    // The lookup callback is the one place where the test can act between the two steps, so it
    // saves the app itself and then has the lock taken.
    const MCPStoreAccess cutting(
        nullptr, [&](const AppReference& reference, std::optional<Store>, std::string_view) {
            const TrackedApp saved = db->upsert(
                TrackedApp{std::nullopt, Store::appStore, reference.id, "Coin Keeper", false, std::nullopt});
            // The thread is declared outside the callback, since it has to outlive it and be
            // joined once the server has answered.
            holder = std::thread([&] {
                QuorvelDatabase::open(path, 15)->write([&](SQLiteConnection& connection) {
                    connection.execute("INSERT INTO setting (key, value) VALUES ('holder', 'x')");
                    locked.set_value();
                    released.get_future().wait();
                });
            });
            // The callback returns only once the lock is held, so the write that follows is sure
            // to meet it.
            locked.get_future().wait();
            return saved;
        });
    const std::string follow =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"follow_competitor","arguments":{"app":"6443200001"}}})";
    {
        const MCPServer cut(
            db, [day] { return day; }, Calendar::utc(), cutting, 50);
        const Value busy = value(std::string_view(*cut.handle(follow)));
        // Release and join come before the ASSERT: leaving the test with the thread still running
        // would end the whole process.
        released.set_value();
        holder.join();
        ASSERT_EQ(busy["result"]["isError"], true);
        EXPECT_EQ(busy["result"]["content"][0]["text"], "the database was busy: try again in a moment");
    }
    // Looks the app up by its store id, as the row was made inside the callback and its id isn't
    // known here.
    const std::optional<TrackedApp> saved = [&]() -> std::optional<TrackedApp> {
        for (const TrackedApp& app : db->apps())
            if (app.storeID == "6443200001")
                return app;
        return std::nullopt;
    }();
    ASSERT_TRUE(saved);
    // The state left by the cut: the app is there and no search is tracked for it.
    ASSERT_TRUE(db->trackings(*saved->id).empty());

    // The next start: the competitors page offers to follow it, and the tool follows it.
    const std::shared_ptr<QuorvelDatabase> reopened = QuorvelDatabase::open(path, 15);
    // Being followed rests on the tracked searches, not on the app's row, so the page doesn't
    // count this app as followed yet.
    EXPECT_FALSE(CompetitorFinder::measured(*reopened, mine, day).followed.contains("6443200001"));
    // This server has no store access, so the follow can only succeed by using the app already
    // saved.
    const MCPServer next(
        reopened, [day] { return day; }, Calendar::utc(), std::nullopt, 50);
    const Value followed = value(std::string_view(*next.handle(follow)));
    ASSERT_EQ(followed["result"]["isError"], false) << followed.dump();
    // The name is the one the cut lookup saved, which shows that no second lookup was made.
    EXPECT_EQ(value(followed["result"]["content"][0]["text"].get<std::string>()),
              value(std::string_view(R"({"followed":"Coin Keeper","store":"ios","store_id":"6443200001",
              "searches":2,"first_rank":"with the next daily measurement"})")));
    // Both of the user's keywords are now shared with the competitor.
    EXPECT_EQ(reopened->trackings(*saved->id).size(), 2u);
    // The new server starts with a full budget of its own and spends one unit on finishing the
    // follow.
    EXPECT_EQ(next.writes->left(), 49);
    EXPECT_TRUE(CompetitorFinder::measured(*reopened, mine, day).followed.contains("6443200001"));
    // With its searches in place the app finally counts as followed, and a repeat changes nothing.
    const Value again = value(std::string_view(*next.handle(follow)));
    EXPECT_EQ(value(again["result"]["content"][0]["text"].get<std::string>())["already_followed"], true);
}

// The form of the reference decides between Google Play and the App Store; the store argument can
// only choose among the App Store's own.
TEST(MCPAddingTools, FollowCompetitorTakesTheStoreFromTheReference) {
    MCPRig mcp;
    mcp.rig.app(Store::appStore, "6443100001", "Pocket Ledger", true);
    // A package name is a Google Play app whatever App Store store is named (the lookup is still told
    // it); nothing there to share.
    const MCPRig::ToolAnswer play =
        mcp.tool("follow_competitor", {{"app", "com.example.rival"}, {"store", "ipad"}});
    ASSERT_FALSE(play.isError) << play.text;
    EXPECT_EQ(play.json()["store"], "android");
    // The user's only app is on the App Store, so there is no keyword to share, and following
    // still succeeds.
    EXPECT_EQ(play.json()["searches"], 0);
    EXPECT_EQ(mcp.adds.at(0).store, Store::iPad);
    // No country was given, and the lookup is asked for "us".
    EXPECT_EQ(mcp.adds.at(0).country, "us");
    // A bare number could belong to any App Store store, and here the argument settles it: both
    // the answer and the lookup say Mac.
    const MCPRig::ToolAnswer mac = mcp.tool("follow_competitor", {{"app", "123456789"}, {"store", "mac"}});
    EXPECT_EQ(mac.json()["store"], "mac");
    EXPECT_EQ(mcp.adds.at(1).store, Store::mac);
    // Two follows, two units, even though neither had a search to share.
    EXPECT_EQ(mcp.server->writes->left(), 48);
}

TEST(MCPAddingTools, FollowCompetitorRefusesYourOwnAppsAndWhatIsNoApp) {
    MCPRig mcp;
    mcp.rig.app(Store::googlePlay, "com.example.mine", "Mine on Play", true);
    // The user's own app is recognised by its package name. A link on another site is refused
    // although its path ends like an App Store one, and so is a number as short as "1234".
    const std::vector<std::pair<JSON, std::string>> cases = {
        {{{"app", "com.example.mine"}}, "« Mine on Play » is your app, not a competitor."},
        {{{"app", "https://example.com/app/id123456789"}},
         "app: an App Store link or id, or a Google Play link or package name"},
        {{{"app", "  "}}, "app: an App Store link or id, or a Google Play link or package name"},
        {{{"app", "1234"}}, "app: an App Store link or id, or a Google Play link or package name"},
    };
    for (const auto& [arguments, text] : cases)
        EXPECT_EQ(mcp.tool("follow_competitor", arguments).text, text) << arguments.dump();
    // Every refusal comes before the lookup and before the budget.
    EXPECT_TRUE(mcp.adds.empty());
    EXPECT_EQ(mcp.server->writes->left(), 50);

    // Without store access the unit is spent before the store is found unreachable.
    MCPRig offline(50, false);
    EXPECT_EQ(offline.tool("follow_competitor", {{"app", "123456789"}}).text,
              "The stores can't be reached from here right now. Open Keldra once, then try again.");
    // The unit isn't given back when the lookup can't be made, unlike the refusals above, which
    // cost nothing.
    EXPECT_EQ(offline.server->writes->left(), 49);
}

}  // namespace
}  // namespace quorvel::testing
