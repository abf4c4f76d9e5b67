/*
 * Tests a circuit breaker that closes a key for a while after a refusal and for the rest of the
 * calendar day after too many refusals or unreadable answers. Each record call combines the
 * breaker's own copy with the stored state, changes it and saves it as one JSON text per key and
 * day, and a new stop is told to a callback. The fixture opens one database file twice, so that a
 * test can play a second program, and time moves only through a virtual clock. Later tests use a
 * failing store, a damaged row and no store.
 */
#include "QuorvelCore/Web/CircuitBreaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/TempFolder.h"

namespace CircuitBreakerTests {

using namespace quorvel;
using namespace std::chrono_literals;

// 2025-03-07 10:00 UTC, 11:00 in Paris: 763,034,400 s after 2001-01-01.
const Instant start = Instant(std::chrono::milliseconds(1'741'341'600'000));
// This must be the day on which the start instant falls in the Paris calendar, because row() looks
// there by default. Moving the start past midnight in Paris means changing this as well.
const Day startDay{2025, 3, 7};
const Calendar paris{"Europe/Paris"};
const std::string search(StoreHosts::appStoreSearch);
// A key may be a host with a path behind it. Such a key has its own row and its own counts.
const std::string listing = std::string(StoreHosts::googlePlayWeb) + "/listing";

// A store that fails on every call, as a database locked beyond its busy time-out does.
// The database's store on a full disk.
class FailingStore final : public CircuitStore {
  public:
    // Reading fails as well as writing, so nothing can come back from the store and the breaker's
    // memory alone has to carry the state.
    std::optional<HostDayState> load(std::string_view, const Day&) override {
        throw SQLiteError(13, 13, "database or disk is full");
    }
    void save(std::string_view, const Day&, const HostDayState&) override {
        throw SQLiteError(13, 13, "database or disk is full");
    }
};

// One call of the stop callback. The default equality lets a test compare the whole list, and so
// the number and order of the calls too.
struct Stop {
    std::string key;
    FailureReason reason;
    bool operator==(const Stop&) const = default;
};

// Two handles on one database file, as two programs have, and a breaker on the first.
class CircuitBreakerTest : public ::testing::Test {
  protected:
    CircuitBreakerTest()
        : db(QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15)),
          otherDB(QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15)),
          sleeper(std::make_shared<VirtualSleeper>(start)),
          breaker(makeBreaker(db)) {}

    // A refusal closes the key for 1800 seconds, and the third refusal or third unreadable answer
    // in a row stops it. Breakers made here share the fixture's clock and list of stops, so a stop
    // raised by the second program shows up there too. The callback holds this fixture's address,
    // so the breaker must not outlive it.
    std::unique_ptr<CircuitBreaker> makeBreaker(std::shared_ptr<QuorvelDatabase> on) {
        return std::make_unique<CircuitBreaker>(1800, 3, sleeper, std::make_shared<DatabaseCircuitStore>(on),
                                                paris, [this](const std::string& key, FailureReason reason) {
                                                    // The breakers share this list, and a vector cannot
                                                    // take additions from two threads at once.
                                                    std::lock_guard lock(stopsMutex);
                                                    stops.push_back({key, reason});
                                                });
    }

    // The stored text of the key's row today, as the other program reads it.
    std::optional<std::string> row(const std::string& key, Day day = startDay) const {
        // Reading through the second handle shows that the write reached the database file and is
        // not just visible on the connection that made it.
        return HostDayStore::hostDayState(*otherDB, day, key);
    }
    std::vector<Stop> stopsSoFar() {
        // The copy is made under the lock, so the caller can compare it without holding the mutex.
        std::lock_guard lock(stopsMutex);
        return stops;
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // databases are opened inside it, and it must go last, after both handles.
    TempFolder folder;
    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<QuorvelDatabase> otherDB;
    std::shared_ptr<VirtualSleeper> sleeper;
    std::mutex stopsMutex;
    std::vector<Stop> stops;
    // Declared last because makeBreaker() uses the sleeper and its callback uses the mutex and the
    // list; being destroyed first, the breaker never sees them gone.
    std::unique_ptr<CircuitBreaker> breaker;
};

// --- Stored day states ------------------------------------------------------------------------------

