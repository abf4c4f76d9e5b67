/*
 * Checks the session that takes request lines, finds the handler for each method in a table and
 * writes answers, failures and change events as single lines of JSON. The tests register small
 * handlers and watched reads in the tables, hand lines to the session and compare the captured
 * output. Tasks and events go through the main queue, so a test has to serve that queue before
 * their effects can be seen. Later tests cover order: an answer precedes the event it causes,
 * events are held until the page's first line, and an awaited request delays the next line without
 * stopping other work. The last ones check the static helpers for store names, image types and the
 * recent list.
 */
#include "QuorvelModels/Server/ServerSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/NextStepsRequests.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "support/AppModelRig.h"
#include "support/CapturedStream.h"
#include "support/ServerRig.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::ModelHandle;
using quorvel::testing::ServerRig;

namespace {

// A watched object outside the application model, so that a test may change it from any thread.
struct Gauge {
    // Must stay declared before the level, whose initializer uses it: members are set up in
    // declaration order.
    ObservationRegistrar registrar;
    Observed<int> level{registrar, 0};
};

// Leaves two traces, a log entry and a changed model value, so that tests can tell when the action
// ran. The model comes as a shared pointer held by the coroutine, which keeps it alive until the
// step has run.
MainTask<void> laterStep(std::shared_ptr<AppModel> model, std::vector<std::string>* log) {
    log->push_back("step");
    ModelHandle(model).failure = "after the step";
    co_return;
}

// The request is taken by value because the coroutine pauses before it answers, and a reference to
// the caller's request might no longer be valid by then. The session and the log must outlive the
// pause.
MainTask<void> slowAnswer(ServerSession& session, ServerRequest request, std::vector<std::string>* log) {
    co_await sleepOnMain(40ms);
    log->push_back("slow answered");
    session.done(request);
}

}  // namespace

// A line that cannot be decoded has no id to give back, so its failure carries none. Method names
// are matched with their case, which makes "Hello" unknown although "hello" exists.
TEST(ServerSession, AnswersUnreadableLinesAndUnknownMethodsWithTheirFailures) {
    ServerRig rig;
    rig.start();
    rig.handle("not json");
    rig.handle("");
    rig.handle(R"({"id":4,"method":"Hello"})");
    rig.handle(R"({"id":5,"method":"nothing","params":{"a":"/"}})");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{
                               "{\"error\":\"unreadable request\"}\n",
                               "{\"error\":\"unreadable request\"}\n",
                               "{\"id\":4,\"error\":\"unknown method Hello\"}\n",
                               "{\"id\":5,\"error\":\"unknown method nothing\"}\n",
                           }));
}

// The line break inside the text must leave as the two characters \n, since a raw one would split
// the answer into two lines. A null result is still written as a result.
TEST(ServerSession, WritesEachAnswerAsOneLineWithSlashesUnescaped) {
    ServerRig rig;
    rig.tables->methods.add("text", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON{{"path", "a/b\nc"}});
    });
    rig.tables->methods.add("nothing", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON());
    });
    rig.start();
    rig.handle(R"({"id":12,"method":"text"})");
    rig.handle(R"({"id":13,"method":"nothing"})");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":12,\"result\":{\"path\":\"a/b\\nc\"}}\n",
                                                     "{\"id\":13,\"result\":null}\n"}));
}

// JSON has no form for NaN or infinity. One such number, even inside a list beside a valid one,
// replaces the whole answer by a failure that keeps the id and names the method.
TEST(ServerSession, AnAnswerThatCannotBeWrittenGetsTheFailureLine) {
    ServerRig rig;
    rig.tables->methods.add("view", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON{{"share", std::nan("")}});
    });
    rig.tables->methods.add("far", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON{{"rows", {1.0, INFINITY}}});
    });
    rig.start();
    rig.handle(R"({"id":3,"method":"view"})");
    rig.handle(R"({"id":4,"method":"far"})");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{
                               "{\"id\":3,\"error\":\"view: the answer could not be written\"}\n",
                               "{\"id\":4,\"error\":\"far: the answer could not be written\"}\n",
                           }));
}

