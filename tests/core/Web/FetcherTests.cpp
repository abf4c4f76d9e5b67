/*
 * Checks how a fetch chooses between sending, waiting, retrying and giving up, without real time
 * or a network. A Rig joins the fetcher with a circuit breaker, a pacer and a scripted transport
 * on one virtual clock. A test scripts the replies, calls fetch and compares the outcome with the
 * sends, the recorded sleeps and the breaker's state. Patience sets how long a fetch holds on:
 * background retries once and leaves at an open circuit, while measure works through four
 * back-offs and waits for the circuit to close. The interactive flag, which child tasks inherit,
 * makes a measure fetch behave like a background one.
 */
#include "QuorvelCore/Web/Fetcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "support/ScriptedTransport.h"
#include "support/TestSleeper.h"

namespace FetcherTests {

using namespace quorvel;
using quorvel::testing::replyAfter;
using quorvel::testing::replyFailure;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;
using quorvel::testing::TestSleeper;

using Code = TransportError::Code;
using Patience = Fetcher::Patience;

// The breaker counts openings by UTC day. Starting at 10:00 keeps all of them on one day, as the
// latest in these tests comes 5400 s later, at 11:30.
const Instant start = Instant(std::chrono::milliseconds(1'741'341'600'000));  // 2025-03-07 10:00 UTC
const std::string host(StoreHosts::appStoreSearch);
const HTTPRequest search{"https://" + host + "/WebObjects/MZStore.woa/wa/search?term=chess", "GET", {}};

// Turns an offset from the start into a clock time, so at(1800) is 10:30 UTC.
Instant at(double seconds) {
    return start + secondsToDuration(seconds);
}

// Every answer of the fetch tests is plain text; `cancelTask` cancels the calling task while the
// request is under way, `taskCancellation` is the task runtime's cancellation thrown from the transport.
ScriptedReply status(int64_t code) {
    return ScriptedReply(code, "body", {{"Content-Type", "text/plain"}});
}
ScriptedReply failure(Code code) {
    return replyFailure(code);
}
ScriptedReply cancelTask(int64_t code) {
    // The cancellation runs inside the send and the answer still arrives, so the fetcher holds a
    // normal status in a task that has been cancelled meanwhile.
    return replyAfter([] { Task::cancelCurrent(); }, status(code));
}
const ScriptedReply taskCancellation = replyAfter([] { throw CancellationError(); });

// A fetch stack on one virtual clock: the fetcher's waits, the pacer's and the breaker's all run on
// it, so sleeps() is every wait the fetch asked for. The pacer spaces one host by exactly `interval`.
struct Rig {
    explicit Rig(std::vector<ScriptedReply> script, std::optional<bool> probeAnswer = std::nullopt,
                 double openFor = 1800, int64_t maxOpenings = 3, double interval = 1.0)
        : clock(std::make_shared<VirtualSleeper>(start)),
          hooked(std::make_shared<TestSleeper>(clock)),
          breaker(std::make_shared<CircuitBreaker>(openFor, maxOpenings, clock, nullptr, Calendar::utc())),
          pacer(std::make_shared<HostPacer>(interval, 0.0, clock, [] { return 0.0; })),
          transport(std::make_shared<ScriptedTransport>(clock)),
          fetcher(transport, pacer, RetryPolicy(), breaker, hooked, probeFor(probeAnswer)) {
        // The last reply of a script is repeated once the others are used up, so a script with a
        // single 503 stands for a host that stays unavailable.
        transport->script(ScriptedTransport::anyHost, std::move(script));
    }

    Fetcher::Probe probeFor(std::optional<bool> answer) {
        // An empty function means that the fetcher has no probe at all, which is a different case
        // from a probe that answers false.
        if (!answer)
            return {};
        // Holds a pointer to this Rig in order to count its calls, so a Rig must stay where it was
        // built; a copy would go on counting in the original.
        return [this, online = *answer] {
            ++probes;
            return online;
        };
    }