TEST(CircuitDayState, WritesExactJSON) {
    struct Case {
        HostDayState state;
        const char* text;
    };
    const Case cases[] = {
        {{}, R"({"openings":0,"unreadable":0})"},
        {{1, start + 1800s, std::nullopt, 0}, R"({"openings":1,"openUntil":763036200.0,"unreadable":0})"},
        {{2, start + 1500ms, std::nullopt, 1}, R"({"openings":2,"openUntil":763034401.5,"unreadable":1})"},
        {{3, std::nullopt, FailureReason::blocked, 0},
         R"({"openings":3,"stopped":"blocked","unreadable":0})"},
        {{1, start, FailureReason::formatChanged, 4},
         R"({"openings":1,"openUntil":763034400.0,"stopped":"formatChanged","unreadable":4})"},
    };
    // The text is compared to the character: keys in alphabetical order, absent values left out,
    // and times in seconds since 2001-01-01 with a decimal part. The start plus 1800 s is
    // 763,034,400 + 1800, written 763036200.0. Reading the text back must give the same state.
    for (const Case& c : cases) {
        EXPECT_EQ(hostDayStateText(c.state), c.text);
        EXPECT_EQ(parseHostDayState(c.text), c.state) << c.text;
    }
}

TEST(CircuitDayState, ReadsEveryKeyAsOptional) {
    struct Case {
        const char* text;
        HostDayState state;
    };
    const Case cases[] = {
        {R"({"openings":1,"unreadable":0})", {1, std::nullopt, std::nullopt, 0}},
        {"{}", {}},
        {R"({"openUntil":763036200})", {0, start + 1800s, std::nullopt, 0}},
        {R"({"unreadable":2,"stopped":"appNotFound"})", {0, std::nullopt, FailureReason::appNotFound, 2}},
        {R"({"openings":null,"openUntil":null,"stopped":null})", {}},
        {R"({"openings":2.0,"extra":true})", {2, std::nullopt, std::nullopt, 0}},
    };
    // A missing key and a null both mean zero or no value, and an unknown key is passed over. A
    // whole number may be written as 2.0 or, for a time, without decimals.
    for (const Case& c : cases)
        EXPECT_EQ(parseHostDayState(c.text), c.state) << c.text;
}

TEST(CircuitDayState, WrongValuesFailTheRead) {
    const char* decodingFailures[] = {
        R"({"openings":"1"})",
        R"({"openings":1.5})",
        R"({"unreadable":true})",
        R"({"openUntil":"soon"})",
        R"({"stopped":"gone"})",
        R"({"stopped":"Blocked"})",
        R"({"stopped":1})",
        "[]",
        "3",
    };
    // A key may be absent but not wrong: a number in quotes, a fraction as a count or a reason in
    // another case fails the read instead of falling back to a default.
    for (const char* text : decodingFailures)
        EXPECT_THROW(parseHostDayState(text), DecodingError) << text;
    // Text that is not JSON gives a different error from JSON of the wrong shape, so code that
    // catches only one of them misses the other.
    EXPECT_THROW(parseHostDayState("{"), JSONError);
    EXPECT_THROW(parseHostDayState(""), JSONError);
}

TEST(CircuitDayState, MemoryKey) {
    // The day leads the key, so the same host on the next day gets an entry of its own. The year
    // is padded to four digits, as in 0005-01-02.
    EXPECT_EQ(circuitMemoryKey(startDay, search), "2025-03-07 search.itunes.apple.com");
    EXPECT_EQ(circuitMemoryKey(Day{5, 1, 2}, "a/listing"), "0005-01-02 a/listing");
}