TEST(ServerSession, AWrittenAnswerIsTheSameLineAndFailsTheSameWay) {
    ServerRig rig;
    rig.tables->methods.add("text", [](ServerSession& session, const ServerRequest& request) {
        session.answerWritten(request, [](JSONStream& out) {
            out.beginObject();
            out.field("path", "a/b\nc");
            out.endObject();
        });
    });
    rig.tables->methods.add("far", [](ServerSession& session, const ServerRequest& request) {
        session.answerWritten(request, [](JSONStream& out) {
            // The array and its first number are written before the infinity fails, yet the output
            // must hold just the failure line, so nothing of a half-written answer may get out.
            out.beginArray();
            out.value(1.0);
            // INFINITY is a float; multiplying it by 1.0 gives a double, the same type as the
            // value before it.
            out.value(INFINITY * 1.0);
            out.endArray();
        });
    });
    rig.start();
    rig.handle(R"({"id":12,"method":"text"})");
    rig.handle(R"({"id":4,"method":"far"})");
    EXPECT_EQ(rig.lines(),
              (std::vector<std::string>{"{\"id\":12,\"result\":{\"path\":\"a/b\\nc\"}}\n",
                                        "{\"id\":4,\"error\":\"far: the answer could not be written\"}\n"}));
}

// A request that names the tag of the text it holds is told "same" when the answer's text has that
// tag, whichever reply form wrote it, and otherwise gets the text with its tag after it; a failure
// stays a failure.
// Every answer is {"id":…,"result":…} whatever else the request line holds: a member the request
// has no place for is passed over, and no answer names a tag of its text or stands for another.
TEST(ServerSession, EveryAnswerIsItsIdAndResultWhateverElseTheLineHolds) {
    ServerRig rig;
    rig.tables->methods.add("tree", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON{{"path", "a/b"}});
    });
    rig.tables->methods.add("written", [](ServerSession& session, const ServerRequest& request) {
        session.answerWritten(request, [](JSONStream& out) {
            out.beginObject();
            out.field("path", std::string("a/b"));
            out.endObject();
        });
    });
    rig.tables->methods.add("far", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON{{"share", std::nan("")}});
    });
    rig.start();
    const std::string line = "{\"id\":7,\"result\":{\"path\":\"a/b\"}}\n";
    // Runs both reply forms with five endings of the request line, and sends each line twice: the
    // second answer must repeat the first in full, even when the request has a "have" member.
    for (const char* method : {"tree", "written"})
        for (const char* extra :
             {"", R"(,"have":"")", R"(,"have":"0f3a")", R"(,"have":7)", R"(,"tag":"x")"}) {
            rig.clear();
            rig.handle(std::string(R"({"id":7,"method":")") + method + "\"" + extra + "}");
            rig.handle(std::string(R"({"id":7,"method":")") + method + "\"" + extra + "}");
            EXPECT_EQ(rig.lines(), (std::vector<std::string>{line, line})) << method << extra;
        }
    rig.clear();
    rig.handle(R"({"id":8,"method":"far","have":""})");
    EXPECT_EQ(rig.lines(),
              std::vector<std::string>{"{\"id\":8,\"error\":\"far: the answer could not be written\"}\n"});
}

// The whole message is compared, so another member in the greeting would fail this test as well as
// a wrong value.
TEST(ServerSession, HelloNamesTheProgramItsVersionAndLanguage) {
    ServerRig rig;
    rig.start();
    rig.handle(R"({"id":1,"method":"hello","params":null})");
    ASSERT_EQ(rig.messages().size(), 1u);
    EXPECT_EQ(rig.messages()[0],
              JSON::object(
                  {{"id", 1},
                   {"result",
                    JSON::object({{"name", "Keldra"}, {"version", Quorvel::version}, {"language", "en"}})}}));
}

namespace ServerSessionTests {

// Hands the line to the session and keeps what came out of it, as the request loop would see it.
MainTask<void> handleKeeping(ServerSession& session, std::string line, bool* done, std::exception_ptr* out) {
    try {
        // The call and the await both stand inside the try, so an exception is kept whether it
        // comes at once or when the task is resumed.
        auto handling = session.handle(std::move(line));
        co_await std::move(handling);
    } catch (...) {
        *out = std::current_exception();
    }
    *done = true;
}

}  // namespace ServerSessionTests

