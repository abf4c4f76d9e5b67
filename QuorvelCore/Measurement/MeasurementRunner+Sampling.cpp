// The sampling phase of a run and the due times of the day's samples.
#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/LastResults.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Measurement/DailyPlan.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/SampleBook.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Search/SampleStatus.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Web/CircuitState.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/SideSources.h"

namespace quorvel {

namespace {

// How many leading results of a first sample are kept as the day's top list.
constexpr size_t topListLength = 10;

RankObservation observationOf(const Slot& slot, const TrackedApp& app, Day day, int64_t runID, Instant at,
                              ObservationStatus status, std::string source) {
    RankObservation observation;
    observation.day = day;
    observation.appID = *app.id;
    observation.phraseID = *slot.phrase.id;
    observation.sample = slot.sample;
    observation.status = std::move(status);
    observation.measuredAt = at;
    observation.source = std::move(source);
    observation.runID = runID;
    return observation;
}

std::vector<SearchEntry> topList(const SearchPage& page) {
    std::vector<SearchEntry> entries;
    const size_t count = std::min(page.ids.size(), topListLength);
    for (size_t index = 0; index < count; ++index) {
        const std::string& id = page.ids[index];
        auto found = std::find_if(page.top.begin(), page.top.end(),
                                  [&](const SearchEntry& entry) { return entry.id == id; });
        entries.push_back(found != page.top.end() ? *found : SearchEntry{id, {}, std::nullopt});
    }
    return entries;
}

// One answered search of a line, ready to be recorded.
struct AnsweredPage {
    std::vector<RankObservation> observations;
    std::optional<ObservationStore::SearchTop> top;
    std::vector<StoreApp> storeApps;
    Market market;
    std::string term;
    int64_t sample = 0;
    SearchPage page;
    Instant at;
};

// A store whose answers change under the reader, or that quietly refuses this client, can answer
// an empty list, which would make every tracked app "not ranked". Stores roll such changes out one
// storefront (a store and a country) at a time, so while one of the store's storefronts lists, each
// storefront of a line is judged by its own answers alone: a page of another storefront neither
// vouches for its answers nor hides their change. A storefront holds back the answers that list no
// result (nothing, or featured cards alone) until one of its searches lists results. When none does,
// one of the run's answers shows nothing at all, and the storefront searched two or more phrases,
// three or more times over the day's runs or with a phrase that listed a longer answer before, the
// answers were changed or refused: failed(formatChanged), the storefront's earlier empty samples of
// the day too, the host stopped for the day with its alert. Where no storefront of the store lists,
// the store changed alike everywhere: its held answers of every storefront count together, as one
// storefront's would. Once the host stopped for a changed format, a storefront that listed nothing of
// its own fails with it rather than reading "not ranked". Featured cards alone never stop a host: a
// search for an app's exact name can answer with that app's card and nothing else. Nor does the
// store's own notice that nothing matched, beside an answer that shows an app: the store read that
// term and found nothing, as it read the others. Short of a change, an answer listing no result for a
// phrase that listed a longer answer before is held (emptyListKind): the apps it does not show read as
// suspect, never as complete, until it lists results again. "Before" is any earlier day of the
// phrase, or an earlier run of the same day. Whether a card alone is the phrase's real answer is
// Storefronts::cardsAnswer's to tell.
class EmptyAnswers {
  public:
    EmptyAnswers(const MeasurementRunner& runner, Day day,
                 const std::vector<MeasurementRunner::EmptySample>& earlier,
                 std::map<int64_t, int64_t> listedToday, Storefronts storefronts)
        : runner_(runner),
          day_(day),
          earlier_(earlier),
          listedToday_(std::move(listedToday)),
          storefronts_(std::move(storefronts)) {}

    // Records the answer, or holds it back.
    void add(AnsweredPage answered) {
        Storefront& front = frontOf(answered.market);
        storefronts_.note(answered.market, answered.page);
        if (!front.sawResults) {
            if (listsNoResults(answered.page)) {
                front.held.push_back(std::move(answered));
                return;
            }
            front.sawResults = true;
            release(front);
        }
        keep(answered);
    }

    // The storefront's answers were told as changed while the line searched.
    void changed(const Market& market) {
        storefronts_.noteChanged(market);
        hostChanged_ = true;
    }

