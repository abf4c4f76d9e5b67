#pragma once
// MeasurementRunner performs the measuring runs of a process: the run lock, the run row, and the
// day's phases (free space, missed days, closing of past days, listings, self-checks, sampling, name
// searches, side sources, day results, counts). A process builds one (Runtime::runner) and keeps it;
// it holds no state between runs, everything a run learns is in the database.
//
// It is a value: copies share the database, the search service, the lock, the collector and the
// hooks. This header is the whole record; the behaviours live in their own source files, one per
// group of members below.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Listings/CollectReport.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Measurement/Storefronts.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Measurement/Slot.h"

namespace quorvel {

class HealthMarks;
class QuorvelDatabase;
class RunLock;
class SearchService;
class SnapshotCollector;
struct SampleBook;
struct SearchPage;

// The key under which the day result of one tracking row is looked up.
struct PairKey {
    int64_t app = 0;
    int64_t phrase = 0;

    bool operator==(const PairKey&) const = default;
    auto operator<=>(const PairKey&) const = default;
};

struct MeasurementRunner {
    // Below this many free bytes (decimal, not MiB) on the data folder's disk a run fails before it
    // reads anything.
    static constexpr int64_t minimumFreeSpace = 200'000'000;

    // Puts the due samples in the order they are searched.
    using Shuffle = std::function<std::vector<Slot>(std::vector<Slot>)>;
    // Free bytes of the data folder's file system; nothing when they cannot be told.
    using FreeSpace = std::function<std::optional<int64_t>()>;
    // Called with the run's missed days and all tracking rows, before the closing of past days.
    using MissedDaysHook =
        std::function<void(const std::vector<Day>& days, const std::vector<TrackingRow>& rows)>;
    // Called with every result page of a sample search, after it was recorded; may be called from
    // several stores' lines at once.
    using PageHook = std::function<void(const Market& market, const std::string& term, int64_t sample,
                                        const SearchPage& page, Instant at)>;

    // What the side sources gave during one run, handed to the follow-up.
    struct SideOutcomes {
        CollectReport listings{};   // the run's listing collections added together
        int64_t webAnswered = 0;    // cross-check web searches that answered
        int64_t webUnanswered = 0;  // cross-check web searches that did not
        // Checks that failed only on answers that listed nothing: recorded undecided, they are told
        // once the samples say whether the store changed its answers (settleChecks).
        std::vector<CanaryResult> heldChecks{};
        // Checks decided on answers that listed no result (featured cards alone): their name pages
        // wait for the samples to tell whether those answers were the store's real ones.
        std::vector<CanaryResult> heldNames{};
        // What the run's answers told of each storefront: the checks' name pages, then the samples'.
        Storefronts storefronts{};

        bool operator==(const SideOutcomes&) const = default;
    };

    // Store ids seen without a name in the top ten of an App Store or iPad search, by lower-case
    // country code.
    using Unnamed = std::map<std::string, std::set<std::string>>;

    // When no search of a storefront (a store and a country) listed results in a run and one of its
    // answers found nothing at all (a page of featured cards alone counts beside it, never alone; the
    // store's no-results notice counts only where no page of the storefront shows an app), at least
    // this many of its phrases searched at least this many times over the day's runs (or fewer
    // times, where a phrase listed a longer answer before), the store's answers changed: they are
    // recorded as failed with formatChanged and the host is stopped for the day with its alert,
    // instead of "not ranked". Another storefront's pages count neither way while one of the store's
    // storefronts lists; where none of them lists, the store's phrases of every storefront count
    // together, as if they were one storefront's. Once the host stopped for a changed format in the
    // line, a storefront that listed nothing of its own fails with it.
    static constexpr int64_t emptySearchesForChange = 3;
    static constexpr int64_t emptyPhrasesForChange = 2;
    // When the answers of this many different terms of one storefront did not read with no readable
    // answer of that storefront between them (another storefront's answers say nothing either way),
    // the host's answers changed: the last of them is recorded as failed with formatChanged and the
    // host is stopped for the day with its alert.
    static constexpr int64_t unreadableTermsForChange = 2;

