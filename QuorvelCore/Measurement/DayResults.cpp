/*
 * Reduces a day's samples to one final observation per tracking row or, when the day closes
 * without a usable sample, to a final that says why. results drives it: it collects a row's
 * samples, combines their readings and marks the value suspect when a self-check of the market
 * failed or the phrase's answer was emptied. suspectMarkets, emptiedPhrases and untriedCause
 * supply that context from the database, which is only read here.
 */
#include "QuorvelCore/Measurement/DayResults.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Measurement/DailyPlan.h"
#include "QuorvelCore/Measurement/SampleAggregator.h"
#include "QuorvelCore/Measurement/SampleBook.h"
#include "QuorvelCore/Measurement/SampleReading.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel::DayResults {

namespace {

using DailyPlan::samplesPerDay;

// Splits at each '@' and drops empty pieces: "x@a" gives "x" and "a", "x@" gives "x" alone, and an
// empty source gives none.
std::vector<std::string> pieces(const std::string& source) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= source.size()) {
        const size_t at = source.find('@', start);
        const size_t end = at == std::string::npos ? source.size() : at;
        if (end > start)
            out.push_back(source.substr(start, end - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return out;
}

// The one measured last; on equal instants the lower sample number (the list is in sample order).
const RankObservation& lastMeasured(const std::vector<RankObservation>& samples) {
    // Needs a non-empty list; results checks that before both of its calls.
    const RankObservation* last = &samples.front();
    for (const RankObservation& sample : samples)
        if (sample.measuredAt > last->measuredAt)
            last = &sample;
    return *last;
}

// Any other status gives no reading, so a suspect sample counts as usable yet adds nothing to the
// combined value.
std::optional<SampleReading> reading(const ObservationStatus& status) {
    if (const auto* measured = status.get<ObservationStatus::Measured>())
        return SampleReading::ranked(measured->rank);
    if (status.get<ObservationStatus::NotRanked>())
        return SampleReading::absent();
    if (const auto* corrected = status.get<ObservationStatus::Corrected>())
        return SampleReading::corrected(corrected->to, corrected->rank);
    return std::nullopt;
}

// Looks into a suspect as well, unlike reading, so a rank already held there is not lost when the
// status is wrapped again.
std::optional<int64_t> rankOf(const ObservationStatus& status) {
    if (const auto* measured = status.get<ObservationStatus::Measured>())
        return measured->rank;
    if (const auto* corrected = status.get<ObservationStatus::Corrected>())
        return corrected->rank;
    if (const auto* suspect = status.get<ObservationStatus::Suspect>())
        return suspect->rank;
    return std::nullopt;
}

bool isFailed(const ObservationStatus& status) {
    return status.get<ObservationStatus::Failed>() != nullptr;
}

// The day's final observation of the app for the phrase, before its counts and origin.
RankObservation finalOf(const Day& day, int64_t app, int64_t phrase, const ObservationStatus& status) {
    RankObservation result;
    result.day = day;
    result.appID = app;
    result.phraseID = phrase;
    result.sample = RankObservation::final;
    result.status = status;
    return result;
}

// On a day a phrase's answer was emptied, that phrase is held; another phrase of its market that
// listed its results keeps its rank, or its "not ranked". Of the emptied phrase, an app ranked in
// every sample (the featured card the answer kept) keeps its rank: the answer left out only the rest.
bool heldByEmptied(const std::set<std::pair<std::string, std::string>>& emptied, const std::string& market,
                   const std::string& term, const std::vector<RankObservation>& usable) {
    if (!emptied.contains({market, term}))
        return false;
    // One usable sample that is not ranked or was corrected is enough to hold the phrase. Failed
    // samples are not in `usable`, so two measured and one failed still keep the rank when the day
    // closes.
    return !std::all_of(usable.begin(), usable.end(), [](const RankObservation& sample) {
        return sample.status.get<ObservationStatus::Measured>() != nullptr;
    });
}

}  // namespace

Results results(Day day, const std::vector<TrackingRow>& rows, bool closing,
                const std::vector<RankObservation>& observations, const QuorvelDatabase& db, Instant now) {
    const SampleBook samples(observations);
    // Consulted only for rows without a usable sample. A row with usable samples gets a new final
    // on each call, made from the samples present by then.
    std::set<std::pair<int64_t, int64_t>> withFinal;
    for (const RankObservation& observation : observations) {
        if (observation.sample == RankObservation::final)
            withFinal.insert({observation.appID, observation.phraseID});
    }
    const std::map<std::string, std::string> suspect = suspectMarkets(day, db);
    const std::set<std::pair<std::string, std::string>> emptied = emptiedPhrases(day, db);
    std::optional<Cause> cause;  // read once, by the first row that needs it

    Results out;
    for (const TrackingRow& row : rows) {
        if (row.since > day || !row.app.id || !row.phrase.id)
            continue;
        const int64_t app = *row.app.id;
        const int64_t phrase = *row.phrase.id;
        std::vector<RankObservation> found;
        // Goes by sample number rather than by the order of `observations`: lastMeasured settles
        // equal instants by this order, and mergedSource takes its reader from the first entry.
        for (int64_t sample = 0; sample < samplesPerDay; ++sample) {
            if (const RankObservation* observation = samples.find(app, phrase, sample))
                found.push_back(*observation);
        }
        std::vector<RankObservation> usable;
        std::copy_if(found.begin(), found.end(), std::back_inserter(usable),
                     [](const RankObservation& o) { return !isFailed(o.status); });

        // Counts usable samples, not attempts: with two measured and one failed the row waits, and
        // only closing makes a final, from the two.
        if (static_cast<int64_t>(usable.size()) < samplesPerDay && !closing)
            continue;

        if (!usable.empty()) {
            std::vector<SampleReading> readings;
            const int64_t cap = searchCap(row.phrase.market.store);
            // A sample whose answer listed fewer results than the cap read only those: "not ranked"
            // names the widest list the day read without the app (a featured card alone in the
            // morning and the whole list later is the whole list).
            int64_t read = 0;
            for (const RankObservation& sample : usable) {
                if (std::optional<SampleReading> r = reading(sample.status))
                    readings.push_back(std::move(*r));
                if (const auto* absent = sample.status.get<ObservationStatus::NotRanked>())
                    read = std::max(read, absent->cap);
            }
            // Usable samples may still combine to nothing; the row then gets no final, even when
            // closing.
            std::optional<ObservationStatus> status = SampleAggregator::combine(readings, cap);
            if (!status)
                continue;
            // Samples not ranked within 1, 50 and 50 results become notRanked(50), whatever cap
            // the combined status carried.
            if (status->get<ObservationStatus::NotRanked>() && read > 0)
                status = ObservationStatus::notRanked(read);
            const std::string key = row.phrase.market.key();
            // The market is asked first, so its reason wins when the phrase was emptied too. The
            // suspect keeps the rank that was found; a "not ranked" has none to pass on.
            if (const auto market = suspect.find(key); market != suspect.end())
                status = ObservationStatus::suspect(market->second, rankOf(*status));
            else if (heldByEmptied(emptied, key, row.phrase.text, usable))
                status = ObservationStatus::suspect("canary", rankOf(*status));
            // Count, time, raw reference and run come from this one sample so that they belong
            // together. The status is the combined one and may differ from this sample's own.
            const RankObservation& last = lastMeasured(usable);
            RankObservation result = finalOf(day, app, phrase, *status);
            result.samples = static_cast<int64_t>(usable.size());
            result.totalCount = last.totalCount;
            result.measuredAt = last.measuredAt;
            result.rawRef = last.rawRef;
            result.runID = last.runID;
            result.source = mergedSource(usable);
            out.finals.push_back(std::move(result));
            continue;
        }

        // Closing a row that measured nothing usable.
        if (withFinal.count({app, phrase}))
            continue;
        std::optional<ObservationStatus> status;
        // With nothing usable, whatever was found has failed, so the last failure explains the
        // row. The day's runs are consulted only for a row without any sample.
        if (!found.empty())
            status = lastMeasured(found).status;
        if (!status || !isFailed(*status)) {
            // The cause does not depend on the row, so the first answer serves every later row
            // too.
            if (!cause)
                cause = untriedCause(day, db, now);
            status = cause->second;
            if (cause->first)
                out.closing.why = cause->first;
        }
        // A skipped status raises neither counter. A row whose own last sample failed with
        // runFailed is counted in both, without setting `why`.
        if (const auto* failed = status->get<ObservationStatus::Failed>()) {
            ++out.closing.failed;
            if (failed->reason == FailureReason::runFailed)
                ++out.closing.runFailed;
        }
        // No reading stands behind this final: `samples` is 0 and the time is that of the closing.
        RankObservation result = finalOf(day, app, phrase, *status);
        result.samples = 0;
        result.measuredAt = now;
        result.source = "quorvel";
        out.finals.push_back(std::move(result));
    }
    return out;
}

std::string mergedSource(const std::vector<RankObservation>& observations) {
    std::string base;
    if (!observations.empty()) {
        // Only the first sample's reader is kept: "x@a" and "y@b" merge to "x@a,b".
        std::vector<std::string> first = pieces(observations.front().source);
        if (!first.empty())
            base = first.front();
    }
    // The set sorts the tags as text, so "10" comes before "9", and drops repeats.
    std::set<std::string> tags;
    for (const RankObservation& observation : observations) {
        std::vector<std::string> parts = pieces(observation.source);
        if (parts.size() >= 2)
            tags.insert(parts[1]);
    }
    if (tags.empty())
        return base;
    std::string out = base + "@";
    bool firstTag = true;
    for (const std::string& tag : tags) {
        if (!firstTag)
            out += ",";
        out += tag;
        firstTag = false;
    }
    return out;
}

std::map<std::string, std::string> suspectMarkets(Day day, const QuorvelDatabase& db) {
    std::map<std::string, std::string> out;
    // One failed check marks the whole market, and a passed one does not clear it. When several
    // failed, the one read last gives the reason.
    for (const CanaryRecord& record : CanaryStore::canaries(db, day))
        if (record.passed == false && !Canaries::isEmptyList(record.kind))
            out[record.market] = record.kind == "crosscheck" ? "cross-check" : "canary";
    return out;
}

std::set<std::pair<std::string, std::string>> emptiedPhrases(Day day, const QuorvelDatabase& db) {
    std::set<std::pair<std::string, std::string>> out;
    // The phrase comes from the detail, not from the kind, so a record of kind "emptyList" alone
    // works as well. heldByEmptied needs this text to equal the phrase's exactly.
    for (const CanaryRecord& record : CanaryStore::canaries(db, day))
        if (record.passed == false && Canaries::isEmptyList(record.kind))
            out.emplace(record.market, record.detail);
    return out;
}

Cause untriedCause(Day day, const QuorvelDatabase& db, Instant now) {
    std::vector<RunRecord> runs = RunStore::runs(db, day);
    // A day without any run counts as failed, whereas a day that had only "server" runs is skipped
    // further down.
    if (runs.empty())
        return {std::nullopt, ObservationStatus::failed(FailureReason::dayEnded)};
    // Latest begun first; runs begun at the same instant by their id.
    std::stable_sort(runs.begin(), runs.end(), [](const RunRecord& a, const RunRecord& b) {
        return std::tie(a.startedAt, a.id) > std::tie(b.startedAt, b.id);
    });
    // The latest run not triggered by "server" decides, so a later server run does not hide how it
    // ended.
    const auto taken =
        std::find_if(runs.begin(), runs.end(), [](const RunRecord& run) { return run.trigger != "server"; });
    if (taken == runs.end())
        return {std::nullopt, ObservationStatus::skipped(SkipReason::noRunThatDay)};
    // Without a report the run's age decides: older than staleAfter it counts as stopped, while at
    // exactly that age or younger the row is closed as dayEnded.
    if (!taken->report) {
        if (now - taken->startedAt > RunRecord::staleAfter)
            return {Strings::Health::stoppedBeforeTheEnd(),
                    ObservationStatus::failed(FailureReason::runFailed)};
        return {std::nullopt, ObservationStatus::failed(FailureReason::dayEnded)};
    }
    // Checked before the offline flag, so a run that reports both is explained by its error.
    if (taken->report->error)
        return {taken->report->error, ObservationStatus::failed(FailureReason::runFailed)};
    if (taken->report->stoppedOffline)
        return {std::nullopt, ObservationStatus::failed(FailureReason::offline)};
    // The run ended without an error and online, yet left this row without a sample.
    return {std::nullopt, ObservationStatus::failed(FailureReason::dayEnded)};
}

}  // namespace quorvel::DayResults