    FetchOutcome fetch(Patience patience, const std::optional<std::string>& circuit = std::nullopt,
                       const HTTPRequest& request = search) {
        return fetcher.fetch(request, circuit, patience);
    }

    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<TestSleeper> hooked;
    std::shared_ptr<CircuitBreaker> breaker;
    std::shared_ptr<HostPacer> pacer;
    std::shared_ptr<ScriptedTransport> transport;
    int probes = 0;
    // Declared last because members are initialized in the order of declaration, and the fetcher
    // is built from the ones above.
    Fetcher fetcher;
};

// The scripted reply spells the name Content-Type, yet the outcome is compared with the lower-case
// form, so header names are folded on the way to the caller.
const FetchOutcome okAnswer = FetchOutcome::ok(HTTPResponse(200, {{"content-type", "text/plain"}}, "body"));

void expectSleeps(const std::vector<double>& actual, const std::vector<double>& expected) {
    // Stops the helper when the lengths differ, so the loop below cannot read past the end of the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "sleep " << i;
}

// Runs body in a task that is already cancelled.
template <typename F>
void inCancelledTask(F&& body) {
    // Gives the body a task context of its own, so the cancellation ends with this function and
    // does not reach the tests that run later.
    TaskContext::Scope scope{TaskContext()};
    Task::cancelCurrent();
    body();
}

// --- Answers, errors and the probe ------------------------------------------------------------------

TEST(Fetcher, AnswersAndErrorsByPatience) {
    struct Case {
        const char* name;
        std::vector<ScriptedReply> script;
        Patience patience;
        std::optional<bool> probe;
        FetchOutcome expected;
        size_t sends;
        std::vector<double> sleeps;
        int probes;
    };
    const auto transient = FetchOutcome::failed(FailureReason::transient);
    const auto invalid = FetchOutcome::failed(FailureReason::invalidResponse);
    const auto offline = FetchOutcome::offline();
    // The measure schedule: four waits and therefore five sends, 82 s in all when no attempt
    // succeeds. A background fetch uses just the first wait and sends at most twice.
    const std::vector<double> allBackoffs = {2, 5, 15, 60};
    // Two connection failures in a row, of the same kind or not, raise the question whether the
    // machine is offline. Without a probe the answer is yes; with one, its reply decides, and a
    // true lets the retries go on without asking again. Another result in between, such as a 503
    // or a TLS failure, starts the count anew. Codes that already say the device has no connection
    // end the fetch as offline at once, without a probe or a retry.
    const std::vector<Case> cases = {
        {"200 at once", {status(200)}, Patience::measure, {}, okAnswer, 1, {}, 0},
        {"204 is ok too",
         {status(204)},
         Patience::background,
         {},
         FetchOutcome::ok(HTTPResponse(204, {{"content-type", "text/plain"}}, "body")),
         1,
         {},
         0},
        {"404 background", {status(404)}, Patience::background, {}, invalid, 1, {}, 0},
        {"404 measure", {status(404)}, Patience::measure, {}, invalid, 1, {}, 0},
        {"301 measure", {status(301)}, Patience::measure, {}, invalid, 1, {}, 0},
        {"503 forever background", {status(503)}, Patience::background, {}, transient, 2, {2}, 0},
        {"503 forever measure", {status(503)}, Patience::measure, {}, transient, 5, allBackoffs, 0},
        {"500 then 200 background",
         {status(500), status(200)},
         Patience::background,
         {},
         okAnswer,
         2,
         {2},
         0},
        {"503 four times then 200 measure",
         {status(503), status(503), status(503), status(503), status(200)},
         Patience::measure,
         {},
         okAnswer,
         5,
         allBackoffs,
         0},
        {"not connected on the first send, background",
         {failure(Code::notConnectedToInternet)},
         Patience::background,
         true,
         offline,
         1,
         {},
         0},
        {"not connected on the first send, measure",
         {failure(Code::notConnectedToInternet)},
         Patience::measure,
         true,
         offline,
         1,
         {},
         0},
        {"roaming off", {failure(Code::internationalRoamingOff)}, Patience::measure, {}, offline, 1, {}, 0},
        {"data not allowed", {failure(Code::dataNotAllowed)}, Patience::measure, {}, offline, 1, {}, 0},
        {"503 then not connected",
         {status(503), failure(Code::notConnectedToInternet)},
         Patience::measure,
         {},
         offline,
         2,
         {2},
         0},
        {"two time-outs without probe, background",
         {failure(Code::timedOut)},
         Patience::background,
         {},
         offline,
         2,
         {2},
         0},
        {"two time-outs without probe, measure",
         {failure(Code::timedOut)},
         Patience::measure,
         {},
         offline,
         2,
         {2},
         0},
        {"unknown host then no connection, probe says offline",
         {failure(Code::cannotFindHost), failure(Code::cannotConnectToHost)},
         Patience::measure,
         false,
         offline,
         2,
         {2},
         1},
        {"time-outs forever, probe says online, measure",
         {failure(Code::timedOut)},
         Patience::measure,
         true,
         transient,
         5,
         allBackoffs,
         1},
        {"time-outs forever, probe says online, background",
         {failure(Code::timedOut)},
         Patience::background,
         true,
         transient,
         2,
         {2},
         1},
        {"connection lost, DNS failure, then 200 after the probe",
         {failure(Code::networkConnectionLost), failure(Code::dnsLookupFailed), status(200)},
         Patience::measure,
         true,
         okAnswer,
         3,
         {2, 5},
         1},
        {"a 503 between time-outs resets the count",
         {failure(Code::timedOut), status(503), failure(Code::timedOut), status(200)},
         Patience::measure,
         true,
         okAnswer,
         4,
         {2, 5, 15},
         0},
        {"a TLS failure between time-outs resets the count",
         {failure(Code::timedOut), failure(Code::secureConnectionFailed), failure(Code::timedOut),
          status(200)},
         Patience::measure,
         {},
         okAnswer,
         4,
         {2, 5, 15},
         0},
        {"TLS failure forever background",
         {failure(Code::secureConnectionFailed)},
         Patience::background,
         {},
         transient,
         2,
         {2},
         0},
        {"transport cancelled", {failure(Code::cancelled)}, Patience::measure, true, transient, 1, {}, 0},
        {"task cancellation from the transport",
         {taskCancellation},
         Patience::measure,
         true,
         transient,
         1,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rig for each case starts the clock, the breaker and the probe count afresh.
        Rig rig(c.script, c.probe);
        EXPECT_EQ(rig.fetch(c.patience), c.expected);
        EXPECT_EQ(rig.transport->sends(), c.sends);
        expectSleeps(rig.clock->sleeps(), c.sleeps);
        EXPECT_EQ(rig.probes, c.probes);
        // Answers and errors alone never touch the circuit.
        EXPECT_EQ(rig.breaker->state(host), CircuitState::closed());
    }
}

TEST(Fetcher, ARefusedAnswerCarriesItsStatus) {
    // Callers tell "not found" from other refusals by it; errors without an answer carry none.
    const std::pair<ScriptedReply, std::optional<int64_t>> cases[] = {
        {status(404), 404},
        {status(410), 410},
        {status(301), 301},
        {failure(Code::secureConnectionFailed), std::nullopt},
    };
    // The outcomes of a 404 and a 301 compare equal in the table above, so equality does not cover
    // the status and it needs this check of its own.
    for (const auto& [answer, refused] : cases) {
        Rig rig({answer});
        EXPECT_EQ(rig.fetch(Patience::background).refusedStatus, refused) << refused.value_or(0);
    }
}

TEST(Fetcher, RetriesAreSpacedByThePacer) {
    // A 10 s pacing interval outlasts the 2 s back-off: the retry waits for the host's next slot.
    Rig rig({status(503), status(200)}, std::nullopt, 1800, 3, 10.0);
    EXPECT_EQ(rig.fetch(Patience::background), okAnswer);
    expectSleeps(rig.clock->sleeps(), {2, 8});
    EXPECT_EQ(rig.transport->sendTimes(), (std::vector<Instant>{at(0), at(10)}));
}

TEST(Fetcher, RequestWithoutHostIsPacedAndKeptUnderTheEmptyText) {
    const HTTPRequest hostless{"about:blank", "GET", {}};
    ASSERT_EQ(hostless.host(), "");
    // With no circuit named, the request's host is the key, and an empty host is a key like
    // others. The second fetch waits 1 s for its slot and is refused at 1 s, hence an opening that
    // lasts until 1801 s.
    Rig rig({status(200), status(429)});
    EXPECT_EQ(rig.fetch(Patience::background, std::nullopt, hostless), okAnswer);
    EXPECT_EQ(rig.fetch(Patience::background, std::nullopt, hostless),
              FetchOutcome::failed(FailureReason::blocked));
    expectSleeps(rig.clock->sleeps(), {1.0});
    EXPECT_EQ(rig.breaker->state(""), CircuitState::open(at(1 + 1800)));
    EXPECT_EQ(rig.breaker->state(host), CircuitState::closed());
}

// --- Refusals and the circuit -----------------------------------------------------------------------

TEST(Fetcher, RefusalToBackgroundFetchOpensTheCircuitAndGivesUp) {
    for (int64_t refusal : {429, 403}) {
        SCOPED_TRACE(refusal);
        // The 200 is there as a trap: had the fetch tried again after the refusal, it would have
        // come back as a success.
        Rig rig({status(refusal), status(200)});
        EXPECT_EQ(rig.fetch(Patience::background), FetchOutcome::failed(FailureReason::blocked));
        EXPECT_EQ(rig.transport->sends(), 1u);
        EXPECT_EQ(rig.breaker->state(host), CircuitState::open(at(1800)));

        // While it is open, the next background fetch from any task gives up without a send.
        FetchOutcome other;
        TaskGroup group;
        // Runs in another task to show that the open circuit belongs to the shared breaker and not
        // to the task that was refused.
        group.spawn([&] { other = rig.fetch(Patience::background); });
        group.wait();
        EXPECT_EQ(other, FetchOutcome::failed(FailureReason::blocked));
        EXPECT_EQ(rig.transport->sends(), 1u);
        expectSleeps(rig.clock->sleeps(), {});
    }
}

TEST(Fetcher, PatientFetchWaitsOutTheCircuitThenSendsAgain) {
    Rig rig({status(429), status(200)});
    EXPECT_EQ(rig.fetch(Patience::measure), okAnswer);
    // One wait covers the whole opening and no back-off is added to it, so a refusal is not
    // treated like a 503. The host's next pacing slot has long passed by then.
    expectSleeps(rig.clock->sleeps(), {1800});
    EXPECT_EQ(rig.transport->sendTimes(), (std::vector<Instant>{at(0), at(1800)}));
}

TEST(Fetcher, ThirdRefusalInOneCallGivesBlocked) {
    struct Case {
        const char* name;
        int64_t maxOpenings;
        CircuitState afterwards;
    };
    // With three openings a day the third refusal stops the host; with more allowed, the call still
    // ends at its third refusal and leaves the circuit open.
    const std::vector<Case> cases = {
        {"third opening stops the host", 3, CircuitState::stopped(FailureReason::blocked)},
        {"openings left for the day", 10, CircuitState::open(at(3600 + 1800))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({status(429)}, std::nullopt, 1800, c.maxOpenings);
        EXPECT_EQ(rig.fetch(Patience::measure), FetchOutcome::failed(FailureReason::blocked));
        EXPECT_EQ(rig.transport->sendTimes(), (std::vector<Instant>{at(0), at(1800), at(3600)}));
        // Two waits for three refusals: the third ends the call at once instead of waiting for one
        // more opening.
        expectSleeps(rig.clock->sleeps(), {1800, 1800});
        EXPECT_EQ(rig.breaker->state(host), c.afterwards);
    }
}

TEST(Fetcher, PatientFetchWaitsOnlyWhatIsLeftOfTheOpening) {
    Rig rig({status(200)});
    rig.breaker->recordBlock(host);
    // Moves the time on without being recorded as a sleep. The opening runs from 0 to 1800 s, so
    // 1200 s are left for the patient fetch.
    rig.clock->advance(600);
    EXPECT_EQ(rig.fetch(Patience::background), FetchOutcome::failed(FailureReason::blocked));
    EXPECT_EQ(rig.transport->sends(), 0u);

    EXPECT_EQ(rig.fetch(Patience::measure), okAnswer);
    // The background fetch before it returned without a wait, so this one sleep belongs to the
    // measure fetch.
    expectSleeps(rig.clock->sleeps(), {1200});
    EXPECT_EQ(rig.transport->sendTimes(), std::vector<Instant>{at(1800)});
}

TEST(Fetcher, CircuitWaitIsAtMostHalfAnHour) {
    // Openings of an hour: the patient fetch waits 1800 s, looks again, and waits the rest.
    Rig rig({status(200)}, std::nullopt, 3600);
    rig.breaker->recordBlock(host);
    EXPECT_EQ(rig.fetch(Patience::measure), okAnswer);
    expectSleeps(rig.clock->sleeps(), {1800, 1800});
    EXPECT_EQ(rig.transport->sendTimes(), std::vector<Instant>{at(3600)});
}

TEST(Fetcher, CircuitStillOpenAfterThreeWaitsGivesBlocked) {
    // A limit of 10 keeps the host from being stopped. The test records four openings, and with
    // the default of 3 the third would stop the key and end the fetch for a different reason.
    Rig rig({status(200)}, std::nullopt, 1800, 10);
    rig.breaker->recordBlock(host);
    // Other tasks' refusals keep reopening the circuit while this fetch waits.
    rig.hooked->afterSleep = [&](double) { rig.breaker->recordBlock(host); };
    EXPECT_EQ(rig.fetch(Patience::measure), FetchOutcome::failed(FailureReason::blocked));
    expectSleeps(rig.clock->sleeps(), {1800, 1800, 1800});
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(Fetcher, StoppedKeyAnswersItsReasonWithoutPacingOrSending) {
    for (FailureReason reason :
         {FailureReason::blocked, FailureReason::formatChanged, FailureReason::appNotFound}) {
        SCOPED_TRACE(storedValue(reason));
        Rig rig({status(200)});
        const std::string listing = host + "/listing";
        // A stopped key differs from an open one in that there is nothing to wait for, so even the
        // measure fetch returns at once, and with the reason stored here.
        rig.breaker->stop(listing, reason);
        for (Patience patience : {Patience::measure, Patience::background})
            EXPECT_EQ(rig.fetch(patience, listing), FetchOutcome::failed(reason));
        EXPECT_EQ(rig.transport->sends(), 0u);

        // The searches on the same host go on, and at once: the stopped fetches took no pacing slot.
        EXPECT_EQ(rig.fetch(Patience::background), okAnswer);
        EXPECT_EQ(rig.transport->sendTimes(), std::vector<Instant>{at(0)});
        expectSleeps(rig.clock->sleeps(), {});
    }
}

TEST(Fetcher, RefusalIsKeptUnderTheNamedCircuit) {
    Rig rig({status(429)});
    // Naming a circuit replaces the host as the breaker's key. A refusal of the suggestions
    // therefore leaves other requests to the same host free to go on.
    const std::string suggest = host + "/suggest";
    EXPECT_EQ(rig.fetch(Patience::background, suggest), FetchOutcome::failed(FailureReason::blocked));
    EXPECT_EQ(rig.breaker->state(suggest), CircuitState::open(at(1800)));
    EXPECT_EQ(rig.breaker->state(host), CircuitState::closed());
}

// --- Cancellation -----------------------------------------------------------------------------------

TEST(Fetcher, CancelledTaskNeverSends) {
    Rig rig({status(200)});
    // The result is transient and not blocked, because a cancelled fetch has learned nothing about
    // the host.
    inCancelledTask([&] {
        for (Patience patience : {Patience::measure, Patience::background})
            EXPECT_EQ(rig.fetch(patience), FetchOutcome::failed(FailureReason::transient));
    });
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(Fetcher, CancellationDuringTheSendEndsTheCall) {
    struct Case {
        const char* name;
        int64_t status;
        CircuitState afterwards;
    };
    // In both cases the answer was already on its way when the task was cancelled. The 503 must
    // not lead to the 2 s back-off. The 429 is still recorded, so the circuit opens for other
    // tasks, but the call itself ends as transient instead of waiting 1800 s.
    const std::vector<Case> cases = {
        {"before the retry wait", 503, CircuitState::closed()},
        {"after a block, before the circuit check", 429, CircuitState::open(at(1800))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({cancelTask(c.status)});
        // The scripted reply cancels the current task, and this scope confines that to one case;
        // otherwise the second case would start out cancelled and send nothing.
        TaskContext::Scope scope{TaskContext()};
        EXPECT_EQ(rig.fetch(Patience::measure), FetchOutcome::failed(FailureReason::transient));
        EXPECT_EQ(rig.transport->sends(), 1u);
        expectSleeps(rig.clock->sleeps(), {});
        EXPECT_EQ(rig.breaker->state(host), c.afterwards);
    }
}

// --- The interactive flag ---------------------------------------------------------------------------

TEST(Fetcher, InteractiveReachesChildTasksAndMakesTheFetchImpatient) {
    // No pacing interval, so the only waits are the fetches' own.
    Rig rig({status(503)}, std::nullopt, 1800, 3, 0.0);
    FetchOutcome child, grandchild;
    // The flag is set for the length of this call. Both groups are waited for inside it, so the
    // two fetches finish while it holds.
    Fetcher::interactive.withValue(true, [&] {
        TaskGroup group;
        group.spawn([&] {
            child = rig.fetch(Patience::measure);
            TaskGroup nested;
            nested.spawn([&] { grandchild = rig.fetch(Patience::measure); });
            nested.wait();
        });
        group.wait();
    });
    EXPECT_EQ(child, FetchOutcome::failed(FailureReason::transient));
    EXPECT_EQ(grandchild, FetchOutcome::failed(FailureReason::transient));
    // Each behaves as a background fetch: two sends, one retry after 2 s.
    EXPECT_EQ(rig.transport->sends(), 4u);
    expectSleeps(rig.clock->sleeps(), {2, 2});
}

TEST(Fetcher, InteractiveFetchNeverWaitsForAnOpenCircuit) {
    // A patient fetch would wait 1800 s and then receive the 200. The flag overrides the measure
    // patience passed to fetch, so the call ends as blocked after one send.
    Rig rig({status(429), status(200)});
    const FetchOutcome outcome =
        Fetcher::interactive.withValue(true, [&] { return rig.fetch(Patience::measure); });
    EXPECT_EQ(outcome, FetchOutcome::failed(FailureReason::blocked));
    EXPECT_EQ(rig.transport->sends(), 1u);
    expectSleeps(rig.clock->sleeps(), {});
}

TEST(Fetcher, WithoutTheFlagChildTasksStayPatient) {
    // Confirms that the flag is off by default and that the earlier tests left nothing behind,
    // without which the five sends below would prove little.
    EXPECT_FALSE(Fetcher::interactive.get());
    Rig rig({status(503)});
    FetchOutcome outcome;
    TaskGroup group;
    group.spawn([&] { outcome = rig.fetch(Patience::measure); });
    group.wait();
    EXPECT_EQ(outcome, FetchOutcome::failed(FailureReason::transient));
    EXPECT_EQ(rig.transport->sends(), 5u);
    expectSleeps(rig.clock->sleeps(), {2, 5, 15, 60});
}

}  // namespace FetcherTests