    // Records what every storefront held back: as it was, or as failed(formatChanged) with the host
    // stopped when its empty answers were changed ones.
    void settle() {
        std::vector<Storefront*> open;
        for (auto& [key, front] : fronts_) {
            if (!front.held.empty())
                open.push_back(&front);
        }
        if (open.empty())
            return;
        const Store store = open.front()->market.store;
        bool storeChanged = false;
        if (!storefronts_.anyListed(store)) {
            std::vector<const AnsweredPage*> every;
            for (const Storefront* front : open) {
                for (const AnsweredPage& answered : front->held)
                    every.push_back(&answered);
            }
            storeChanged = changed(every, std::nullopt);
        }
        bool stop = false;
        for (Storefront* front : open) {
            std::vector<const AnsweredPage*> own;
            for (const AnsweredPage& answered : front->held)
                own.push_back(&answered);
            if (storeChanged || changed(own, front->market.key())) {
                fail(*front);
                stop = true;
            }
        }
        if (stop) {
            runner_.stopHost(FailureReason::formatChanged, open.front()->market, day_);
            hostChanged_ = true;
        }
        // The breaker may have stopped the host too, on answers that no longer read.
        const std::optional<HostDayState> host =
            DatabaseCircuitStore(runner_.db).load(std::string(searchHost(store)), day_);
        const bool hostChanged = hostChanged_ || (host && host->stopped == FailureReason::formatChanged);
        for (Storefront* front : open) {
            if (front->held.empty())
                continue;
            if (hostChanged)
                fail(*front);
            else
                release(*front);
        }
    }

    // What the line's answers told of its storefronts.
    const Storefronts& storefronts() const { return storefronts_; }

  private:
    struct Storefront {
        Market market;
        bool sawResults = false;
        std::vector<AnsweredPage> held;
    };

    Storefront& frontOf(const Market& market) {
        const auto [found, fresh] = fronts_.try_emplace(market.key());
        if (fresh) {
            found->second.market = market;
            found->second.sawResults = storefronts_.listed(market);
        }
        return found->second;
    }

    // Records the storefront's held answers as they were.
    void release(Storefront& front) {
        std::vector<AnsweredPage> held = std::move(front.held);
        front.held.clear();
        for (const AnsweredPage& answered : held)
            keep(answered);
    }

    // Records the storefront's held answers, and its earlier empty samples of the day, as a changed
    // format. An app ranked on a featured card was shown where the page showed it, and keeps its rank.
    void fail(Storefront& front) {
        const std::string storefront = front.market.key();
        std::vector<AnsweredPage> held = std::move(front.held);
        front.held.clear();
        for (const AnsweredPage& answered : held) {
            std::vector<RankObservation> failed = answered.observations;
            for (RankObservation& observation : failed) {
                if (observation.status.get<ObservationStatus::Measured>())
                    continue;
                observation.status = ObservationStatus::failed(FailureReason::formatChanged);
                observation.totalCount.reset();
                observation.rawRef.reset();
            }
            ObservationStore::recordSearch(*runner_.db, failed, std::nullopt, {});
        }
        std::vector<RankObservation> earlier;
        for (const MeasurementRunner::EmptySample& sample : earlier_) {
            if (sample.storefront != storefront)
                continue;
            RankObservation observation = sample.observation;
            observation.status = ObservationStatus::failed(FailureReason::formatChanged);
            observation.totalCount.reset();
            observation.rawRef.reset();
            earlier.push_back(std::move(observation));
        }
        if (!earlier.empty())
            ObservationStore::recordSearch(*runner_.db, earlier, std::nullopt, {});
        storefronts_.noteChanged(front.market);
    }