// An ordinary exception and a thrown int both end as a failure line for the client and a line in
// the error log, with the text of the exception kept out of the answer. A cancellation gives
// neither and reaches the caller, who needs it to stop its own work.
TEST(ServerSession, AHandlerThatThrowsAnythingIsAnsweredAndOnlyACancellationPassesOn) {
    struct Case {
        std::string method;
        std::function<void()> raise;
        std::vector<std::string> lines;
        std::string logged;
        bool passesOn;
    };
    const std::vector<Case> cases = {
        {"bug",
         [] { throw std::logic_error("a bug"); },
         {"{\"id\":1,\"error\":\"bug: the answer could not be written\"}\n"},
         "A request handler failed: a bug\n",
         false},
        {"odd",
         [] { throw 7; },
         {"{\"id\":1,\"error\":\"odd: the answer could not be written\"}\n"},
         "A request handler failed: unexpected error (int)\n",
         false},
        {"cancelled", [] { throw CancellationError(); }, {}, "", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.method);
        ServerRig rig;
        rig.tables->methods.add(each.method,
                                [raise = each.raise](ServerSession&, const ServerRequest&) { raise(); });
        rig.start();
        bool done = false;
        std::exception_ptr passed;
        // Has to be in place before the handling starts, or the log line would go to the real
        // error stream.
        CapturedStream captured(STDERR_FILENO);
        // Started through the keeping task and not through the rig's own handle, so that an
        // exception passed on can be examined afterwards.
        startOnMain(rig.queue,
                    ServerSessionTests::handleKeeping(
                        *rig.session, R"({"id":1,"method":")" + each.method + R"("})", &done, &passed));
        ASSERT_TRUE(rig.serveUntil([&] { return done; }));
        EXPECT_EQ(captured.text(), each.logged);
        EXPECT_EQ(rig.lines(), each.lines);
        EXPECT_EQ(passed != nullptr, each.passesOn);
        if (passed) {
            // Rethrowing is how the type of a stored exception can be checked.
            EXPECT_THROW(std::rethrow_exception(passed), CancellationError);
        }
    }
}

// The handler starts the action before it answers, but starting it just queues the work. After the
// line is handled the log holds "answered" alone, and "step" joins it once the queue is served.
TEST(ServerSession, ALongActionIsAnsweredBeforeItsFirstStep) {
    ServerRig rig;
    std::vector<std::string> log;
    rig.tables->methods.add("act", [&log](ServerSession& session, const ServerRequest& request) {
        session.startAction(laterStep(session.modelHandle(), &log));
        session.done(request);
        log.push_back("answered");
    });
    rig.start();
    rig.handle(R"({"id":7,"method":"act"})");
    EXPECT_EQ(log, (std::vector<std::string>{"answered"}));
    rig.serve();
    EXPECT_EQ(log, (std::vector<std::string>{"answered", "step"}));
    EXPECT_EQ(rig.handle().failure.untracked(), "after the step");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":7,\"result\":{\"done\":true}}\n"}));
}

TEST(ServerSession, ChangesOfWhatTheWatchReadGiveOneEventAfterTheAnswer) {
    ServerRig rig;
    // Calling get on both values is what makes them watched; the results themselves do not matter.
    // A value not read here can change without an event.
    rig.tables->reads.set(WatchedRead::notices, [](ServerSession& session) {
        (void)ModelHandle(session.model()).failure.get();
        (void)ModelHandle(session.model()).notice.get();
    });
    // Two watched values change within one handler, and the answer is written in between the
    // changes and the single event that covers both.
    rig.tables->methods.add("two", [](ServerSession& session, const ServerRequest& request) {
        ModelHandle(session.model()).failure = "one";
        ModelHandle(session.model()).notice = "two";
        session.done(request);
    });
    // Gives no event: the failure is set to the "one" it already holds, and the other two values
    // are not among those the watch read.
    rig.tables->methods.add("same", [](ServerSession& session, const ServerRequest& request) {
        ModelHandle(session.model()).failure = "one";
        OnboardingRequests::state(session).appeared = true;
        ModelHandle(session.model()).keywordReturn = Page::apps();
        session.done(request);
    });
    rig.start();
    rig.session->watchChanges();
    rig.handle(R"({"id":1,"method":"two"})");
    rig.serve();
    rig.handle(R"({"id":2,"method":"same"})");
    rig.serve();
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n",
                                                     "{\"event\":\"changed\"}\n",
                                                     "{\"id\":2,\"result\":{\"done\":true}}\n"}));
}