TEST(CircuitDayState, Merge) {
    const Instant early = start + 60s;
    const Instant late = start + 600s;
    struct Case {
        const char* name;
        std::optional<HostDayState> stored;
        std::optional<HostDayState> kept;
        HostDayState merged;
    };
    // The rules differ by field: the larger count of openings, the later end, the stored stop
    // before the kept one, and the stored unreadable count whenever a row exists. That last count
    // must not take the larger value, or another program's reset would be undone: stored 0 and
    // kept 2 give 0.
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, {}},
        {"stored only", HostDayState{2, late, std::nullopt, 1}, std::nullopt, {2, late, std::nullopt, 1}},
        {"kept only",
         std::nullopt,
         HostDayState{1, early, FailureReason::blocked, 2},
         {1, early, FailureReason::blocked, 2}},
        {"larger count, later end, stored unreadable",
         HostDayState{1, early, std::nullopt, 0},
         HostDayState{2, late, std::nullopt, 2},
         {2, late, std::nullopt, 0}},
        {"one end only",
         HostDayState{3, std::nullopt, FailureReason::blocked, 0},
         HostDayState{2, early, std::nullopt, 0},
         {3, early, FailureReason::blocked, 0}},
        {"stored stop wins",
         HostDayState{1, std::nullopt, FailureReason::formatChanged, 3},
         HostDayState{1, std::nullopt, FailureReason::blocked, 1},
         {1, std::nullopt, FailureReason::formatChanged, 3}},
        {"kept stop survives",
         HostDayState{0, std::nullopt, std::nullopt, 0},
         HostDayState{0, std::nullopt, FailureReason::transient, 0},
         {0, std::nullopt, FailureReason::transient, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CircuitBreaker::merged(c.stored, c.kept), c.merged) << c.name;
}

// --- The breaker --------------------------------------------------------------------------------------

TEST_F(CircuitBreakerTest, KeyNeverSeenIsClosedAndWritesNothing) {
    EXPECT_EQ(breaker->state(search), CircuitState::closed());
    breaker->recordReadable(search);
    // With no count to reset, a readable answer leaves the database alone, so a key without
    // trouble gets no row.
    EXPECT_TRUE(HostDayStore::hostDayStates(*otherDB, startDay).empty());
}

TEST_F(CircuitBreakerTest, ThirdBlockStopsTheKeyForTheDay) {
    EXPECT_EQ(breaker->recordBlock(search), CircuitState::open(start + 1800s));
    EXPECT_EQ(row(search), R"({"openings":1,"openUntil":763036200.0,"unreadable":0})");
    EXPECT_EQ(breaker->state(search), CircuitState::open(start + 1800s));

    // The end of an opening is exclusive: at exactly 1800 s the key is closed again, which here
    // means that calls may go through. The next opening runs from now, so it ends at 1800 + 1800 =
    // 3600 s after the start.
    sleeper->advance(1800);
    EXPECT_EQ(breaker->state(search), CircuitState::closed());
    EXPECT_EQ(breaker->recordBlock(search), CircuitState::open(start + 3600s));
    EXPECT_EQ(row(search), R"({"openings":2,"openUntil":763038000.0,"unreadable":0})");
    EXPECT_TRUE(stopsSoFar().empty());

    sleeper->advance(1800);
    // The third refusal reaches the limit and stops the key instead of opening it; the row then
    // carries the reason and no end time.
    EXPECT_EQ(breaker->recordBlock(search), CircuitState::stopped(FailureReason::blocked));
    EXPECT_EQ(row(search), R"({"openings":3,"stopped":"blocked","unreadable":0})");
    EXPECT_EQ(stopsSoFar(), (std::vector<Stop>{{search, FailureReason::blocked}}));

    // Later refusals count on, and the callback is not told again.
    EXPECT_EQ(breaker->recordBlock(search), CircuitState::stopped(FailureReason::blocked));
    EXPECT_EQ(row(search), R"({"openings":4,"stopped":"blocked","unreadable":0})");
    EXPECT_EQ(stopsSoFar().size(), 1u);

    // Another program sees the stop through its own handle; other keys go on.
    DatabaseCircuitStore otherStore(otherDB);
    EXPECT_EQ(otherStore.stopped(startDay), std::vector<std::string>{search});
    auto other = makeBreaker(otherDB);
    // This breaker has just been made and has no memory of the key, so its answer can come only
    // from the row.
    EXPECT_EQ(other->state(search), CircuitState::stopped(FailureReason::blocked));
    // Keys are compared whole: a stop on the host does not reach a key that merely begins with it.
    EXPECT_EQ(other->state(search + "/suggest"), CircuitState::closed());
}

