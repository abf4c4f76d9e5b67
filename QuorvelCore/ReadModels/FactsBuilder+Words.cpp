// The measured keywords of an app's facts pack, one country after another.
#include "QuorvelCore/ReadModels/FactsBuilder+Pack.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/FactsBuilder+Estimate.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::FactsBuilder {

namespace {

// The move's window, and the apps of a search kept.
constexpr int64_t moveWindow = 7;
constexpr size_t topApps = 10;

// The words built on one thread: a few tens of microseconds of a thread's start against each
// word's ten or so.
constexpr size_t wordsPerSlice = 64;
constexpr size_t mostSlices = 4;

std::string dayText(Day day) {
    return fmt::format("{:04d}-{:02d}-{:02d}", day.year, day.month, day.day);
}

// Today's listing read of the country, else the newest before today.
std::optional<ListingSnapshot> listingOf(const QuorvelDatabase& db, int64_t appID, const std::string& country,
                                         Day today) {
    if (std::optional<ListingSnapshot> read = ListingStore::snapshot(db, appID, country, today))
        return read;
    if (auto older = ListingStore::lastSnapshot(db, appID, country, today))
        return older->second;
    return std::nullopt;
}

struct Top {
    std::vector<FactRival> rivals;
    std::optional<Competition> competition;
};

Top topOf(const TrackedApp& app, const std::vector<SearchEntry>& results,
          const std::map<std::string, StoreApp>& known) {
    Top top;
    // Competition::of over the found apps' faces counts their ratings alone.
    std::vector<int64_t> ratingCounts;
    for (size_t i = 0; i < results.size(); ++i) {
        const SearchEntry& entry = results[i];
        const auto stored = known.find(entry.id);
        if (stored != known.end() && stored->second.face.ratingCount)
            ratingCounts.push_back(*stored->second.face.ratingCount);
        if (i >= topApps)
            continue;
        std::string name = entry.name;
        if (name.empty() && stored != known.end())
            name = stored->second.name;
        top.rivals.push_back(
            FactRival{static_cast<int64_t>(i) + 1, std::move(name), entry.subtitle, entry.id == app.storeID});
    }
    top.competition = Competition::ofCounts(std::move(ratingCounts));
    return top;
}

// The cells of the country's phrases, in their order.
std::vector<const ReadModels::TrackedCell*> inCountry(const std::vector<ReadModels::TrackedCell>& cells,
                                                      const std::string& country) {
    std::vector<const ReadModels::TrackedCell*> shown;
    for (const ReadModels::TrackedCell& tracked : cells)
        if (tracked.row.phrase.market.country == country && tracked.row.phrase.id)
            shown.push_back(&tracked);
    return shown;
}

// The rows of those cells (ReadModels::cellRows gives the cells' rows in the cells' order).
std::vector<const TrackingRow*> inCountry(const std::vector<const TrackingRow*>& rows,
                                          const std::string& country) {
    std::vector<const TrackingRow*> shown;
    for (const TrackingRow* row : rows)
        if (row->phrase.market.country == country && row->phrase.id)
            shown.push_back(row);
    return shown;
}

// What a country's words show, each kind read once for all of them: the results (the day's, else
// yesterday's), the found apps in them, the popularity figures, and the estimates of the words that
// no counted figure stands for. The figures and estimates are in the order of the words.
struct CountryReads {
    std::map<int64_t, ObservationStore::DatedSerp> results;
    std::map<std::string, StoreApp> known;
    std::vector<std::optional<int64_t>> popularity;
    std::vector<std::optional<PopularityEstimate>> estimates;

    static CountryReads read(const QuorvelDatabase& db, const TrackedApp& app,
                             const std::vector<const TrackingRow*>& shown, const std::string& country,
                             Day today) {
        CountryReads reads;
        std::vector<int64_t> phraseIDs;
        std::vector<PopularityStore::TermIn> terms;
        for (const TrackingRow* row : shown) {
            phraseIDs.push_back(*row->phrase.id);
            terms.push_back({row->phrase.text, country});
        }
        reads.results = ObservationStore::latestSerps(db, today, phraseIDs);
        std::vector<std::string> ids;
        for (const auto& [phraseID, dated] : reads.results)
            for (const SearchEntry& entry : dated.entries)
                ids.push_back(entry.id);
        if (!ids.empty())
            reads.known = StoreAppStore::storeApps(db, app.store, ids, country);
        reads.popularity = PopularityStore::popularities(db, terms);
        std::map<Store, std::vector<size_t>> estimated;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Store store = shown[i]->phrase.market.store;
            if (!(PopularityFigure::applesFigureCounts(store) && reads.popularity[i]))
                estimated[store].push_back(i);
        }
        reads.estimates.resize(shown.size());
        for (const auto& [store, places] : estimated) {
            std::vector<PopularityStore::TermIn> asked;
            for (size_t i : places)
                asked.push_back(terms[i]);
            const std::vector<std::optional<PopularityEstimate>> read =
                PopularityStore::popularityEstimates(db, store, asked);
            for (size_t k = 0; k < places.size(); ++k)
                reads.estimates[places[k]] = read[k];
        }
        return reads;
    }
};

}  // namespace