    // A sample of an earlier run of the day for an app that an answer listing no result left out
    // (leftOutByNoResults), with its phrase's text.
    struct EmptySample {
        RankObservation observation{};
        std::string term{};
        std::string storefront{};  // the phrase's market key

        bool operator==(const EmptySample&) const = default;
    };

    // What the searches of one store's line gave.
    struct LineOutcome {
        int64_t searches = 0;         // searches that returned an answer
        bool stoppedOffline = false;  // a search found the computer offline and the line stopped
        Unnamed unnamed{};
        Storefronts storefronts{};  // the storefronts whose pages listed results, or changed

        bool operator==(const LineOutcome&) const = default;
    };

    // An empty `now` is the system clock, an empty `shuffle` is randomOrder and an empty `freeSpace`
    // never tells; a null collector reads no listings and null marks are no health marks.
    // maxBackfillDays is 60 and both hooks are unset.
    MeasurementRunner(std::shared_ptr<QuorvelDatabase> db, std::shared_ptr<const SearchService> search,
                      std::shared_ptr<RunLock> lock, std::function<Instant()> now, Calendar calendar,
                      double sampleSpacing, double retryDelay, Shuffle shuffle,
                      std::shared_ptr<SnapshotCollector> collector, FreeSpace freeSpace,
                      std::shared_ptr<HealthMarks> marks);

    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<const SearchService> search;
    std::shared_ptr<RunLock> lock;
    std::function<Instant()> now;  // the clock of every run
    Calendar calendar;             // tells which Day an instant belongs to
    double sampleSpacing = 0;      // seconds: the least time between two samples of one search for one app
    double retryDelay = 0;         // seconds after a failed sample before it is tried again
    Shuffle shuffle;
    std::shared_ptr<SnapshotCollector> collector;  // null: the run reads no listings
    FreeSpace freeSpace;
    std::shared_ptr<HealthMarks> marks;  // read by the closing of past days; may be null
    int64_t maxBackfillDays = 60;        // how many days back a run looks for missed and unclosed days
    MissedDaysHook takeMissedDays;       // unset by default
    PageHook onPage;                     // unset by default

    // A uniformly random permutation from the system's random source: the default shuffle.
    static std::vector<Slot> randomOrder(std::vector<Slot> slots);

    // --- The run ------------------------------------------------------------------------------------

    // One measuring run of the current day. Nothing at once when another run holds the run lock; the
    // report when the run ended, whether or not phases failed. Throws RunLockError when the lock file
    // cannot be used, the error of beginning the run row, or the error that ended the work (after
    // storing its text in the run row). When another file was renamed over the database during the
    // run (the pool opened another file), throws SQLitePool::replacedDuringWork, or the error that
    // ended the work, and writes nothing more of the run: its row is not in that file.
    std::optional<RunReport> run(RunTrigger trigger) const;
    // The days before `before`, at most maxBackfillDays back and not before the first tracked day or
    // after the last closed one, on which some row was tracked and no run row exists. Throws database
    // errors.
    std::vector<Day> missedDays(Day before, const std::vector<TrackingRow>& rows) const;
    // The phases of a run in their order; throws the error that ends the run.
    void work(Day day, int64_t runID, Instant started, RunReport& report) const;
    // Runs one phase of the run; a failure is recorded as the phase's problem, a cancellation ends the run.
    void guarded(RunPhase phase, Day day, RunReport& report, const std::function<void()>& work) const;
    // Records a failed phase: a problem line, a log line and the day's measuringFailed alert for it.
    void problem(RunPhase phase, const std::exception_ptr& error, Day day, RunReport& report) const;
    // Records the side sources' outcomes and the hosts stopped on the day; never throws.
    void follow(const SideOutcomes& side, Day day, RunReport& report) const;
    // Fills the report's status counters, open rows and self-check counts for the whole day.
    void count(Day day, const std::vector<TrackingRow>& rows, RunReport& into) const;

    // --- Sampling and due times ---------------------------------------------------------------------