    // Whether the held answers, with the day's earlier empty samples of `storefront` (of every
    // storefront of the line when none is given), are a changed format. A phrase is its storefront
    // and its text.
    bool changed(const std::vector<const AnsweredPage*>& held,
                 const std::optional<std::string>& storefront) const {
        using Named = std::pair<std::string, std::string>;
        // Beside a page that shows an app, the store's no-results notice is an answer read; its
        // phrase's earlier empty samples of the day are taken as the same notice.
        const bool showsApp = std::any_of(held.begin(), held.end(), [](const AnsweredPage* answered) {
            return !answered->page.ids.empty();
        });
        std::vector<const AnsweredPage*> counted;
        std::set<Named> notices;
        for (const AnsweredPage* answered : held) {
            if (showsApp && answered->page.noResultsNotice)
                notices.emplace(answered->market.key(), answered->term);
            else
                counted.push_back(answered);
        }
        if (std::none_of(counted.begin(), counted.end(),
                         [](const AnsweredPage* answered) { return answered->page.ids.empty(); }))
            return false;
        std::set<Named> terms;
        for (const AnsweredPage* answered : counted)
            terms.emplace(answered->market.key(), answered->term);
        // The day's earlier runs count: one run of one or two phrases never makes enough searches.
        std::set<std::pair<int64_t, int64_t>> earlierSearches;
        for (const MeasurementRunner::EmptySample& sample : earlier_) {
            if ((storefront && sample.storefront != *storefront) ||
                notices.contains({sample.storefront, sample.term}))
                continue;
            terms.emplace(sample.storefront, sample.term);
            earlierSearches.emplace(sample.observation.phraseID, sample.observation.sample);
        }
        if (static_cast<int64_t>(terms.size()) < MeasurementRunner::emptyPhrasesForChange)
            return false;
        if (static_cast<int64_t>(counted.size() + earlierSearches.size()) >=
            MeasurementRunner::emptySearchesForChange)
            return true;
        return std::any_of(counted.begin(), counted.end(),
                           [this](const AnsweredPage* answered) { return listedMore(*answered); });
    }

    // Whether an earlier run of the day, or an earlier day, listed more results for the phrase than
    // this answer does.
    bool listedMore(const AnsweredPage& answered) const {
        if (answered.observations.empty())
            return false;
        const int64_t phrase = answered.observations.front().phraseID;
        const auto listed = static_cast<int64_t>(answered.page.ids.size());
        if (const auto today = listedToday_.find(phrase);
            today != listedToday_.end() && today->second > listed)
            return true;
        const std::optional<int64_t> before = LastResults::most(*runner_.db, phrase, day_);
        return before && *before > listed;
    }

    void keep(const AnsweredPage& answered) const {
        ObservationStore::recordSearch(*runner_.db, answered.observations, answered.top, answered.storeApps);
        const bool held =
            answered.page.ids.empty() ||
            (cardsOnly(answered.page) && !storefronts_.cardsAnswer(answered.market, answered.term));
        if (held && listedMore(answered))
            CanaryStore::recordCanary(*runner_.db, CanaryRecord{day_, answered.market.key(),
                                                                Canaries::emptyListKindOf(answered.term),
                                                                false, answered.term, answered.at});
        if (runner_.onPage)
            runner_.onPage(answered.market, answered.term, answered.sample, answered.page, answered.at);
    }