TEST_F(CircuitBreakerTest, BlockWhileOpenReopensFromNow) {
    breaker->recordBlock(listing);
    sleeper->advance(600);
    // A refusal during an opening counts as a further one, and the new end is measured from now
    // and not from the old end: 600 + 1800 = 2400 s after the start.
    EXPECT_EQ(breaker->recordBlock(listing), CircuitState::open(start + 2400s));
    EXPECT_EQ(row(listing), R"({"openings":2,"openUntil":763036800.0,"unreadable":0})");
}

TEST_F(CircuitBreakerTest, StateShortensAnOpeningTooFarAhead) {
    HostDayStore::saveHostDayState(*otherDB, startDay, search,
                                   hostDayStateText({1, start + 2h, std::nullopt, 0}));
    // The stored end lies two hours ahead, more than one opening can last from now, so it is cut
    // to 1800 s and the shortened value is written back.
    EXPECT_EQ(breaker->state(search), CircuitState::open(start + 1800s));
    EXPECT_EQ(row(search), R"({"openings":1,"openUntil":763036200.0,"unreadable":0})");
    // Within the limit nothing more is written.
    sleeper->advance(60);
    // Written without ".0" and without the unreadable count on purpose: had the breaker saved the
    // row again, its own spelling would replace this one and the last check would show it. At 60 s
    // the limit is 1860 s, so an end at 1800 s stands.
    HostDayStore::saveHostDayState(*otherDB, startDay, search, R"({"openings":1,"openUntil":763036200})");
    EXPECT_EQ(breaker->state(search), CircuitState::open(start + 1800s));
    EXPECT_EQ(row(search), R"({"openings":1,"openUntil":763036200})");
}

TEST_F(CircuitBreakerTest, ThreeUnreadableInARowStopWithFormatChanged) {
    breaker->recordUnreadable(search);
    breaker->recordUnreadable(search);
    breaker->recordReadable(search);
    // The readable answer takes the count from 2 back to 0. The two unreadable answers that follow
    // make 2 and not 4, so the key stays closed.
    EXPECT_EQ(row(search), R"({"openings":0,"unreadable":0})");
    breaker->recordUnreadable(search);
    EXPECT_EQ(breaker->recordUnreadable(search), CircuitState::closed());
    EXPECT_EQ(row(search), R"({"openings":0,"unreadable":2})");
    EXPECT_TRUE(stopsSoFar().empty());

    // The third in a row reaches the same limit of 3 that refusals have, but the reason differs
    // and the openings stay at 0.
    EXPECT_EQ(breaker->recordUnreadable(search), CircuitState::stopped(FailureReason::formatChanged));
    EXPECT_EQ(row(search), R"({"openings":0,"stopped":"formatChanged","unreadable":3})");
    EXPECT_EQ(stopsSoFar(), (std::vector<Stop>{{search, FailureReason::formatChanged}}));

    // A stopped key is not reset by a readable answer, and keeps counting.
    breaker->recordReadable(search);
    EXPECT_EQ(breaker->recordUnreadable(search), CircuitState::stopped(FailureReason::formatChanged));
    // The count went from 3 to 4: had the readable answer reset it, it would stand at 1 here.
    EXPECT_EQ(row(search), R"({"openings":0,"stopped":"formatChanged","unreadable":4})");
    EXPECT_EQ(stopsSoFar().size(), 1u);
}

TEST_F(CircuitBreakerTest, StopReplacesTheReasonAndTellsOnce) {
    breaker->stop(listing, FailureReason::invalidResponse);
    EXPECT_EQ(breaker->state(listing), CircuitState::stopped(FailureReason::invalidResponse));
    // A second call of stop() replaces the reason, but the key was stopped already, so the
    // callback stays silent.
    breaker->stop(listing, FailureReason::formatChanged);
    EXPECT_EQ(breaker->state(listing), CircuitState::stopped(FailureReason::formatChanged));
    // A refusal on a stopped key keeps the caller's reason.
    EXPECT_EQ(breaker->recordBlock(listing), CircuitState::stopped(FailureReason::formatChanged));
    // The list holds the first reason only, so whoever relies on the callback does not learn of
    // the later change.
    EXPECT_EQ(stopsSoFar(), (std::vector<Stop>{{listing, FailureReason::invalidResponse}}));
}