    // Searches every sample due at `started`, one line per store at once; adds to report.searches and
    // sets report.stoppedOffline. Answers the lines' unnamed ids merged. `storefronts`, when given,
    // holds what the run's name checks told of each storefront (Storefronts::cardsAnswer); the day's
    // earlier runs and what the samples tell are added to it.
    Unnamed takeSamples(Day day, const std::vector<TrackingRow>& rows, int64_t runID, Instant started,
                        RunReport& report, Storefronts* storefronts = nullptr) const;
    // The searches of one store's slots, one after another, over the line's own copy of the book.
    // Empty answers are recorded once their storefront knows whether any of its searches (or, in
    // `storefronts`, the run's name checks) found something (emptySearchesForChange); `earlier` are
    // the line's empty samples of the day's earlier runs, counted with their storefront's answers of
    // this run and recorded as failed with them when they make a change.
    LineOutcome measure(const std::vector<Slot>& slots, SampleBook book, Day day, int64_t runID,
                        const std::vector<EmptySample>& earlier, const Storefronts& storefronts = {}) const;
    // Raises the search host's alert for formatChanged and blocked; nothing for other reasons.
    void raiseHostAlert(FailureReason reason, const Market& market, Day day) const;
    // Stops the store's search host for the rest of the day with the reason, as the circuit breaker
    // does when a host's answers no longer read, and raises its alert.
    void stopHost(FailureReason reason, const Market& market, Day day) const;
    // The next instant at which a sample of today is due (now when one is overdue), or nothing; with
    // `retries` false failed samples are not waited for.
    std::optional<Instant> nextDue(bool retries) const;

    // --- Self-checks and name searches --------------------------------------------------------------

    // The day's self-checks over the rows; adds to report (searches, stoppedOffline) and side (web
    // counts). Database errors are thrown after the name watch step has run.
    void runCanaries(Day day, const std::vector<TrackingRow>& rows, RunReport& report,
                     SideOutcomes& side) const;
    // Tells the held checks once the samples are recorded. Over an answer of a storefront whose
    // answers changed (recorded as a changed format, or listing nothing of its own while its host is
    // stopped for formatChanged) or a phrase's emptied answer, a check is undecided and raises no alert. Over
    // featured cards alone that are the store's answer (side.storefronts, Storefronts::cardsAnswer), the
    // check failed, with its alert. Over anything else that listed nothing it stays undecided. The name pages
    // of the held checks and of side.heldNames are kept for the name watch, and its alerts raised, only where
    // their storefront listed results in the run and its answers were not found changed: those are no days of
    // the watch. Pages kept before are left as they are: each was read beside a list of its storefront.
    void settleChecks(const SideOutcomes& side, Day day) const;
    // Raises the canaryFailed alert of a failed check.
    void raiseCheckAlert(const CanaryResult& result, Day day, Instant at) const;
    // The user's own apps of the rows, in row order, each once, without the unreleased ones.
    static std::vector<TrackedApp> ownApps(const std::vector<TrackingRow>& rows,
                                           const std::set<int64_t>& unreleased);
    // The app's listing name in the country: that of the day's snapshot, else of the latest before.
    std::optional<std::string> canaryName(const TrackedApp& app, std::string_view country, Day day) const;
    // Keeps one check result's name pages for the name watch; failures are logged, never thrown.
    void keepNames(const std::vector<NamePage>& pages, const std::optional<TrackedApp>& app, Day day,
                   const Market& market) const;
    // Raises the day's name watch alerts for the apps; failures are logged, never thrown.
    void watchNames(const std::vector<TrackedApp>& apps, Day day) const;
    // Looks up and writes the names of the day's App Store results that came back without one.
    void name(const Unnamed& unnamed, Day day) const;

    // --- Closing of past days -----------------------------------------------------------------------

    // Gives every tracking row of each unclosed day before `before` its day result, raises the alerts
    // of failed and missing days, and moves the setting "closedThrough" on day by day. Throws database
    // errors; what was written stays.
    void closePastDays(Day before, const std::vector<TrackingRow>& rows, int64_t runID) const;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::PairKey> {
    size_t operator()(const quorvel::PairKey& key) const noexcept {
        return quorvel::hashFields(key.app, key.phrase);
    }
};
