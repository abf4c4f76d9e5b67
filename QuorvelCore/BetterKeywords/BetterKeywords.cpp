/*
 * Gathers terms worth trying for an app in a market, and the figures of its tracked texts that a
 * find is measured against. For candidates, the database overload collects tracked texts,
 * suggestions, competitor terms and top results, brands() names the words to refuse, and the other
 * overload filters, scores and cuts the list. For the baseline, marketTexts() picks distinct
 * texts, the two read functions append their figures, and median() sums those up. Terms are
 * compared through key() throughout, and lists of row pointers stay valid only as long as the
 * caller's rows.
 */
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"
#include "QuorvelCore/Competitors/TheirKeywords+Words.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/AppTitle.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/PopularityEstimates.h"

namespace quorvel::BetterKeywords {

namespace {

// Cuts at spaces and drops empty pieces, so "a  b" gives two words and an empty text none.
std::vector<std::string> spaced(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The name before the earliest of ":", " - " and " – ", trimmed; the whole name without any.
std::string shortName(std::string_view name) {
    size_t cut = name.size();
    // An absent separator gives npos, which never lowers the cut. "Lumo: Photo Editor" becomes
    // "Lumo", while "Well-Being" stays whole because the hyphen counts only between spaces.
    for (std::string_view separator :
         {std::string_view(":"), std::string_view(" - "), std::string_view(" \u2013 ")})
        cut = std::min(cut, name.find(separator));
    std::string_view kept = name.substr(0, cut);
    const size_t first = kept.find_first_not_of(" \t\n\r\v\f");
    if (first == std::string_view::npos)
        return {};
    const size_t last = kept.find_last_not_of(" \t\n\r\v\f");
    return std::string(kept.substr(first, last - first + 1));
}

// What has been gathered for one term key. `weights` is indexed by the value of Source, so its
// size has to cover each source used; `score` is the sum of the weights.
struct Entry {
    std::string term;
    int64_t score = 0;
    std::array<int64_t, 3> weights{};
};

}  // namespace

// Both sides of a comparison have to pass through here; a raw text looked up among keys may be
// missed.
std::string key(std::string_view text) {
    return PopularityEstimate::termKey(text);
}

// Works on its arguments alone, without the database. A term met in several places becomes one
// entry whose weights add up: one used by 2 competitor apps (6), present in one suggestion list
// (2) and in one top app's texts (1) scores 9.
std::vector<Candidate> candidates(const std::vector<CompetitorTerm>& competitors,
                                  const std::vector<std::vector<std::string>>& suggested,
                                  const std::vector<std::vector<std::optional<std::string>>>& tops,
                                  const std::set<std::string>& excluded, const std::set<std::string>& brands,
                                  int64_t limit) {
    std::unordered_set<std::string> excludedKeys;
    for (const std::string& text : excluded)
        excludedKeys.insert(key(text));
    std::unordered_set<std::string> brandKeys;
    for (const std::string& word : brands)
        brandKeys.insert(key(word));

    std::unordered_map<std::string, Entry> entries;
    // Refuses a term or adds its weight. Each source goes through here, so the same refusals hold
    // for competitor terms, suggestions and words from top apps.
    auto add = [&](std::string_view term, Source source, int64_t weight) {
        const std::string lower = lowercased(TheirKeywords::collapsed(term));
        const std::string termKey = key(lower);
        if (lower.empty())
            return;
        // A term with a title separator in it is refused whole rather than cut into parts.
        for (std::string_view separator : AppTitle::separators)
            if (lower.find(separator) != std::string::npos)
                return;
        const std::vector<std::string> words = spaced(termKey);
        // More than four words, too short a text, or a key on the excluded list ends it here.
        // Exclusion is for the whole term: with "photo editor" excluded, "photo" may still pass.
        if (spaced(lower).size() > 4 || !TheirKeywords::isLongEnough(lower) || excludedKeys.contains(termKey))
            return;
        // A single brand word anywhere in the term refuses all of it.
        for (const std::string& word : words)
            if (brandKeys.contains(word))
                return;
        const std::vector<std::string> fiche = Fiche::words(lower);
        // At least one word must be a search word; this also refuses a term from which
        // Fiche::words() yields nothing.
        if (std::none_of(fiche.begin(), fiche.end(),
                         [](const std::string& w) { return NextSteps::isSearchWord(w); }))
            return;
        // The first spelling met for a key is the one kept; later ones only add weight. Competitor
        // terms are added first, so their spelling wins over the others.
        auto [entry, added] = entries.try_emplace(termKey);
        if (added)
            entry->second.term = lower;
        entry->second.score += weight;
        entry->second.weights[static_cast<size_t>(source)] += weight;
    };

    // An app count below 1 is taken as 1, so that a listed term never enters with no weight or a
    // negative one.
    for (const CompetitorTerm& competitor : competitors)
        add(competitor.term, Source::competitor, 3 * std::max<int64_t>(competitor.apps, 1));
    for (const std::vector<std::string>& list : suggested) {
        // Renewed for each list: a repeat within one list adds nothing, while a term found in two
        // lists earns 2 twice.
        std::unordered_set<std::string> seen;
        for (const std::string& term : list)
            if (seen.insert(key(term)).second)
                add(term, Source::suggested, 2);
    }
    for (const std::vector<std::optional<std::string>>& texts : tops) {
        // Shared by all texts of one top app, so a word in both its name and its subtitle counts
        // once for that app.
        std::unordered_set<std::string> seen;
        for (const std::optional<std::string>& text : texts) {
            if (!text)
                continue;
            TheirKeywords::Words words = TheirKeywords::words(text);
            std::vector<std::string> all = std::move(words.words);
            all.insert(all.end(), words.pairs.begin(), words.pairs.end());
            for (const std::string& word : all)
                if (seen.insert(key(word)).second)
                    add(word, Source::topTen, 1);
        }
    }

    std::vector<std::pair<std::string, Candidate>> pairs;
    pairs.reserve(entries.size());
    for (auto& [termKey, entry] : entries) {
        // The source with the greatest weight is the one shown. The comparison is strict, so a tie
        // goes to the earlier of competitor, suggested, topTen: weights 3, 4 and 4 give suggested.
        Source source = Source::competitor;
        for (Source other : {Source::suggested, Source::topTen})
            if (entry.weights[static_cast<size_t>(other)] > entry.weights[static_cast<size_t>(source)])
                source = other;
        pairs.push_back({termKey, {entry.term, source, entry.score}});
    }
    // Higher score first, then more words, then the key. Keys are unique here, so the order is
    // complete and does not depend on how the unordered map happens to list its entries, which
    // matters because the limit cuts the tail.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        if (a.second.score != b.second.score)
            return a.second.score > b.second.score;
        const size_t wordsA = spaced(a.second.term).size();
        const size_t wordsB = spaced(b.second.term).size();
        if (wordsA != wordsB)
            return wordsA > wordsB;
        return a.first < b.first;
    });
    std::vector<Candidate> result;
    for (auto& [termKey, candidate] : pairs) {
        if (static_cast<int64_t>(result.size()) >= limit)
            break;
        result.push_back(std::move(candidate));
    }
    return result;
}

