/*
 * Works out how far an app's day has been measured and puts it into one line of text. The state
 * and read functions all go through stateOver, which reads the stores and returns at the first
 * answer that applies: no run, a last run that failed or went offline, suspect markets, a stopped
 * host, phrases still waiting, complete. The order of these tests is therefore their precedence.
 * Beside the state it gives the instant, if one is known, from which the state may differ through
 * time alone; read passes that on and state drops it. text needs only the state and a calendar.
 */
#include "QuorvelCore/Measurement/Seal.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Seal.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelCore/Web/CircuitStore.h"

namespace quorvel::Seal {

namespace {

constexpr std::string_view separator = " · ";

// Whether the host of the store's searches was stopped for the day, and why. A state that cannot be
// read counts as none: the seal then only says that phrases are waiting.
std::optional<FailureReason> hostStopped(const std::shared_ptr<QuorvelDatabase>& db, Store store,
                                         const Day& day) {
    // Only this read is guarded. Errors from the other reads in stateOver reach the caller.
    try {
        DatabaseCircuitStore circuits(db);
        if (std::optional<HostDayState> found = circuits.load(searchHost(store), day))
            return found->stopped;
    } catch (...) {
        logUnexpected("Seal: a host's state");
    }
    return std::nullopt;
}

// The days of the week up to `day` on which the app's values say that no run took place.
int64_t missingDays(const QuorvelDatabase& db, int64_t appID, const Day& day) {
    // A set, because several phrases can carry the same skipped day and it must count once.
    // Starting at -6 makes the window seven days with `day` itself.
    std::set<Day> missing;
    for (const RankObservation& observation :
         ObservationStore::finalStatuses(db, appID, day.adding(-6, Calendar::current()), day)) {
        const auto* skipped = observation.status.get<ObservationStatus::Skipped>();
        if (skipped && skipped->reason == SkipReason::noRunThatDay)
            missing.insert(observation.day);
    }
    return static_cast<int64_t>(missing.size());
}

// "ios:us" as "the App Store (United States)"; a text that is not a store and a country unchanged.
std::string marketName(const std::string& market) {
    const size_t colon = market.find(':');
    // Exactly one colon is accepted, with text on both sides: "ios", "ios:" and "a:b:c" come back
    // as they are.
    if (colon == std::string::npos || market.find(':', colon + 1) != std::string::npos)
        return market;
    const std::string_view store = std::string_view(market).substr(0, colon);
    const std::string_view country = std::string_view(market).substr(colon + 1);
    if (store.empty() || country.empty())
        return market;
    const std::optional<Store> parsed = parseStore(store);
    if (!parsed)
        return market;
    return Strings::place(*parsed, country);
}

// Whether an emptied answer concerns this app. It does when the app tracks the emptied phrase in
// that market and the phrase has no final value or a suspect one, or when another tracked phrase
// of that market has a suspect value.
bool heldByEmptied(const CanaryRecord& record, const std::vector<const TrackingRow*>& rows,
                   const std::vector<RankObservation>& finals) {
    for (const TrackingRow* row : rows) {
        if (row->phrase.market.key() != record.market)
            continue;
        // The emptied phrase's own value holds, unless its day result kept a rank through it.
        if (row->phrase.text == record.detail &&
            std::none_of(finals.begin(), finals.end(), [&](const RankObservation& value) {
                return row->phrase.id == value.phraseID && !value.status.get<ObservationStatus::Suspect>();
            }))
            return true;
        // Reached also for the emptied phrase itself when it kept a value that is not suspect;
        // then a suspect value of another row in the market can still decide.
        for (const RankObservation& value : finals) {
            if (row->phrase.id == value.phraseID && value.status.get<ObservationStatus::Suspect>())
                return true;
        }
    }
    return false;
}

// The run failure and offline texts do not name the store, because they concern the run rather
// than one store's answers. Reasons without a case of their own read as a store that stopped
// answering.
std::string interruptedText(const SealState::Interrupted& state) {
    const std::string store = Strings::storeName(state.store);
    switch (state.reason) {
        case FailureReason::blocked:
            return Strings::Seal::interrupted(store, Strings::Seal::blocksSearches());
        case FailureReason::formatChanged:
        case FailureReason::invalidResponse:
            return Strings::Seal::interrupted(store, Strings::Seal::unreadablePages());
        case FailureReason::runFailed:
            return Strings::Health::sealRunFailed(state.why ? *state.why
                                                            : Strings::Health::stoppedBeforeTheEnd());
        case FailureReason::offline:
            return Strings::Toolbar::measuredOffline();
        default:
            return Strings::Seal::interrupted(store, Strings::Seal::stoppedAnswering());
    }
}

}  // namespace

namespace {

// The trackings are read after the runs, and only on a day with runs, when not given.
Reading stateOver(const std::shared_ptr<QuorvelDatabase>& db, const std::vector<TrackingRow>* trackings,
                  const TrackedApp& app, const Day& day, Instant now) {
    if (!app.id)
        return {SealState::NoRunToday{}};
    const int64_t appID = *app.id;

    // The last element is taken as the latest run below, so the result depends on the order of
    // this list.
    const std::vector<RunRecord> runs = RunStore::runs(*db, day);
    if (runs.empty())
        return {SealState::NoRunToday{}};

    // Owns the rows when the caller gave none. The pointers in rows lead into this vector or the
    // caller's, so neither may change while they are in use.
    std::vector<TrackingRow> read;
    if (!trackings)
        read = db->trackings(appID);
    std::vector<const TrackingRow*> rows;
    // A list from the caller may cover other apps, so it is filtered here. A tracking that began
    // after `day` is left out, as it would otherwise count as a phrase still open.
    for (const TrackingRow& row : trackings ? *trackings : read)
        if (row.app.id == appID && row.since <= day)
            rows.push_back(&row);

    const std::vector<RankObservation> observations =
        ObservationStore::finalObservations(*db, appID, day, day);
    std::set<int64_t> measuredPhrases;
    int64_t failed = 0;
    for (const RankObservation& observation : observations) {
        // A failed value also marks its phrase as measured, so a phrase counts as failed or as
        // open, not both: 5 rows with 4 values, one of them failed, give open 1 and failed 1.
        measuredPhrases.insert(observation.phraseID);
        if (observation.status.get<ObservationStatus::Failed>())
            ++failed;
    }
    // A phrase without an id cannot be matched to a value and counts as open.
    const int64_t open = std::count_if(rows.begin(), rows.end(), [&](const TrackingRow* row) {
        return !row->phrase.id || !measuredPhrases.contains(*row->phrase.id);
    });
    const bool unfinished = open != 0 || failed != 0;

    // A last run that failed, or that began too long ago to be still going, is why phrases wait; so
    // is one that stopped offline, which no later search of that run will fill in. A run still
    // going turns to stopped with time alone: what is read below holds until then.
    std::optional<Instant> turns;
    // A run's failure matters only while something is unfinished; once each tracked phrase has a
    // value that did not fail, a bad last run does not show.
    if (unfinished) {
        if (std::optional<std::string> why = runs.back().failure(now))
            return {SealState::Interrupted{app.store, FailureReason::runFailed, std::move(why)}};
        if (runs.back().report && runs.back().report->stoppedOffline)
            return {SealState::Interrupted{app.store, FailureReason::offline, std::nullopt}};
        // Without a report, failure() begins to answer once now reaches stoppedFrom(), so that is
        // when a reading taken now goes out of date.
        turns = runs.back().stoppedFrom();
    }

    std::set<std::string> markets;
    for (const TrackingRow* row : rows)
        markets.insert(row->phrase.market.key());
    std::set<std::string> suspectMarkets;
    int64_t passed = 0;
    for (const CanaryRecord& record : CanaryStore::canaries(*db, day)) {
        // Skips canaries of markets the app does not track, and those without a verdict yet, so
        // neither kind counts as passed or as suspect.
        if (!markets.contains(record.market) || !record.passed)
            continue;
        // An emptied answer holds only the apps that track its phrase or whose values it held.
        if (Canaries::isEmptyList(record.kind) && !heldByEmptied(record, rows, observations))
            continue;
        if (*record.passed)
            ++passed;
        else
            suspectMarkets.insert(record.market);
    }
    // Comes before the unfinished and complete states, so one failed canary outweighs a full set
    // of values. The set leaves the markets sorted and without repeats.
    if (!suspectMarkets.empty())
        return {SealState::Suspect{{suspectMarkets.begin(), suspectMarkets.end()}}, turns};

    if (unfinished) {
        // Failed values alone can make the day unfinished with no tracking left, and then there is
        // no front row to ask.
        if (!rows.empty()) {
            if (std::optional<FailureReason> reason = hostStopped(db, rows.front()->phrase.market.store, day))
                return {SealState::Interrupted{app.store, *reason, std::nullopt}, turns};
        }
        return {SealState::Partial{open, failed}, turns};
    }

    SealState::Complete complete;
    // Sums the searches of all the day's runs, not just this app's; a run without a report adds
    // nothing.
    for (const RunRecord& run : runs) {
        if (run.report)
            complete.searches += run.report->searches;
    }
    // Remains only when there are no final values, which at this point means no tracked phrases
    // either. A reading at 10:14:30 then turns at 10:15.
    complete.at = now;
    if (!observations.empty()) {
        // The latest measurement gives the time shown, so reading the seal again later does not
        // move it.
        complete.at = std::max_element(observations.begin(), observations.end(),
                                       [](const RankObservation& a, const RankObservation& b) {
                                           return a.measuredAt < b.measuredAt;
                                       })
                          ->measuredAt;
    } else {
        // Without a final value the time named is the reading's own: another in the next minute.
        turns = std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1);
    }
    complete.canaries = passed;
    complete.missingDays = missingDays(*db, appID, day);
    return {complete, turns};
}

}  // namespace

