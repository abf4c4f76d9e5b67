// The request loop in the test's own process, fed from a line stream the test fills.
#include "QuorvelModels/Server/QuorvelServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <stdexcept>

#include "QuorvelModels/Server/LineStream.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/AppModelRig.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using quorvel::testing::ModelHandle;
using namespace std::chrono_literals;

namespace {

MainTask<void> step(std::vector<std::string>* log) {
    log->push_back("step");
    co_return;
}

MainTask<void> serve(MainQueue& queue, std::shared_ptr<const ServerTables> tables,
                     std::shared_ptr<LineStream> input, bool* over) {
    co_await QuorvelServer::run(queue, std::move(tables), std::move(input));
    *over = true;
}

MainTask<void> serveOpening(MainQueue& queue, std::shared_ptr<const ServerTables> tables,
                            std::shared_ptr<LineStream> input, std::function<Runtime()> open, bool* over) {
    co_await QuorvelServer::run(queue, std::move(tables), std::move(input), std::move(open));
    *over = true;
}

// An opening of the database that lasts until the test lets it end (10 s at most, so that a loop
// that waits for it before its first answer fails the test instead of hanging it), then fails as a
// locked file would.
struct HeldOpening {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ended{false};
    std::shared_ptr<std::atomic<bool>> over = std::make_shared<std::atomic<bool>>(false);

    ~HeldOpening() { let(); }
    void let() {
        if (!ended.exchange(true))
            release.set_value();
    }
    std::function<Runtime()> opener() {
        return [released = released, over = over]() -> Runtime {
            released.wait_for(std::chrono::seconds(10));
            *over = true;
            throw std::runtime_error("database is locked");
        };
    }
};

}  // namespace

TEST(QuorvelServer, TheLoopAnswersEveryLineInOrderAndLetsEarlierTasksRunBetweenLines) {
    // A data folder that cannot be made: the model has no database, so the loop's refresh reads
    // nothing and leaves no work behind when the test ends; only the loop is under test here.
    TempFolder folder;
    std::ofstream(folder.path() / "not-a-folder") << "x";
    quorvel::testing::ScopedVariable data("QUORVEL_DATA_DIR", (folder.path() / "not-a-folder").string());
    quorvel::testing::ServerRig rig;
    std::vector<std::string> log;
    rig.tables->methods.add("act", [&log](ServerSession& session, const ServerRequest& request) {
        session.startAction(step(&log));
        session.done(request);
    });
    rig.tables->methods.add("check", [&log](ServerSession& session, const ServerRequest& request) {
        log.push_back("check");
        session.done(request);
    });
    auto input = std::make_shared<LineStream>();
    LineStream::Splitter splitter(*input);
    // Every line is buffered before the loop takes the first one.
    splitter.feed("{\"id\":1,\"method\":\"act\"}\r\n\n{\"id\":2,");
    splitter.feed("\"method\":\"check\"}\n{\"id\":3,\"method\":\"hello\"}");
    splitter.end();

    bool over = false;
    startOnMain(rig.queue, serve(rig.queue, rig.tables, input, &over));
    ASSERT_TRUE(rig.queue.runUntil([&] { return over; }, quorvel::testing::waitLimit));
    EXPECT_EQ(log, (std::vector<std::string>{"step", "check"}));
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(messages[1], JSON::parse(R"({"error":"unreadable request"})"));
    EXPECT_EQ(messages[2], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    EXPECT_EQ(messages[3]["result"]["name"], "Keldra");
}

TEST(QuorvelServer, HelloIsAnsweredWhileTheDatabaseOpensAndEveryOtherLineWaitsForTheOpening) {
    quorvel::testing::ServerRig rig;
    std::vector<std::string> seen;
    rig.tables->methods.add("check", [&seen](ServerSession& session, const ServerRequest& request) {
        // The opening's failure reaches the model as it did when the model opened the file itself.
        const ModelHandle model(session.model());
        seen.push_back(model.runtime() ? "a database" : "no database");
        seen.push_back(model.problems.untracked().contains("database") ? "told" : "not told");
        session.done(request);
    });
    auto input = std::make_shared<LineStream>();
    LineStream::Splitter splitter(*input);
    splitter.feed("{\"id\":1,\"method\":\"hello\"}\n{\"id\":2,\"method\":\"check\"}\n");
    splitter.feed("{\"id\":3,\"method\":\"hello\"}\n");
    splitter.end();

    HeldOpening opening;
    bool over = false;
    startOnMain(rig.queue, serveOpening(rig.queue, rig.tables, input, opening.opener(), &over));
    ASSERT_TRUE(rig.serveUntil([&] { return !rig.lines().empty(); }));
    EXPECT_FALSE(*opening.over) << "hello waited for the database";
    std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["id"], 1);
    EXPECT_EQ(messages[0]["result"]["name"], "Keldra");
    EXPECT_TRUE(seen.empty());

    opening.let();
    ASSERT_TRUE(rig.queue.runUntil([&] { return over; }, quorvel::testing::waitLimit));
    EXPECT_EQ(seen, (std::vector<std::string>{"no database", "told"}));
    messages = rig.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    // A hello after a line that waited is answered in its turn, by the table, as before.
    EXPECT_EQ(messages[2]["id"], 3);
    EXPECT_EQ(messages[2]["result"], messages[0]["result"]);
}

