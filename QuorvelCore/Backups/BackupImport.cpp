/*
 * Matches service results to tracking rows, rebuilds a search page from each matched result and
 * judges every matching row with ids against it. write() and writeHistory() both pass through
 * samples() and then unseen(), but take different rows: those whose start day is on or before the
 * day go to the first, later ones to the second. Both load the day's stored observations first and
 * skip a day with nothing new before writing anything. Text keys of app, phrase and sample decide
 * what counts as the same observation.
 */
#include "QuorvelCore/Backups/BackupImport.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Measurement/SampleAggregator.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/SampleStatus.h"

namespace quorvel::BackupImport {

namespace {

// The length test must come first: with a text shorter than the ending, the unsigned subtraction
// would wrap and substr would throw.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The part of a source before its tags: the first non-empty piece between "@"s.
std::optional<std::string_view> reader(std::string_view source) {
    size_t start = 0;
    // An empty piece moves start just past its "@", so "@a@b" gives "a". When no "@" is left, at
    // becomes the text's length, which closes the last piece and lets the loop end for "" or "@@".
    while (start <= source.size()) {
        const size_t at = std::min(source.find('@', start), source.size());
        if (at > start)
            return source.substr(start, at - start);
        start = at + 1;
    }
    return std::nullopt;
}

// A missing id is written as -1, so a row without ids can still be keyed. The separator keeps app
// 1 with phrase 23 apart from app 12 with phrase 3.
std::string pairKey(std::optional<int64_t> app, std::optional<int64_t> phrase) {
    return fmt::format("{}|{}", app.value_or(-1), phrase.value_or(-1));
}
std::string pairKey(const RankObservation& observation) {
    return pairKey(observation.appID, observation.phraseID);
}
std::string pairKey(const TrackingRow& row) {
    return pairKey(row.app.id, row.phrase.id);
}
// The day is not part of the key, so keys may only be compared within one day, as both callers of
// unseen() do.
std::string sampleKey(const RankObservation& observation) {
    return fmt::format("{}|{}|{}", observation.appID, observation.phraseID, observation.sample);
}

bool matches(const TrackingRow& row, const BackupResult& result) {
    const Market& market = row.phrase.market;
    const std::optional<std::string_view> store = backupStoreName(market.store);
    return store && *store == result.store && row.phrase.text == result.term &&
           market.country == result.country && market.language == result.language;
}

// The observations whose keys are not among `taken`, each key once, in order.
std::vector<RankObservation> unseen(std::vector<RankObservation> observations,
                                    std::unordered_set<std::string> taken) {
    std::vector<RankObservation> kept;
    for (RankObservation& observation : observations) {
        // The set is this function's own copy and grows with each kept key, so a repeat within the
        // input is dropped too and the first one wins.
        if (taken.insert(sampleKey(observation)).second)
            kept.push_back(std::move(observation));
    }
    return kept;
}

// What one sample counts for when the day's samples are combined; nothing for statuses that say
// nothing about the rank.
std::optional<SampleReading> reading(const ObservationStatus& status) {
    if (const auto* measured = status.get<ObservationStatus::Measured>())
        return SampleReading::ranked(measured->rank);
    if (status.get<ObservationStatus::NotRanked>() != nullptr)
        return SampleReading::absent();
    if (const auto* corrected = status.get<ObservationStatus::Corrected>())
        return SampleReading::corrected(corrected->to, corrected->rank);
    return std::nullopt;
}

// The day's final value of one app and phrase from its new samples, when they combine into one.
std::optional<RankObservation> finalValue(const std::vector<RankObservation>& group, const TrackingRow& row,
                                          Day day) {
    std::vector<SampleReading> readings;
    // Statuses without a reading are left out of the combination but still count in value.samples:
    // three observations of which one yields none combine two readings and give 3.
    for (const RankObservation& observation : group) {
        if (std::optional<SampleReading> next = reading(observation.status))
            readings.push_back(std::move(*next));
    }
    std::optional<ObservationStatus> status =
        SampleAggregator::combine(readings, searchCap(row.phrase.market.store));
    if (!status)
        return std::nullopt;
    // The group must not be empty. The strict comparison keeps the earlier element when two share
    // an instant; total count and time both come from this one observation, so they belong
    // together.
    const RankObservation* latest = &group.front();
    for (const RankObservation& observation : group) {
        if (observation.measuredAt > latest->measuredAt)
            latest = &observation;
    }
    RankObservation value;
    value.day = day;
    value.appID = latest->appID;
    value.phraseID = latest->phraseID;
    value.sample = RankObservation::final;
    value.status = std::move(*status);
    value.samples = static_cast<int64_t>(group.size());
    value.totalCount = latest->totalCount;
    value.measuredAt = latest->measuredAt;
    value.source = DayResults::mergedSource(group);
    return value;
}

}  // namespace

std::string source(Store store, const std::optional<std::string>& origin) {
    std::string label(sourceName(store));
    // An absent origin compares unequal to the text and so takes "-backup". Both endings must stay
    // the ones isBackup() and isNetwork() look for.
    label += origin == "network" ? "-network" : "-backup";
    return label;
}

bool isBackup(std::string_view source) {
    const std::optional<std::string_view> first = reader(source);
    return first && (endsWith(*first, "-backup") || endsWith(*first, "-network"));
}

bool isNetwork(std::string_view source) {
    const std::optional<std::string_view> first = reader(source);
    return first && endsWith(*first, "-network");
}

std::vector<RankObservation> samples(const std::vector<BackupResult>& results, Day day,
                                     const std::vector<TrackingRow>& rows, const Calendar& calendar,
                                     std::optional<int64_t> runID) {
    std::vector<RankObservation> observations;
    for (const BackupResult& result : results) {
        if (Day::of(result.measuredAt, calendar) != day || !result.isWellFormed())
            continue;
        // Several rows can share one search for different apps, so the page is built once and then
        // ranked for each of them.
        std::vector<const TrackingRow*> matching;
        for (const TrackingRow& row : rows) {
            if (matches(row, result))
                matching.push_back(&row);
        }
        if (matching.empty())
            continue;
        const Store store = matching.front()->phrase.market.store;
        const size_t cap = store == Store::appStore ? 250 : 30;
        SearchPage page;
        // Ids past the cap take no part in the ranking: 400 App Store ids become 250, while 12
        // stay 12. The minimum also keeps the end iterator inside the list.
        page.ids.assign(result.ids.begin(), result.ids.begin() + std::min(cap, result.ids.size()));
        page.totalCount = result.total;
        page.spellCorrection = result.corrected;
        page.termEcho = result.term;
        const std::string label = source(store, result.origin);
        for (const TrackingRow* row : matching) {
            // Both ids are dereferenced below, so a row lacking either has to be passed over.
            if (!row->app.id || !row->phrase.id)
                continue;
            RankObservation observation;
            observation.day = day;
            observation.appID = *row->app.id;
            observation.phraseID = *row->phrase.id;
            observation.sample = result.sample;
            observation.status = sampleStatus(page, row->app.storeID, static_cast<int64_t>(cap));
            observation.totalCount = result.total;
            observation.measuredAt = result.measuredAt;
            observation.source = label;
            observation.runID = runID;
            observations.push_back(std::move(observation));
        }
    }
    return observations;
}

int64_t write(const std::vector<BackupResult>& results, const std::vector<Day>& days,
              const std::vector<TrackingRow>& rows, const QuorvelDatabase& db, const Calendar& calendar) {
    int64_t total = 0;
    for (const Day day : days) {
        std::unordered_set<std::string> stored;
        for (const RankObservation& observation : ObservationStore::observations(db, day))
            stored.insert(sampleKey(observation));

        std::vector<BackupResult> ofDay;
        for (const BackupResult& result : results) {
            if (Day::of(result.measuredAt, calendar) == day)
                ofDay.push_back(result);
        }
        if (ofDay.empty())
            continue;
        std::vector<TrackingRow> tracked;
        for (const TrackingRow& row : rows) {
            // The start day itself belongs here. writeHistory() takes rows with since > day, so no
            // row is handled by both for the same day.
            if (row.since <= day)
                tracked.push_back(row);
        }
        // No run id is given yet: the run row is made only once something is left to store, so a
        // day without new samples leaves no empty run. The id is filled in before recording.
        std::vector<RankObservation> kept =
            unseen(samples(ofDay, day, tracked, calendar, std::nullopt), std::move(stored));
        if (kept.empty())
            continue;

        // Taken over all results of the day, even those that are malformed, match no row or are
        // stored already, so the run can span more time than its kept samples. ofDay is not empty
        // here, so both iterators can be read.
        const auto [earliest, latest] = std::minmax_element(
            ofDay.begin(), ofDay.end(),
            [](const BackupResult& a, const BackupResult& b) { return a.measuredAt < b.measuredAt; });
        const Instant startedAt = earliest->measuredAt;
        const Instant endedAt = latest->measuredAt;
        const int64_t runID = RunStore::beginRun(db, day, serverTrigger, startedAt);
        for (RankObservation& observation : kept)
            observation.runID = runID;
        ObservationStore::record(db, kept);
        RunReport report;
        report.day = day;
        RunStore::finishRun(db, runID, endedAt, report);
        total += static_cast<int64_t>(kept.size());
    }
    return total;
}

int64_t writeHistory(const std::vector<BackupResult>& results, const std::vector<TrackingRow>& rows,
                     const QuorvelDatabase& db, const Calendar& calendar) {
    std::map<Day, std::vector<BackupResult>> byDay;
    for (const BackupResult& result : results) {
        if (result.isWellFormed())
            byDay[Day::of(result.measuredAt, calendar)].push_back(result);
    }
    int64_t total = 0;
    for (const auto& [day, ofDay] : byDay) {
        std::vector<TrackingRow> before;
        for (const TrackingRow& row : rows) {
            if (row.since > day)
                before.push_back(row);
        }
        if (before.empty())
            continue;

        // A stored final value closes its whole pair for the day, while a stored sample blocks
        // only itself. With a final for "7|12", a new sample 3 of that pair is dropped although
        // "7|12|3" is not stored.
        std::unordered_set<std::string> finished;
        std::unordered_set<std::string> stored;
        for (const RankObservation& observation : ObservationStore::observations(db, day)) {
            if (observation.sample == RankObservation::final)
                finished.insert(pairKey(observation));
            stored.insert(sampleKey(observation));
        }
        std::vector<RankObservation> made = samples(ofDay, day, before, calendar, std::nullopt);
        std::erase_if(made, [&](const RankObservation& o) { return finished.contains(pairKey(o)); });
        std::vector<RankObservation> kept = unseen(std::move(made), std::move(stored));
        if (kept.empty())
            continue;

        // Groups by app and phrase, in the order each pair first appears.
        std::vector<std::vector<RankObservation>> groups;
        // Holds indexes into groups, since pointers would not survive the vector's growth. A new
        // pair gets the current size as its index just before its empty group is appended, so the
        // third pair gets 2.
        std::unordered_map<std::string, size_t> groupOf;
        for (const RankObservation& observation : kept) {
            const auto [found, added] = groupOf.try_emplace(pairKey(observation), groups.size());
            if (added)
                groups.emplace_back();
            groups[found->second].push_back(observation);
        }
        std::vector<RankObservation> finals;
        for (const std::vector<RankObservation>& group : groups) {
            const std::string key = pairKey(group.front());
            // The row only supplies the store's search cap to finalValue(), so the first one with
            // this pair will do.
            const auto row = std::find_if(before.begin(), before.end(),
                                          [&](const TrackingRow& r) { return pairKey(r) == key; });
            if (row == before.end())
                continue;
            if (std::optional<RankObservation> value = finalValue(group, *row, day))
                finals.push_back(std::move(*value));
        }
        const auto written = static_cast<int64_t>(finals.size());
        // Samples and finals are recorded in one call, but only finals are counted: two pairs of
        // three samples that both combine record eight observations and add 2. A pair that does
        // not combine still keeps its samples.
        kept.insert(kept.end(), std::make_move_iterator(finals.begin()),
                    std::make_move_iterator(finals.end()));
        ObservationStore::record(db, kept);
        total += written;
    }
    return total;
}

}  // namespace quorvel::BackupImport