// Passing no trackings makes stateOver read the app's own from the database, and only if the day
// had a run.
SealState state(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, const Day& day,
                Instant now) {
    if (!app.id)
        return SealState::NoRunToday{};
    return stateOver(db, nullptr, app, day, now).state;
}

SealState state(const std::shared_ptr<QuorvelDatabase>& db, const std::vector<TrackingRow>& trackings,
                const TrackedApp& app, const Day& day, Instant now) {
    return stateOver(db, &trackings, app, day, now).state;
}

// Use this rather than state when the result is kept for a while: turns tells when to read again,
// and is empty when no such instant is known.
Reading read(const std::shared_ptr<QuorvelDatabase>& db, const std::vector<TrackingRow>& trackings,
             const TrackedApp& app, const Day& day, Instant now) {
    return stateOver(db, &trackings, app, day, now);
}

std::string text(const SealState& state, const Calendar& calendar) {
    const std::string dot(separator);
    switch (state.kind()) {
        case SealState::complete: {
            const auto& complete = *state.get<SealState::Complete>();
            return Strings::Seal::complete(clock(complete.at, calendar)) + dot +
                   Strings::Seal::searches(complete.searches) + dot +
                   Strings::Seal::checks(complete.canaries) + dot +
                   (complete.missingDays > 0 ? Strings::Seal::missingDays(complete.missingDays)
                                             : Strings::Seal::noMissingDay());
        }
        case SealState::partial: {
            const auto& partial = *state.get<SealState::Partial>();
            std::string line = Strings::Seal::measuring(partial.open);
            // Failures are mentioned only when there are some, while the count of open phrases is
            // always given.
            if (partial.failed > 0)
                line += dot + Strings::Seal::failures(partial.failed);
            return line;
        }
        case SealState::suspect: {
            std::string line = Strings::Seal::suspect() + dot;
            const std::vector<std::string>& markets = state.get<SealState::Suspect>()->markets;
            for (size_t i = 0; i < markets.size(); ++i) {
                if (i > 0)
                    line += ", ";
                line += marketName(markets[i]);
            }
            return line;
        }
        case SealState::interrupted:
            return interruptedText(*state.get<SealState::Interrupted>());
        // Leaves the switch for the shared last line, which says that there is no measurement yet.
        case SealState::noRunToday:
            break;
    }
    return Strings::Seal::noMeasureYet();
}

// Hour and minute as the given calendar sees the instant, padded to two digits: five past nine is
// "09:05".
std::string clock(Instant instant, const Calendar& calendar) {
    const CivilTime civil = calendar.civil(instant);
    return fmt::format("{:02d}:{:02d}", civil.hour, civil.minute);
}

}  // namespace quorvel::Seal
