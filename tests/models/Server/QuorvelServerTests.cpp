// The request loop in the test's own process, fed from a line stream the test fills.
#include "QuorvelModels/Server/QuorvelServer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/LineStream.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "support/AppModelRig.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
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
    ASSERT_TRUE(rig.queue.runUntil([&] { return over; }, 5s));
    EXPECT_EQ(log, (std::vector<std::string>{"step", "check"}));
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(messages[1], JSON::parse(R"({"error":"unreadable request"})"));
    EXPECT_EQ(messages[2], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    EXPECT_EQ(messages[3]["result"]["name"], "Keldra");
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
        EXPECT_EQ(rig.model->products.untracked().size(), refreshFirst ? 1u : 0u);
    }
}