TEST_F(CircuitBreakerTest, StopOfABlockedKeyTakesTheNewReasonWithoutTellingAgain) {
    for (int i = 0; i < 3; ++i)
        breaker->recordBlock(search);
    // The three refusals came without a pause, since a refusal counts during an opening too. The
    // new reason replaces "blocked" while the count of openings stays at 3.
    breaker->stop(search, FailureReason::appNotFound);
    EXPECT_EQ(breaker->state(search), CircuitState::stopped(FailureReason::appNotFound));
    EXPECT_EQ(row(search), R"({"openings":3,"stopped":"appNotFound","unreadable":0})");
    EXPECT_EQ(stopsSoFar(), (std::vector<Stop>{{search, FailureReason::blocked}}));
}

// Midnight in Paris is 23:00 UTC in March: the stop lasts exactly until then.
TEST_F(CircuitBreakerTest, NewDayStartsFresh) {
    breaker->stop(search, FailureReason::blocked);
    breaker->recordBlock(listing);
    // From 11:00 to midnight in Paris is 13 hours; this stops one millisecond short of it, still
    // on the old day.
    sleeper->advance(13 * 3600 - 0.001);
    EXPECT_EQ(breaker->state(search), CircuitState::stopped(FailureReason::blocked));

    sleeper->advance(0.001);
    EXPECT_EQ(breaker->state(search), CircuitState::closed());
    EXPECT_EQ(breaker->state(listing), CircuitState::closed());
    // Asking for the state on the new day creates no row; only something recorded does.
    EXPECT_TRUE(HostDayStore::hostDayStates(*otherDB, startDay.adding(1)).empty());
    // Yesterday's row is left as it was. The fresh start comes from looking under another day, not
    // from clearing anything.
    EXPECT_EQ(row(search), R"({"openings":0,"stopped":"blocked","unreadable":0})");

    // The new day counts from nothing and tells the callback again.
    for (int i = 0; i < 3; ++i)
        breaker->recordBlock(search);
    EXPECT_EQ(row(search, startDay.adding(1)), R"({"openings":3,"stopped":"blocked","unreadable":0})");
    // The same key and reason appear twice because the callback is told once for each day.
    EXPECT_EQ(stopsSoFar(),
              (std::vector<Stop>{{search, FailureReason::blocked}, {search, FailureReason::blocked}}));
}

TEST_F(CircuitBreakerTest, AnotherProgramsStopIsHonoured) {
    // This process holds a copy without a stop ...
    breaker->recordBlock(search);
    // ... when another program stops the key.
    auto other = makeBreaker(otherDB);
    other->stop(search, FailureReason::formatChanged);
    // Calling stop() leaves the end of the running opening in the row, unlike the third refusal,
    // which removes it.
    EXPECT_EQ(row(search),
              R"({"openings":1,"openUntil":763036200.0,"stopped":"formatChanged","unreadable":0})");

    // The breaker's own copy has no stop, so it must look at the row again. The stop also wins
    // over the opening that is still running.
    EXPECT_EQ(breaker->state(search), CircuitState::stopped(FailureReason::formatChanged));
    // Its next write keeps the stop, and it raises no stop of its own.
    breaker->recordUnreadable(search);
    EXPECT_EQ(row(search),
              R"({"openings":1,"openUntil":763036200.0,"stopped":"formatChanged","unreadable":1})");
    // Both breakers report into this one list; the single entry is the other program's, and this
    // one added none when it took the stop over.
    EXPECT_EQ(stopsSoFar(), (std::vector<Stop>{{search, FailureReason::formatChanged}}));
}

TEST_F(CircuitBreakerTest, AnotherProgramsResetOfTheUnreadableCountIsTaken) {
    breaker->recordUnreadable(listing);
    breaker->recordUnreadable(listing);
    makeBreaker(otherDB)->recordReadable(listing);
    // This breaker remembers 2, but the other program has set the row to 0, so the new answer
    // makes 1. Adding to its own count would give 3 and stop the key.
    EXPECT_EQ(breaker->recordUnreadable(listing), CircuitState::closed());
    EXPECT_EQ(row(listing), R"({"openings":0,"unreadable":1})");
}

