/*
 * Assembles the detail of one phrase from separate reads: final readings, today's samples, stored
 * search results, listing changes and the popularity figure. `keyword` drives the rest: it picks
 * the current reading from the finals or from `provisional` and hands it to `provenance` for the
 * explanatory lines, while `serp`, `bestRank` and `weeklyDelta` fill their own parts. The helpers
 * share no state, and the market page calls `weeklyDelta` too.
 */
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"

#include <map>

#include "QuorvelCore/Backups/BackupImport.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Strings/Provenance.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::ReadModels {

namespace {

// Finals are read from here on, whatever the tracking's start.
const Day firstDay{2000, 1, 1};
// The samples of a day.
constexpr int64_t samplesPerDay = 3;

// Empty pieces are dropped, so "a,,b" gives a and b, and an empty text gives nothing. At the last
// piece `end` becomes the text's size, which moves `start` past it and ends the loop.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

KeywordDetailModel keyword(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, int64_t days,
                           Day today, const Calendar& calendar) {
    std::optional<Phrase> phrase;
    // An app without id leaves `phrase` empty and so ends in the same error as an unknown phrase.
    // After the check below, both `*app.id` and `*phrase` hold a value.
    if (app.id)
        phrase = db.phrase(phraseID);
    if (!phrase)
        throw StorageError::corrupt("unknown phrase " + std::to_string(phraseID));

    KeywordDetailModel model;
    model.app = app;
    // Both ends count: 7 days start 6 days before today and give 7 points in the series.
    const Day start = today.adding(-(days - 1));

    // Read from `firstDay` and not from `start`, because the best rank is taken over the finals of
    // the whole past, not just the window on show.
    std::vector<RankObservation> finals =
        ObservationStore::observations(db, *app.id, phraseID, firstDay, today, RankObservation::final);
    // Points into `finals`, which must not change while the map is in use.
    std::map<Day, const RankObservation*> byDay;
    for (const RankObservation& final : finals)
        byDay[final.day] = &final;
    // A day without a final still gets a point, with no status, so the series has no missing days.
    for (Day day : start.through(today)) {
        auto found = byDay.find(day);
        model.series.push_back(
            SeriesPoint{day, found == byDay.end() ? std::nullopt : std::optional(found->second->status)});
    }

    // The current reading is today's final, else yesterday's, else today's latest sample. The
    // sample count is set in the last case alone, and its presence is what makes `provenance` word
    // the reading as provisional.
    const std::optional<ProvisionalReading> provisionalReading = provisional(db, *app.id, phraseID, today);
    std::optional<RankObservation> current;
    if (auto found = byDay.find(today); found != byDay.end())
        current = *found->second;
    else if (auto previous = byDay.find(today.adding(-1)); previous != byDay.end())
        current = *previous->second;
    else if (provisionalReading) {
        current = provisionalReading->latest;
        model.currentSamplesSoFar = provisionalReading->count;
    }

    model.best = bestRank(finals);
    // Only this phrase's finals take part in its change.
    model.delta7 = weeklyDelta(History(db, *app.id, phraseID, today.adding(-22), today), phraseID, today);

    // The model holds one experiment, so the first one returned is taken.
    if (std::vector<ExperimentProgress> experiments = Watchlist::experiments(db, app, *phrase, today);
        !experiments.empty())
        model.experiment = std::move(experiments.front());

    if (current)
        model.provenance = provenance(*current, phrase->market, db, calendar, model.currentSamplesSoFar);
    model.serp = serp(db, app, phraseID, phrase->market.country, today);
    model.changes = ListingStore::changes(db, *app.id, phrase->market.country);

    const std::optional<PopularityFigure> figure =
        PopularityEstimates::figure(phrase->text, phrase->market, db);
    // The phrase's own text serves as the label unless a concept with its concept id is found.
    model.concept_ = phrase->text;
    for (const Concept& concept_ : db.concepts())
        if (concept_.id == phrase->conceptID) {
            model.concept_ = concept_.label;
            break;
        }
    // One entry per result in result order, empty where no face is known, so the competition is
    // worked out over the full list.
    std::vector<std::optional<AppFace>> faces;
    for (const SerpRow& row : model.serp)
        faces.push_back(row.face);
    model.competition = Competition::of(faces);
    // A figure without an `apple` value must hold an estimate. The stored popularity reading is
    // fetched only beside an `apple` value.
    if (figure) {
        if (const int64_t* apple = figure->apple()) {
            model.popularity = *apple;
            model.popularityReading =
                PopularityStore::popularityReading(db, phrase->text, phrase->market.country);
        } else {
            model.estimate = *figure->estimate();
        }
    }
    if (current) {
        model.current = current->status;
        model.currentDay = current->day;
    }
    // The phrase is moved out last, because the steps above still read its text, market and
    // concept id.
    model.phrase = std::move(*phrase);
    return model;
}

std::vector<SerpRow> serp(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID,
                          const std::string& country, Day today) {
    // `reference` is the day whose results are shown, which keeps the comparison 7 days wide:
    // yesterday's results are set against those of 8 days before today.
    Day reference = today;
    std::vector<SearchEntry> shown = ObservationStore::serp(db, today, phraseID);
    if (shown.empty()) {
        reference = today.adding(-1);
        shown = ObservationStore::serp(db, reference, phraseID);
    }
    const std::vector<SearchEntry> earlier = ObservationStore::serp(db, reference.adding(-7), phraseID);
    std::vector<std::string> ids;
    for (const SearchEntry& entry : shown)
        ids.push_back(entry.id);
    const std::map<std::string, StoreApp> apps = StoreAppStore::storeApps(db, app.store, ids, country);

    // Places count from 0 here, as `place` does below, so they can be subtracted directly. An id
    // listed twice keeps its first, best place.
    std::map<std::string, int64_t> earlierPlace;
    for (size_t j = 0; j < earlier.size(); ++j)
        earlierPlace.try_emplace(earlier[j].id, static_cast<int64_t>(j));

    std::vector<SerpRow> rows;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int64_t place = static_cast<int64_t>(i);
        SerpRow row{place + 1, shown[i], shown[i].id == app.storeID, Movement::unknown(), std::nullopt};
        auto known = apps.find(shown[i].id);
        if (known != apps.end()) {
            // The name stored with the result wins; the store app's name only fills an empty one.
            if (row.entry.name.empty() && !known->second.name.empty())
                row.entry.name = known->second.name;
            row.face = known->second.face;
        }
        // Without any earlier results the movement stays unknown; otherwise each app would count
        // as new. Example: index 5 a week before and index 2 now give up 3, shown at place 3.
        if (!earlier.empty()) {
            auto found = earlierPlace.find(shown[i].id);
            if (found == earlierPlace.end())
                row.movement = Movement::isNew();
            else if (found->second > place)
                row.movement = Movement::up(found->second - place);
            else if (found->second < place)
                row.movement = Movement::down(place - found->second);
            else
                row.movement = Movement::same();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lines are added in a fixed order: the search itself, the origin of an imported reading, servers
// and spread, then the checks stored for the reading's day.
Provenance provenance(const RankObservation& reading, const Market& market, const QuorvelDatabase& db,
                      const Calendar& calendar, std::optional<int64_t> provisionalCount) {
    Provenance result;
    const std::string country = Strings::countryName(market.country);
    const std::string results =
        reading.totalCount ? Strings::Provenance::resultsRead(*reading.totalCount) : "";
    const std::string time = Seal::clock(reading.measuredAt, calendar);
    // A provisional reading is told as samples so far out of `samplesPerDay`, another one as a
    // number of searches, taken as 1 when none is recorded.
    const std::string readingText =
        provisionalCount ? Strings::Provenance::provisional(*provisionalCount, samplesPerDay, time)
                         : Strings::Provenance::searches(reading.samples.value_or(1), time);
    result.lines.push_back(market.store == Store::googlePlay
                               ? Strings::Provenance::googlePlay(country, results, readingText)
                               : Strings::Provenance::appStore(country, results, readingText));

    if (BackupImport::isNetwork(reading.source))
        result.lines.push_back(Strings::Provenance::fromNetwork());
    else if (BackupImport::isBackup(reading.source))
        result.lines.push_back(Strings::Provenance::fromBackup());

    // The servers are the comma-separated names after the '@': "x@a,b" gives a and b, and a source
    // without '@' gives none.
    std::vector<std::string> servers;
    if (std::vector<std::string> pieces = split(reading.source, '@'); pieces.size() >= 2)
        servers = split(pieces[1], ',');
    std::optional<std::string> range;
    // A spread is told only when the lowest and highest rank differ. A highest rank beyond the cap
    // is replaced by the cap: if the cap were 100, ranks 90 to 120 would pass 90 and 100.
    if (const auto* measured = reading.status.get<ObservationStatus::Measured>();
        measured && measured->min && measured->max && *measured->min != *measured->max) {
        const int64_t cap = searchCap(market.store);
        range = *measured->max <= cap ? Strings::Provenance::range(*measured->min, *measured->max)
                                      : Strings::Provenance::rangeBeyond(*measured->min, cap);
    }
    // The spread joins the server line when there is one; alone it starts a line and so needs a
    // capital.
    if (!servers.empty()) {
        std::string line = Strings::Provenance::servers(static_cast<int64_t>(servers.size()));
        for (size_t i = 0; i < servers.size(); ++i)
            line += (i == 0 ? "" : ", ") + servers[i];
        if (range)
            line += " · " + *range;
        result.lines.push_back(std::move(line));
    } else if (range) {
        result.lines.push_back(Strings::upperFirst(*range));
    }

    // Has to match the form of a canary record's `market`, or none of the checks below is found.
    const std::string key = std::string(storedValue(market.store)) + ":" + market.country;
    const std::vector<CanaryRecord> canaries = CanaryStore::canaries(db, reading.day);
    // The order check is told for the App Store alone, and the first match ends the search.
    // `passed` has three states: absent, true and false.
    if (market.store == Store::appStore)
        for (const CanaryRecord& canary : canaries)
            if (canary.market == key && canary.kind == "crosscheck") {
                result.lines.push_back(!canary.passed   ? Strings::Provenance::noCrossCheck()
                                       : *canary.passed ? Strings::Provenance::sameOrder()
                                                        : Strings::Provenance::differentOrder());
                break;
            }
    // Name checks are told for both stores, one line for each matching record.
    for (const CanaryRecord& canary : canaries)
        if (canary.market == key && canary.kind.starts_with("name:"))
            result.lines.push_back(!canary.passed   ? Strings::Provenance::inconclusive(canary.detail)
                                   : *canary.passed ? Strings::Provenance::namePassed()
                                                    : Strings::Provenance::nameFailed());
    return result;
}

std::optional<ProvisionalReading> provisional(const QuorvelDatabase& db, int64_t appID, int64_t phraseID,
                                              Day today) {
    std::optional<ProvisionalReading> result;
    for (RankObservation& observation :
         ObservationStore::observations(db, appID, phraseID, today, today, std::nullopt)) {
        // Rows with a negative sample number and failed samples are left out before counting, so
        // neither raises the number nor becomes the latest.
        if (observation.sample < 0 || observation.status.get<ObservationStatus::Failed>())
            continue;
        if (!result) {
            result = ProvisionalReading{std::move(observation), 1};
            continue;
        }
        ++result->count;
        // Only a strictly later time replaces the latest, so of two samples with the same time the
        // one read first stays.
        if (observation.measuredAt > result->latest.measuredAt)
            result->latest = std::move(observation);
    }
    return result;
}

std::optional<BestRank> bestRank(const std::vector<RankObservation>& observations) {
    std::optional<BestRank> best;
    for (const RankObservation& observation : observations)
        if (const auto* measured = observation.status.get<ObservationStatus::Measured>())
            if (!best || measured->rank < best->rank)
                best = BestRank{measured->rank, observation.day};
    return best;
}

std::optional<int64_t> weeklyDelta(const History& history, int64_t phraseID, Day today) {
    const std::optional<DayStatus> latest = history.latestObservation(phraseID, today);
    if (!latest)
        return std::nullopt;
    // The base is sought 7 days before the latest reading's own day, which may lie before today.
    const std::optional<DayStatus> base = history.baseObservation(phraseID, latest->day, 7);
    if (!base)
        return std::nullopt;
    // Overlapping readings count as no change, whatever their ranks say. Otherwise a positive
    // result is a climb: base 30 and latest 25 give 5.
    if (History::overlaps(*base, *latest))
        return 0;
    return base->status.get<ObservationStatus::Measured>()->rank -
           latest->status.get<ObservationStatus::Measured>()->rank;
}

}  // namespace quorvel::ReadModels