std::vector<FactWord> words(const QuorvelDatabase& db, const TrackedApp& app,
                            const std::vector<std::string>& countries, Day today) {
    std::vector<FactWord> words;
    if (!app.id)
        return words;
    // Only the countries' trackings, and of the history only their phrases on the days the words
    // look at: today and yesterday (the cell and the latest measure), and the days around a week
    // before either that the move's base is looked for on. The history is read beside each country's
    // listing, results, apps and figures and the best ranks.
    std::optional<History> history;
    std::vector<TrackingRow> trackings;
    std::map<int64_t, LatestSample> samples;
    std::map<int64_t, ObservationStore::BestFinal> best;
    // Each country's listing lines; none where its listing was never read.
    std::vector<std::vector<FicheLine>> sheets(countries.size());
    std::vector<CountryReads> reads(countries.size());
    std::optional<std::vector<ReadModels::TrackedCell>> cells;
    {
        // Before the groups, which may join their children on leaving.
        std::vector<const TrackingRow*> rows;
        std::vector<int64_t> phraseIDs;
        TaskGroup byPhrases;
        TaskGroup reading;
        trackings = db.trackings(*app.id, countries);
        rows = ReadModels::cellRows(trackings, app, today);
        for (const TrackingRow* row : rows)
            phraseIDs.push_back(*row->phrase.id);
        reading.spawn([&] {
            history.emplace(db, *app.id,
                            std::vector<std::pair<Day, Day>>{
                                {today.adding(-(moveWindow + 3)), today.adding(-(moveWindow - 2))},
                                {today.adding(-1), today}},
                            phraseIDs);
        });
        for (size_t c = 0; c < countries.size(); ++c)
            byPhrases.spawn([&, c] {
                if (std::optional<ListingSnapshot> read = listingOf(db, *app.id, countries[c], today))
                    sheets[c] = Fiche::lines(*read, app.store);
                reads[c] = CountryReads::read(db, app, inCountry(rows, countries[c]), countries[c], today);
            });
        // The lowest measured rank of each phrase and its earliest day, one index step a phrase.
        byPhrases.spawn([&] {
            best = ObservationStore::bestFinals(db, *app.id, phraseIDs, Day{2000, 1, 1}, today);
        });
        samples = TodayReadStore::latestSamples(db, *app.id, today);
        // The cells once the history is read, while the reads by phrase may still run.
        reading.wait();
        cells = ReadModels::cells(*history, trackings, samples, app, today);
        byPhrases.wait();
    }
    // Each word is built from what was read alone, so the words are built in a few slices at once,
    // each into its own places; the competition's texts are the prompt's French.
    struct Shown {
        size_t country;
        size_t place;  // among the country's words, as its figures are ordered
        const ReadModels::TrackedCell* tracked;
    };
    std::vector<Shown> shown;
    for (size_t c = 0; c < countries.size(); ++c) {
        const std::vector<const ReadModels::TrackedCell*> ofCountry = inCountry(*cells, countries[c]);
        for (size_t i = 0; i < ofCountry.size(); ++i)
            shown.push_back({c, i, ofCountry[i]});
    }
    const std::vector<SearchEntry> noResults;
    auto wordOf = [&](const Shown& at) {
        const size_t c = at.country;
        const ReadModels::TrackedCell& tracked = *at.tracked;
        const Phrase& phrase = tracked.row.phrase;
        const std::optional<ObservationStatus>& status = tracked.cell.status;
        FactWord word;
        word.id = *phrase.id;
        word.text = phrase.text;
        word.concept_ = tracked.row.concept_.label;
        if (auto found = best.find(*phrase.id); found != best.end()) {
            word.best = found->second.rank;
            word.bestDay = dayText(found->second.day);
        }
        const auto listed = reads[c].results.find(*phrase.id);
        Top top =
            topOf(app, listed == reads[c].results.end() ? noResults : listed->second.entries, reads[c].known);
        word.top = std::move(top.rivals);
        word.status = FactsBuilder::status(status);
        if (status)
            if (const auto* measured = status->get<ObservationStatus::Measured>())
                word.rank = measured->rank;
        word.cap = searchCap(phrase.market.store);
        if (status)
            word.day = dayText(tracked.cell.day);
        if (const std::optional<DayStatus> latest = history->latestObservation(*phrase.id, today))
            if (const std::optional<DayStatus> base =
                    history->baseObservation(*phrase.id, latest->day, moveWindow)) {
                const auto* now = latest->status.get<ObservationStatus::Measured>();
                const auto* then = base->status.get<ObservationStatus::Measured>();
                if (now && then)
                    word.move7 = History::overlaps(*latest, *base) ? 0 : then->rank - now->rank;
            }
        word.place = sheets[c].empty() ? "inconnu"
                                       : FactsBuilder::place(Fiche::place(phrase.text, sheets[c]), app.store);
        word.popularity = reads[c].popularity[at.place];
        if (top.competition)
            word.competition = FactsBuilder::competition(*top.competition);
        if (countries.size() > 1)
            word.country = countries[c];
        word.reading = FactReading{status, std::nullopt, std::nullopt};
        if (top.competition)
            word.reading->medianReviews = top.competition->medianReviews;
        if (const std::optional<PopularityEstimate>& estimate = reads[c].estimates[at.place]) {
            word.reading->estimate = *estimate;
            word.estimate = FactsBuilder::estimate(*estimate);
        }
        return word;
    };
    words.resize(shown.size());
    auto buildSlice = [&](size_t from, size_t to) {
        Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::fr), [&] {
            for (size_t k = from; k < to; ++k)
                words[k] = wordOf(shown[k]);
        });
    };
    const size_t slices = std::clamp<size_t>(shown.size() / wordsPerSlice, 1, mostSlices);
    const size_t sliceSize = (shown.size() + slices - 1) / slices;
    {
        TaskGroup building;
        for (size_t from = sliceSize; from < shown.size(); from += sliceSize)
            building.spawn([&, from] { buildSlice(from, std::min(shown.size(), from + sliceSize)); });
        buildSlice(0, std::min(shown.size(), sliceSize));
        building.wait();
    }
    return words;
}

}  // namespace quorvel::FactsBuilder