TEST_F(CircuitBreakerTest, StoppedKeysOfADay) {
    HostDayStore::saveHostDayState(*otherDB, startDay, "b.example",
                                   R"({"openings":3,"stopped":"blocked","unreadable":0})");
    HostDayStore::saveHostDayState(*otherDB, startDay, "a.example/listing", R"({"stopped":"formatChanged"})");
    HostDayStore::saveHostDayState(*otherDB, startDay, "a.example", R"({"openings":1,"unreadable":0})");
    HostDayStore::saveHostDayState(*otherDB, startDay.adding(-1), "c.example", R"({"stopped":"blocked"})");
    DatabaseCircuitStore store(db);
    // Only rows of that day with a reason count: the open key a.example and yesterday's c.example
    // are left out. The keys come back sorted, although b.example was saved first.
    EXPECT_EQ(store.stopped(startDay), (std::vector<std::string>{"a.example/listing", "b.example"}));
    EXPECT_EQ(store.stopped(startDay.adding(1)), std::vector<std::string>{});

    HostDayStore::saveHostDayState(*otherDB, startDay, "d.example", R"({"stopped":"nothing"})");
    // One row that cannot be read fails the whole list; it is not skipped, which would hide a key
    // from the caller.
    EXPECT_THROW(store.stopped(startDay), DecodingError);
}