TEST(ServerSession, AChangeOffTheMainThreadGivesOneEventAndTheWatchArmsAgain) {
    ServerRig rig;
    auto gauge = std::make_shared<Gauge>();
    rig.tables->reads.set(WatchedRead::niche, [gauge](ServerSession&) { (void)gauge->level.get(); });
    rig.start();
    rig.session->watchChanges();

    // The thread is joined before the queue is served, so both changes are made by the time the
    // event can be written, and they share it.
    std::thread([gauge] {
        gauge->level = 1;
        gauge->level = 2;
    }).join();
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});

    // The level is already 2, so this write is no change and the count stays at one line.
    std::thread([gauge] { gauge->level = 2; }).join();
    rig.serve();
    EXPECT_EQ(rig.lines().size(), 1u);

    // A second event shows that the watched read ran again after the first; a watch that fires
    // once would stay silent here.
    std::thread([gauge] { gauge->level = 3; }).join();
    rig.serve();
    EXPECT_EQ(rig.lines().size(), 2u);
}

TEST(ServerSession, HeldEventsWaitForThePagesFirstLine) {
    // A window's server starts before its page has loaded: what changes meanwhile the page's first
    // asks read, so no event is written until a line has come; from then on every change gives one.
    ServerRig rig;
    auto gauge = std::make_shared<Gauge>();
    rig.tables->reads.set(WatchedRead::niche, [gauge](ServerSession&) { (void)gauge->level.get(); });
    rig.start();
    // Comes before the watch is armed, so that no change can be reported in between.
    rig.session->holdEventsUntilFirstLine();
    rig.session->watchChanges();
    gauge->level = 1;
    rig.serve();
    gauge->level = 2;
    rig.serve();
    EXPECT_TRUE(rig.lines().empty());

    rig.handle(R"({"id":1,"method":"hello"})");
    rig.serve();
    // Exactly one message: the changes to 1 and 2 made before the line are dropped and not sent
    // late. The change to 3 that follows is the first to give an event.
    ASSERT_EQ(rig.messages().size(), 1u);
    gauge->level = 3;
    rig.serve();
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], JSON::parse(R"({"event":"changed"})"));
}

namespace {

// A session over a model with a database, whose to-do report is held at the read of its kept
// dismissals until the test lets it go; the report then finds the own app's keyword that the store
// corrected today: one step. The page's first line records whether the report was there.
struct HeldReportRig {
    quorvel::testing::AppModelRig app;
    std::promise<void> release;
    // A shared future can be copied into the lambdas, and each copy can be waited on.
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> lines;
    std::vector<std::string> seen;
    std::shared_ptr<ServerTables> tables = std::make_shared<ServerTables>();
    std::shared_ptr<ServerSession> session;
    // True once the release has been given. Both a test and the destructor ask for it, and setting
    // a promise twice throws.
    bool let = false;

    HeldReportRig() {
        const TrackedApp own = app.follow(Store::appStore, "4242", "Panda", true);
        const Day today = Day::of(now(), app.runtime().calendar);
        const Phrase phrase =
            app.db().addPhrase(*app.db().addConcept("colage").id, Market::appStore("us", "en"), "colage");
        // Tracking begins three days before today, so the corrected observation recorded below
        // falls within the tracked time.
        app.db().track(*own.id, *phrase.id, today.adding(-3));
        RankObservation observation;
        observation.day = today;
        observation.appID = *own.id;
        observation.phraseID = *phrase.id;
        observation.sample = RankObservation::final;
        observation.status = ObservationStatus::corrected("collage");
        observation.measuredAt = now();
        observation.source = "appstore-native";
        ObservationStore::record(app.db(), observation);

        ScreenModels screens;
        screens.nextSteps = [released = released](const AppModel& owner) {
            DismissalStore held = DismissalStore::memory();
            // Blocks the thread that runs the read until the release. A test gives the release
            // from the main queue, so the read has to happen on another thread, or neither could
            // go on.
            held.read = [released] {
                released.wait();
                return std::optional<std::string>();
            };
            return std::make_shared<NextStepsModel>(owner.runtime(), std::move(held));
        };
        // The replaced screen model has to be adopted before anything asks for the next steps,
        // since the report under test must be the one with the held read.
        app.model->adopt(std::move(screens));
        // The output function belongs to the server as a whole and captures this rig, which is why
        // the destructor puts the standard output back.
        QuorvelServer::useOutput([this](std::string_view line) { lines.emplace_back(line); });
        NextStepsRequests::waitAtStart(*tables);
        tables->reads.set(WatchedRead::nextSteps,
                          [](ServerSession& s) { (void)nextStepsOf(s.model()).report.get(); });
        // Notes what the page would see at the moment its line is handled: the number of steps, or
        // that there is no report yet.
        tables->methods.add("check", [this](ServerSession& s, const ServerRequest& request) {
            const auto& report = nextStepsOf(s.model()).report.untracked();
            seen.push_back(report ? std::to_string(report->steps.size()) + " step(s)" : "no report");
            s.done(request);
        });
    }
    // The release comes first, because a report still blocked in its read could not finish while
    // the application settles. The output is given back last, so lines written during settling
    // still find the rig alive.
    ~HeldReportRig() {
        letGo();
        app.settle();
        QuorvelServer::useStandardOutput();
    }
    void letGo() {
        if (!std::exchange(let, true))
            release.set_value();
    }