// Finds the words that serve as names rather than as search words. A word standing alone before a
// separator is taken for a brand, unless it also turns up as an ordinary word in another name or a
// subtitle: "Camera: Scan" suggests "camera", and "Best Camera" beside it takes that back.
std::set<std::string> brands(const TrackedApp& app, const std::vector<TrackedApp>& apps,
                             const std::vector<std::vector<std::optional<std::string>>>& tops) {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> named;
    // Each inner list is read as name, then subtitle; either may be absent.
    for (const std::vector<std::optional<std::string>>& top : tops)
        named.emplace_back(top.empty() ? std::nullopt : top[0], top.size() > 1 ? top[1] : std::nullopt);
    for (const TrackedApp& other : apps)
        if (!other.isMine && other.store == app.store)
            named.emplace_back(other.name, std::nullopt);

    std::set<std::string> brandWords;
    std::set<std::string> ordinary;
    for (const auto& [name, subtitle] : named) {
        std::optional<std::string> brand;
        if (name) {
            const std::string short_ = shortName(*name);
            if (short_ != *name) {
                const std::vector<std::string> words = Fiche::words(short_);
                // Two or more words before the separator are no brand, and are counted below as
                // ordinary words.
                if (words.size() == 1) {
                    brand = words.front();
                    brandWords.insert(key(*brand));
                }
            }
            for (const std::string& word : Fiche::words(*name))
                if (word != brand)
                    ordinary.insert(key(word));
        }
        if (subtitle)
            for (const std::string& word : Fiche::words(*subtitle))
                ordinary.insert(key(word));
    }
    // The user's own apps add brands but no ordinary words, so the rest of an own name cannot
    // clear a word of being a brand. A label counts only when it is a single word.
    for (const TrackedApp& own : apps) {
        if (!own.isMine || own.store != app.store)
            continue;
        const std::string short_ = shortName(own.name);
        if (short_ != own.name) {
            const std::vector<std::string> words = Fiche::words(short_);
            if (words.size() == 1)
                brandWords.insert(key(words.front()));
        }
        if (own.label && Fiche::words(*own.label).size() == 1)
            brandWords.insert(key(*own.label));
    }
    std::set<std::string> result;
    for (const std::string& word : brandWords)
        if (!ordinary.contains(word))
            result.insert(word);
    return result;
}