    const MeasurementRunner& runner_;
    Day day_;
    const std::vector<MeasurementRunner::EmptySample>& earlier_;
    std::map<int64_t, int64_t> listedToday_;    // by phrase, the most results of the day's earlier runs
    Storefronts storefronts_;                   // the run's name checks', then the line's
    std::map<std::string, Storefront> fronts_;  // by market key
    bool hostChanged_ = false;
};

}  // namespace

MeasurementRunner::Unnamed MeasurementRunner::takeSamples(Day day, const std::vector<TrackingRow>& rows,
                                                          int64_t runID, Instant started, RunReport& report,
                                                          Storefronts* storefronts) const {
    const SampleBook book(ObservationStore::observations(*db, day));
    std::vector<Slot> due;
    for (Slot& slot : DailyPlan::slots(day, rows)) {
        // The run's start decides for the whole run: what falls due while it searches waits.
        const std::optional<Instant> at = book.dueDate(slot, sampleSpacing, retryDelay);
        if (at && *at <= started)
            due.push_back(std::move(slot));
    }
    due = shuffle(std::move(due));

    std::array<std::vector<Slot>, allStores.size()> lines;
    for (Slot& slot : due)
        lines[static_cast<size_t>(slot.phrase.market.store)].push_back(std::move(slot));

    // The samples of the day's earlier runs for apps that answers listing no result left out, by store.
    std::map<int64_t, const Phrase*> phrases;
    for (const TrackingRow& row : rows) {
        if (row.phrase.id)
            phrases.emplace(*row.phrase.id, &row.phrase);
    }
    std::array<std::vector<EmptySample>, allStores.size()> earlier;
    for (const auto& [key, observation] : book.rows) {
        const auto phrase = phrases.find(observation.phraseID);
        if (phrase == phrases.end() || observation.sample < 0 ||
            !leftOutByNoResults(observation.status, observation.totalCount,
                                searchCap(phrase->second->market.store)))
            continue;
        earlier[static_cast<size_t>(phrase->second->market.store)].push_back(
            EmptySample{observation, phrase->second->text, phrase->second->market.key()});
    }

    Storefronts known = storefronts ? *storefronts : Storefronts{};
    known.carryEarlierRuns(*db, day, rows, book);
    std::array<std::optional<LineOutcome>, allStores.size()> outcomes;
    {
        TaskGroup group;
        for (size_t index = 0; index < lines.size(); ++index) {
            if (lines[index].empty())
                continue;
            group.spawn([this, &group, &lines, &outcomes, &book, &earlier, &known, index, day, runID] {
                try {
                    LineOutcome outcome = measure(lines[index], book, day, runID, earlier[index], known);
                    const bool offline = outcome.stoppedOffline;
                    outcomes[index] = std::move(outcome);
                    // Offline anywhere is offline everywhere: the other lines stop before their next
                    // search.
                    if (offline)
                        group.cancelAll();
                } catch (...) {
                    group.cancelAll();
                    throw;
                }
            });
        }
        group.wait();
    }

    Unnamed unnamed;
    for (const std::optional<LineOutcome>& outcome : outcomes) {
        if (!outcome)
            continue;
        report.searches += outcome->searches;
        if (outcome->stoppedOffline)
            report.stoppedOffline = true;
        for (const auto& [country, ids] : outcome->unnamed)
            unnamed[country].insert(ids.begin(), ids.end());
        known.add(outcome->storefronts);
    }
    if (storefronts)
        *storefronts = std::move(known);
    return unnamed;
}

MeasurementRunner::LineOutcome MeasurementRunner::measure(const std::vector<Slot>& slots, SampleBook book,
                                                          Day day, int64_t runID,
                                                          const std::vector<EmptySample>& earlier,
                                                          const Storefronts& storefronts) const {
    LineOutcome outcome;
    if (slots.empty())
        return outcome;
    // By phrase of the line, the most results its answers listed in the day's earlier runs; a ranked
    // app is a listed result even where no count was stored.
    std::map<int64_t, int64_t> listedToday;
    for (const auto& [key, observation] : book.rows) {
        if (observation.sample < 0)
            continue;
        int64_t listed = observation.totalCount.value_or(0);
        if (const auto* measured = observation.status.get<ObservationStatus::Measured>())
            listed = std::max(listed, measured->rank);
        else if (!observation.status.get<ObservationStatus::NotRanked>() &&
                 !observation.status.get<ObservationStatus::Corrected>())
            continue;
        if (listed > 0)
            listedToday[observation.phraseID] = std::max(listedToday[observation.phraseID], listed);
    }
    EmptyAnswers answers(*this, day, earlier, std::move(listedToday), storefronts);
    // By storefront, the terms whose answers did not read since its last readable one.
    std::map<std::string, std::set<std::string>> unreadableTerms;
    // Every way out of the line first records the answers it held back.
    const auto done = [&]() -> LineOutcome {
        answers.settle();
        outcome.storefronts = answers.storefronts();
        return outcome;
    };
    for (const Slot& slot : slots) {
        if (Task::isCancelled())
            return done();
        const std::vector<TrackedApp> apps = book.needing(slot);
        if (apps.empty())
            continue;
        const Market& market = slot.phrase.market;
        const Store store = market.store;

        std::optional<SearchResult> result;
        try {
            result = search->search(slot.phrase.text, market);
        } catch (const CancellationError&) {
            return done();
        }
        // An answer that came back after the line was cancelled is dropped and not counted.
        if (Task::isCancelled())
            return done();
        ++outcome.searches;
        const Instant at = now();

        if (result->isOffline()) {
            outcome.stoppedOffline = true;
            return done();
        }
        if (const auto* failed = result->get<SearchResult::Failed>()) {
            FailureReason reason = failed->reason;
            // An answer for another term or storefront is one odd answer; answers of different terms
            // of one storefront unreadable in a row are the host's answers that changed there.
            bool changed = false;
            if (reason == FailureReason::invalidResponse) {
                std::set<std::string>& terms = unreadableTerms[market.key()];
                terms.insert(slot.phrase.text);
                changed = static_cast<int64_t>(terms.size()) >= unreadableTermsForChange;
                if (changed)
                    reason = FailureReason::formatChanged;
            }
            std::vector<RankObservation> observations;
            for (const TrackedApp& app : apps)
                observations.push_back(observationOf(slot, app, day, runID, at,
                                                     ObservationStatus::failed(reason),
                                                     std::string(sourceName(store))));
            ObservationStore::recordSearch(*db, observations, std::nullopt, {});
            for (const RankObservation& observation : observations)
                book.add(observation);
            if (changed) {
                stopHost(reason, market, day);
                answers.changed(market);
            } else {
                raiseHostAlert(reason, market, day);
            }
            continue;
        }
        unreadableTerms.erase(market.key());

        const auto& answer = *result->get<SearchResult::Page>();
        const SearchPage& page = answer.page;
        std::string source(sourceName(store));
        if (answer.site)
            source += "@" + *answer.site;
        std::vector<RankObservation> observations;
        for (const TrackedApp& app : apps) {
            RankObservation observation = observationOf(
                slot, app, day, runID, at, sampleStatus(page, app.storeID, searchCap(store)), source);
            observation.totalCount = page.totalCount;
            observation.rawRef = answer.rawRef;
            observations.push_back(std::move(observation));
        }

        std::optional<ObservationStore::SearchTop> top;
        std::vector<StoreApp> storeApps;
        if (slot.sample == 0) {
            // Only the day's first search of a phrase keeps its top list and the apps it showed.
            top = ObservationStore::SearchTop{day, *slot.phrase.id, topList(page)};
            std::set<std::string>* unnamedIDs =
                usesNativeSearch(store) ? &outcome.unnamed[market.country] : nullptr;
            for (const SearchEntry& entry : top->entries) {
                StoreApp storeApp;
                storeApp.store = store;
                storeApp.storeID = entry.id;
                storeApp.country = market.country;
                storeApp.name = entry.name;
                if (auto face = page.faces.find(entry.id); face != page.faces.end())
                    storeApp.face = face->second;
                storeApp.seenAt = at;
                storeApps.push_back(std::move(storeApp));
                if (unnamedIDs && entry.name.empty())
                    unnamedIDs->insert(entry.id);
            }
        }
        for (const RankObservation& observation : observations)
            book.add(observation);
        answers.add(AnsweredPage{std::move(observations), std::move(top), std::move(storeApps), market,
                                 slot.phrase.text, slot.sample, page, at});
    }
    return done();
}

void MeasurementRunner::raiseHostAlert(FailureReason reason, const Market& market, Day day) const {
    if (reason != FailureReason::formatChanged && reason != FailureReason::blocked)
        return;
    AlertStore::raise(*db, HostAlerts::alert(searchHost(market.store), reason, day, now()));
}

void MeasurementRunner::stopHost(FailureReason reason, const Market& market, Day day) const {
    // Kept where the circuit breaker keeps its day records, so the fetcher refuses the host's later
    // searches of the day and the seal tells why the phrases wait.
    DatabaseCircuitStore circuits(db);
    const std::string host(searchHost(market.store));
    HostDayState state = circuits.load(host, day).value_or(HostDayState{});
    if (!state.stopped) {
        state.stopped = reason;
        circuits.save(host, day, state);
    }
    raiseHostAlert(reason, market, day);
}

std::optional<Instant> MeasurementRunner::nextDue(bool retries) const {
    const Instant current = now();
    const Day day = Day::of(current, calendar);
    const SampleBook book(ObservationStore::observations(*db, day));
    const std::vector<TrackingRow> rows = db->trackings();
    std::optional<Instant> earliest;
    for (const Slot& slot : DailyPlan::slots(day, rows)) {
        if (!retries) {
            // Failed samples are not waited for.
            bool failedBefore = false;
            for (const TrackedApp& app : book.needing(slot))
                failedBefore = failedBefore || book.find(*app.id, *slot.phrase.id, slot.sample) != nullptr;
            if (failedBefore)
                continue;
        }
        const std::optional<Instant> due = book.dueDate(slot, sampleSpacing, retryDelay);
        if (due && (!earliest || *due < *earliest))
            earliest = due;
    }
    if (!earliest)
        return std::nullopt;
    return std::max(*earliest, current);
}

}  // namespace quorvel