    // The start as the server makes it: events held, the watch armed, the report under way.
    void start() {
        session = std::make_shared<ServerSession>(app.model, tables);
        session->holdEventsUntilFirstLine();
        session->watchChanges();
        startOnMain(app.queue, nextStepsOf(*app.model).refresh());
        // Returns once the report is being computed, so the first line is sure to meet one that
        // has begun and is held.
        ASSERT_TRUE(app.queue.runUntil([&] { return nextStepsOf(*app.model).computing(); },
                                       quorvel::testing::waitLimit));
    }
    // Looks at the start of each line, since an answer begins with its id or error and an event
    // with its own name.
    bool eventWritten() const {
        return std::ranges::any_of(lines,
                                   [](const std::string& line) { return line.starts_with("{\"event\""); });
    }
};

MainTask<void> handled(ServerSession& session, std::string line, bool& done) {
    co_await session.handle(std::move(line));
    done = true;
}

}  // namespace

TEST(ServerSession, ThePagesFirstLineWaitsForTheStartsToDoReportAndNoEventFollowsIt) {
    HeldReportRig rig;
    // The limit is as long as the test's own patience, so the wait ends because the report arrives
    // and not because time ran out.
    rig.tables->firstLineWaitsFor.limit = quorvel::testing::waitLimit;
    rig.start();
    bool done = false;
    startOnMain(rig.app.queue, handled(*rig.session, R"({"id":1,"method":"check"})", done));
    // This runs only if the waiting line gives the main queue back; a line that blocked the thread
    // would keep the release from ever being reached.
    rig.app.queue.post([&rig] { rig.letGo(); });  // after the line has begun
    ASSERT_TRUE(rig.app.queue.runUntil([&] { return done; }, quorvel::testing::waitLimit));
    // Lets remaining work finish before the output is compared, so that an event written late
    // would be caught.
    rig.app.settle();
    EXPECT_EQ(rig.seen, std::vector<std::string>{"1 step(s)"});
    EXPECT_EQ(rig.lines, std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n"});
}

TEST(ServerSession, AReportLongerThanTheFirstLinesWaitIsShownAfterAnEvent) {
    HeldReportRig rig;
    // With no time to wait, the line is answered while the report is still held, and the handler
    // sees none.
    rig.tables->firstLineWaitsFor.limit = std::chrono::milliseconds(0);
    rig.start();
    bool done = false;
    startOnMain(rig.app.queue, handled(*rig.session, R"({"id":1,"method":"check"})", done));
    ASSERT_TRUE(rig.app.queue.runUntil([&] { return done; }, quorvel::testing::waitLimit));
    EXPECT_EQ(rig.seen, std::vector<std::string>{"no report"});
    EXPECT_FALSE(rig.eventWritten());
    // The first line has been handled by now, so the finished report counts as a change and must
    // be announced, or the page would keep showing nothing.
    rig.letGo();
    ASSERT_TRUE(rig.app.queue.runUntil([&] { return rig.eventWritten(); }, quorvel::testing::waitLimit));
}

TEST(ServerSession, TheEventWaitsForThePauseTheTablesAskFor) {
    ServerRig rig;
    auto gauge = std::make_shared<Gauge>();
    rig.tables->reads.set(WatchedRead::niche, [gauge](ServerSession&) { (void)gauge->level.get(); });
    // The first change starts a pause of 60 ms. The second change falls into it, nothing is
    // written at that point, and one event after the pause stands for both.
    rig.tables->eventDelay = [](ServerSession&) { return std::chrono::milliseconds(60); };
    rig.start();
    rig.session->watchChanges();
    gauge->level = 1;
    rig.serve();
    gauge->level = 2;
    EXPECT_TRUE(rig.lines().empty());
    rig.serveUntil([&] { return !rig.lines().empty(); });
    // Serves the queue once more after the event, so that a second one for the change to 2 would
    // show.
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});
}