// The alert the callback raises is written once per key and day, however many tasks race to stop
// the key, and the callback may ask the breaker again.
TEST_F(CircuitBreakerTest, ConcurrentRefusalsRaiseOneAlert) {
    // The callback needs the breaker it belongs to, which does not exist yet when the callback is
    // made. The pointer is filled in afterwards and before the threads start, so they only read
    // it.
    CircuitBreaker* self = nullptr;
    std::atomic<int> told{0};
    std::atomic<bool> sawStopped{false};
    auto alerting = [&](std::shared_ptr<QuorvelDatabase> on) {
        // The database handle is captured by value, which keeps it alive as long as the callback;
        // the counters and the pointer are references to this test's locals.
        return std::make_unique<CircuitBreaker>(
            1800, 3, sleeper, std::make_shared<DatabaseCircuitStore>(on), paris,
            [&, on](const std::string& key, FailureReason reason) {
                told++;
                // Asking for the state from inside the callback would hang if the breaker still
                // held a plain lock at that moment. The answer must already be the stop, so the
                // state has to be updated before the callback runs.
                if (self && self->state(key) == CircuitState::stopped(reason))
                    sawStopped = true;
                AlertStore::raise(
                    *on, Alert{std::nullopt, startDay, AlertKind::hostBlocked, key, "stopped", start, false});
            });
    };
    auto first = alerting(db);
    self = first.get();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Eight threads with three refusals each make 24, far past the limit of 3, so many calls
        // arrive when the key is already stopped.
        threads.emplace_back([&] {
            for (int j = 0; j < 3; ++j)
                first->recordBlock(search);
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Read only after the joins, when no thread can add to the count; just one of the 24 refusals
    // may cross the limit.
    EXPECT_EQ(told.load(), 1);
    EXPECT_TRUE(sawStopped);
    // Every refusal counted: no update was lost between the threads.
    EXPECT_EQ(row(search), R"({"openings":24,"stopped":"blocked","unreadable":0})");

    // A second program stopping the same key the same day raises no second alert.
    self = nullptr;
    // The pointer was cleared just above so that this breaker's callback does not ask the first
    // one for the state.
    auto second = alerting(otherDB);
    second->stop(listing, FailureReason::blocked);
    first->stop(listing, FailureReason::blocked);
    // The search key was stopped through the first breaker; a refusal here finds that stop in the
    // row and must not lead to a further alert.
    second->recordBlock(search);
    const std::vector<Alert> alerts = AlertStore::alerts(*db, startDay);
    // An assertion that ends the test, because the lines below index into the list and a shorter
    // one would be read past its end.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].subject, search);
    EXPECT_EQ(alerts[1].subject, listing);
}

TEST(CircuitBreakerStoreFailure, GoesOnFromMemoryAndSaysSoOnce) {
    auto sleeper = std::make_shared<VirtualSleeper>(start);
    std::vector<Stop> stops;
    CircuitBreaker breaker(1800, 3, sleeper, std::make_shared<FailingStore>(), paris,
                           [&](const std::string& key, FailureReason reason) {
                               stops.push_back({key, reason});
                           });
    ::testing::internal::CaptureStderr();
    // The first failed load happens here and causes the message. The key counts as closed, so a
    // broken store does not hold calls back.
    EXPECT_EQ(breaker.state(search), CircuitState::closed());
    EXPECT_EQ(breaker.recordBlock(search), CircuitState::open(start + 1800s));
    EXPECT_EQ(breaker.state(search), CircuitState::open(start + 1800s));
    sleeper->advance(1800);
    breaker.recordBlock(search);
    // The limit is still reached, through counts in memory alone: one refusal before the clock
    // moved and two after it make three.
    EXPECT_EQ(breaker.recordBlock(search), CircuitState::stopped(FailureReason::blocked));
    breaker.recordUnreadable(listing);
    breaker.recordUnreadable(listing);
    EXPECT_EQ(breaker.recordUnreadable(listing), CircuitState::stopped(FailureReason::formatChanged));
    // Fetching the text also ends the capture, so later output goes to the real error stream
    // again.
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // The whole text is compared, not a part of it, so a second message from one of the later
    // failures would show up here.
    EXPECT_EQ(
        logged,
        "Circuit: the hosts' states couldn't be kept in the database (the disk is full): kept in memory for "
        "this run\n");
    EXPECT_EQ(stops,
              (std::vector<Stop>{{search, FailureReason::blocked}, {listing, FailureReason::formatChanged}}));
}

TEST(CircuitBreakerStoreFailure, DamagedRowIsReadAsAStoreFailure) {
    auto db = QuorvelDatabase::inMemory();
    // The text is saved directly through the store below the breaker, which takes it without
    // parsing; the damage shows only when the row is read.
    HostDayStore::saveHostDayState(*db, startDay, search, "not json");
    CircuitBreaker breaker(1800, 3, std::make_shared<VirtualSleeper>(start),
                           std::make_shared<DatabaseCircuitStore>(db), paris);
    ::testing::internal::CaptureStderr();
    // A row that cannot be parsed counts as no state at all, and the error does not reach the
    // caller.
    EXPECT_EQ(breaker.state(search), CircuitState::closed());
    // The next write replaces the damaged row whole.
    EXPECT_EQ(breaker.recordBlock(search), CircuitState::open(start + 1800s));
    // Only the beginning of the message is looked for, since the words in brackets depend on what
    // went wrong.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Circuit: the hosts' states couldn't be kept"),
              std::string::npos);
    // The count starts from 1 and nothing of the damaged text is left, so a bad row lasts only
    // until the next save for that key.
    EXPECT_EQ(HostDayStore::hostDayState(*db, startDay, search),
              R"({"openings":1,"openUntil":763036200.0,"unreadable":0})");
}

// Without a store the breaker keeps its records in memory of its own.
TEST(CircuitBreakerMemory, WorksWithoutAStore) {
    auto sleeper = std::make_shared<VirtualSleeper>(start);
    // Other limits than in the fixture: 60 seconds for an opening and a stop at the second
    // refusal. The null store is allowed, and so is leaving out the callback.
    CircuitBreaker breaker(60, 2, sleeper, nullptr, paris);
    EXPECT_EQ(breaker.recordBlock(search), CircuitState::open(start + 60s));
    sleeper->advance(61);
    EXPECT_EQ(breaker.state(search), CircuitState::closed());
    // The opening has run out but its count remains, so this second refusal reaches the limit of
    // 2.
    EXPECT_EQ(breaker.recordBlock(search), CircuitState::stopped(FailureReason::blocked));

    MemoryCircuitStore store;
    EXPECT_EQ(store.load(search, startDay), std::nullopt);
    store.save(search, startDay, {1, start, std::nullopt, 0});
    EXPECT_EQ(store.load(search, startDay), (HostDayState{1, start, std::nullopt, 0}));
    // A state is found only under both its key and its day, so the next day has none, just as in
    // the database store.
    EXPECT_EQ(store.load(search, startDay.adding(1)), std::nullopt);
}

}  // namespace CircuitBreakerTests