// Collects the inputs for the overload above, limited to this app's tracked rows in this market.
// An app without an id gives an empty list.
std::vector<Candidate> candidates(const QuorvelDatabase& db, const TrackedApp& app, const Market& market,
                                  const std::vector<TrackedApp>& apps,
                                  const std::vector<TrackingRow>& trackings, Day today, int64_t limit) {
    if (!app.id)
        return {};
    const std::string marketKey = Demand::cacheKey(market);
    std::vector<const TrackingRow*> mine;
    for (const TrackingRow& row : trackings)
        if (row.app.id == app.id && Demand::cacheKey(row.phrase.market) == marketKey)
            mine.push_back(&row);

    // `excluded` holds whole texts, `seeds` also their longer words. Tracking "photo editor" thus
    // bars that term itself, yet lets in suggestion lists whose prefix is "photo", "editor" or the
    // whole phrase.
    std::set<std::string> excluded;
    std::set<std::string> seeds;
    for (const TrackingRow* row : mine) {
        const std::string phraseKey = key(row->phrase.text);
        excluded.insert(phraseKey);
        seeds.insert(phraseKey);
        for (const std::string& word : spaced(phraseKey))
            if (TheirKeywords::isLongEnough(word))
                seeds.insert(word);
    }
    excluded.insert(key(app.name));
    excluded.insert(key(app.displayName()));

    // The map orders the prefixes in plain text order.
    std::vector<std::vector<std::string>> suggested;
    for (auto& [prefix, list] : OpportunityStore::suggestionLists(db, marketKey, today.adding(-13)))
        if (seeds.contains(key(prefix)))
            suggested.push_back(std::move(list));

    const std::vector<CompetitorTerm> competitors =
        OpportunityStore::competitorSearches(db, *app.id, market.country, today.adding(-27));

    // Store ids of the user's apps in this store, so that their own names and subtitles are not
    // mined for ideas.
    std::set<std::string> own;
    for (const TrackedApp& other : apps)
        if (other.isMine && other.store == app.store)
            own.insert(other.storeID);

    std::vector<std::vector<std::optional<std::string>>> tops;
    // Shared by all phrases: an app that ranks for several of them gives its words once, not once
    // per phrase.
    std::set<std::string> met;
    for (const TrackingRow* row : mine) {
        if (!row->phrase.id || row->since > today)
            continue;
        std::vector<SearchEntry> results = top(db, *row->phrase.id, today);
        if (results.size() > 10)
            results.resize(10);
        // Cuts the list at the app itself, so only those ranked above it count: at rank 4 the
        // three before it remain, at rank 1 none. When it is not among the ten, find_if gives the
        // end and all ten stay.
        const auto self = std::find_if(results.begin(), results.end(),
                                       [&](const SearchEntry& entry) { return entry.id == app.storeID; });
        results.erase(self, results.end());
        for (const SearchEntry& entry : results)
            if (!own.contains(entry.id) && met.insert(entry.id).second)
                tops.push_back({entry.name, entry.subtitle});
    }
    return candidates(competitors, suggested, tops, excluded, brands(app, apps, tops), limit);
}

// Falls back to the day before when today has no stored results, and gives an empty list when
// neither day has any.
std::vector<SearchEntry> top(const QuorvelDatabase& db, int64_t phraseID, Day today) {
    std::vector<SearchEntry> entries = ObservationStore::serp(db, today, phraseID);
    if (entries.empty())
        entries = ObservationStore::serp(db, today.adding(-1), phraseID);
    return entries;
}

std::map<int64_t, std::vector<SearchEntry>> tops(const QuorvelDatabase& db,
                                                 const std::vector<int64_t>& phraseIDs, Day today) {
    std::map<int64_t, std::vector<SearchEntry>> lists;
    for (auto& [phraseID, latest] : ObservationStore::latestSerps(db, today, phraseIDs))
        lists.emplace_hint(lists.end(), phraseID, std::move(latest.entries));
    return lists;
}

// The returned function refers to the map without copying it, so the map must outlive it. An id
// that is not in the map gives an empty list, the same as a phrase without results.
TopSource topsRead(const std::map<int64_t, std::vector<SearchEntry>>& read) {
    return [&read](int64_t phraseID) {
        const auto found = read.find(phraseID);
        return found == read.end() ? std::vector<SearchEntry>{} : found->second;
    };
}