TEST(ServerSession, AnAwaitedRequestLetsOtherWorkRunButHoldsBackItsAnswer) {
    ServerRig rig;
    std::vector<std::string> log;
    rig.tables->reads.set(WatchedRead::notices,
                          [](ServerSession& session) { (void)ModelHandle(session.model()).failure.get(); });
    rig.tables->methods.add("act", [&log](ServerSession& session, const ServerRequest& request) {
        session.startAction(laterStep(session.modelHandle(), &log));
        session.done(request);
    });
    // An awaited handler returns a task, and the session's handling of the line lasts until that
    // task ends; a plain handler is over when it returns.
    rig.tables->methods.addAwaited("slow", [&log](ServerSession& session, const ServerRequest& request) {
        return slowAnswer(session, request, &log);
    });
    rig.start();
    rig.session->watchChanges();
    // As the request loop does: the next line only once the one before is handled.
    auto loop = [](ServerSession& session, std::vector<std::string>& log, bool& over) -> MainTask<void> {
        co_await session.handle(R"({"id":1,"method":"act"})");
        co_await session.handle(R"({"id":2,"method":"slow"})");
        log.push_back("next line");
        co_await session.handle(R"({"id":3,"method":"hello"})");
        over = true;
    };
    bool over = false;
    startOnMain(rig.queue, loop(*rig.session, log, over));
    ASSERT_TRUE(rig.queue.runUntil([&] { return over; }, quorvel::testing::waitLimit));
    // The action's step is queued by the first request and runs while the second sleeps for 40 ms.
    // The third line is begun after the slow answer.
    EXPECT_EQ(log, (std::vector<std::string>{"step", "slow answered", "next line"}));
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    // The step changed the watched failure, so its event is written during the sleep, between the
    // answers to the first and second requests.
    EXPECT_EQ(messages[1], JSON::parse(R"({"event":"changed"})"));
    EXPECT_EQ(messages[2], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    EXPECT_EQ(messages[3]["id"], 3);
}

// Names must match in full and in case: "iOS" is no store and neither is an empty text. Image
// types come from the leading bytes, and a signature cut short, an empty content or an
// unrecognised start gives the general binary type.
TEST(ServerSession, NamesStoresAndIconTypesExactly) {
    EXPECT_EQ(ServerSession::store("ios"), Store::appStore);
    EXPECT_EQ(ServerSession::store("ipad"), Store::iPad);
    EXPECT_EQ(ServerSession::store("mac"), Store::mac);
    EXPECT_EQ(ServerSession::store("android"), Store::googlePlay);
    EXPECT_EQ(ServerSession::store("iOS"), std::nullopt);
    EXPECT_EQ(ServerSession::store(""), std::nullopt);

    struct MimeCase {
        std::string bytes;
        const char* type;
    };
    const MimeCase cases[] = {
        {"\x89PNG\r\n", "image/png"},
        {"\x89PN", "application/octet-stream"},
        {"\xFF\xD8\xFF", "image/jpeg"},
        {"RIFF....WAVE", "image/webp"},
        {"GIF89a", "image/gif"},
        {"", "application/octet-stream"},
        {"<svg", "application/octet-stream"},
    };
    for (const MimeCase& c : cases)
        EXPECT_EQ(ServerSession::mime(c.bytes), c.type) << c.bytes;
}

// Entries keep their stored order. Empty lines give no entries, so a text of line breaks alone
// reads like an empty or absent one.
TEST(ServerSession, ReadsTheRecentListFromItsStoredText) {
    EXPECT_EQ(ServerSession::recentFrom("mine|A\nwatched|B\nmine|C"),
              (std::vector<std::string>{"mine|A", "watched|B", "mine|C"}));
    EXPECT_EQ(ServerSession::recentFrom(""), std::vector<std::string>{});
    EXPECT_EQ(ServerSession::recentFrom("\n\n"), std::vector<std::string>{});
    EXPECT_EQ(ServerSession::recentFrom(std::nullopt), std::vector<std::string>{});
}