TEST(QuorvelServer, TheModelBeginsItsRefreshOnceTheDatabaseIsOpenBeforeThePageAsksAnything) {
    // A window starts the server before its page has loaded: the refresh runs meanwhile, and the
    // page's first line, when it comes, is answered by the same model.
    quorvel::testing::AppModelRig rig;
    rig.follow(Store::appStore, "1", "Mine", true);
    std::vector<std::string> lines;
    QuorvelServer::useOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    auto tables = std::make_shared<ServerTables>(ScreenTables::standard());
    std::shared_ptr<AppModel> made;
    tables->makeModel = [&made, make = tables->makeModel](MainQueue& main,
                                                          const std::function<Runtime()>& open) {
        made = make ? make(main, open) : ModelHandle::plainModel(main, open);
        return made;
    };
    std::vector<std::string> seen;
    tables->methods.add("check", [&seen](ServerSession& session, const ServerRequest& request) {
        const ModelHandle model(session.model());
        seen.push_back(std::to_string(model.products.untracked().size()) + " product(s)");
        session.done(request);
    });
    auto input = std::make_shared<LineStream>();
    bool over = false;
    startOnMain(rig.queue, serveOpening(rig.queue, tables, input, ModelHandle::openLive, &over));
    EXPECT_TRUE(rig.queue.runUntil([&] { return made && ModelHandle(made).products.untracked().size() == 1; },
                                   quorvel::testing::waitLimit))
        << "the refresh waited for the page's first line";
    EXPECT_TRUE(lines.empty());

    LineStream::Splitter splitter(*input);
    splitter.feed("{\"id\":1,\"method\":\"hello\"}\n{\"id\":2,\"method\":\"check\"}\n");
    splitter.end();
    EXPECT_TRUE(rig.queue.runUntil([&] { return over; }, quorvel::testing::waitLimit));
    QuorvelServer::useStandardOutput();
    EXPECT_EQ(seen, (std::vector<std::string>{"1 product(s)"}));
    std::vector<JSON> answers;
    for (const std::string& line : lines)
        if (const JSON message = JSON::parse(line); message.contains("id"))
            answers.push_back(message);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["result"]["name"], "Keldra");
    EXPECT_EQ(answers[1], JSON::parse(R"({"id":2,"result":{"done":true}})"));
}

TEST(QuorvelServer, TheRefreshLoopStartsWithItsPauseWhenTheLaunchHasBegunARefresh) {
    // The live server's launch refreshes at once; a second refresh beside it would read everything
    // again while the page waits for its first view.
    for (const bool refreshFirst : {true, false}) {
        SCOPED_TRACE(refreshFirst ? "refreshing first" : "pausing first");
        quorvel::testing::AppModelRig rig;
        rig.follow(Store::appStore, "1", "Mine", true);
        startOnMain(rig.queue, QuorvelServer::refreshForever(rig.model, refreshFirst));
        rig.settle();  // the work started now; the loop's next refresh is 30 s away
        EXPECT_EQ(rig.handle().products.untracked().size(), refreshFirst ? 1u : 0u);
    }
}