std::vector<const TrackingRow*> marketTexts(const Market& market, const std::vector<TrackingRow>& rows) {
    return marketTexts(market, rowViews(rows));
}

// Keeps the first row of each text key in the market, in row order. Without this, a text tracked
// in several rows would weigh several times in the medians.
std::vector<const TrackingRow*> marketTexts(const Market& market,
                                            const std::vector<const TrackingRow*>& rows) {
    const std::string marketKey = Demand::cacheKey(market);
    std::set<std::string> seen;
    std::vector<const TrackingRow*> distinct;
    for (const TrackingRow* row : rows)
        if (Demand::cacheKey(row->phrase.market) == marketKey && seen.insert(key(row->phrase.text)).second)
            distinct.push_back(row);
    return distinct;
}

// The pointers go stale once the vector is changed in a way that moves its elements, or is
// destroyed.
std::vector<const TrackingRow*> rowViews(const std::vector<TrackingRow>& rows) {
    std::vector<const TrackingRow*> views;
    views.reserve(rows.size());
    for (const TrackingRow& row : rows)
        views.push_back(&row);
    return views;
}

// Adds to `into` without clearing it. Texts without a figure are skipped, so the sizes of the two
// lists tell how many real figures there are to compare with.
void readPopularities(const QuorvelDatabase& db, const std::vector<const TrackingRow*>& texts,
                      Baseline& into) {
    // Their figures are read at once.
    std::vector<PopularityEstimates::FigureAsked> asked;
    for (const TrackingRow* row : texts)
        asked.push_back({row->phrase.text, &row->phrase.market});
    for (const std::optional<PopularityFigure>& figure : PopularityEstimates::figures(asked, db)) {
        if (!figure)
            continue;
        if (const int64_t* apple = figure->apple())
            into.apple.push_back(*apple);
        else if (const PopularityEstimate* estimate = figure->estimate())
            into.estimated.push_back(estimate->value);
    }
}

// Adds one difficulty for each phrase whose top apps give a Competition. `top` decides where the
// results come from, so a caller can hand in lists read beforehand; fewToCompare() calls this part
// by part on the same Baseline.
void readDifficulties(const QuorvelDatabase& db, const Market& market,
                      const std::vector<const TrackingRow*>& texts, const TopSource& top, Baseline& into) {
    // The top ten ids of each phrase with an id, in row order: their store apps are read at once.
    std::vector<std::vector<std::string>> topIDs;
    for (const TrackingRow* row : texts) {
        if (!row->phrase.id)
            continue;
        std::vector<SearchEntry> results = top(*row->phrase.id);
        if (results.size() > 10)
            results.resize(10);
        std::vector<std::string>& ids = topIDs.emplace_back();
        for (const SearchEntry& entry : results)
            ids.push_back(entry.id);
    }
    std::vector<std::string> allIDs;
    for (const std::vector<std::string>& ids : topIDs)
        allIDs.insert(allIDs.end(), ids.begin(), ids.end());
    // Each id's row depends on that id's rows alone, so one read of all of them is each phrase's read.
    const std::map<std::string, StoreApp> stored =
        StoreAppStore::storeApps(db, market.store, allIDs, market.country);
    for (const std::vector<std::string>& ids : topIDs) {
        std::vector<std::optional<AppFace>> faces;
        for (const std::string& id : ids) {
            const auto found = stored.find(id);
            // An id without a stored app still takes its place, with a default AppFace, so that
            // there are as many faces as results.
            faces.push_back(found == stored.end() ? AppFace{} : found->second.face);
        }
        if (const std::optional<Competition> competition = Competition::of(faces))
            into.difficulty.push_back(Competition::difficulty(competition->medianReviews));
    }
}

// Reads the figures of all the market's distinct texts, where fewToCompare() stops as soon as it
// has enough.
Baseline baseline(const QuorvelDatabase& db, const Market& market, const std::vector<TrackingRow>& rows,
                  const TopSource& top) {
    const std::vector<const TrackingRow*> texts = marketTexts(market, rows);
    Baseline baseline;
    readPopularities(db, texts, baseline);
    readDifficulties(db, market, texts, top, baseline);
    return baseline;
}

// Takes its own copy, so sorting leaves the caller's list as it was. Below fewestTracked values
// there is no median at all; otherwise 10, 20, 40 gives 20, and 10, 20, 40, 50 gives 30.
std::optional<double> median(std::vector<int64_t> values) {
    if (static_cast<int64_t>(values.size()) < fewestTracked)
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return static_cast<double>(values[middle]);
    // Each value becomes a double before the sum, so two large integers cannot overflow and a half
    // is kept.
    return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2.0;
}

}  // namespace quorvel::BetterKeywords
