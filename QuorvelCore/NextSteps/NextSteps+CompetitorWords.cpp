// The competitor-words rule: words that at least two apps ranked above the app use on at least two
// of its keywords in a country, which the app neither shows nor tracks; advise tracking them.
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NameBrands.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::NextSteps {

namespace {

// What is known of one word. It is filled for a single country first, then several of these are
// merged into one for the whole app.
struct Usage {
    struct Place {
        std::string name;
        int64_t rank = 0;
    };
    std::map<std::string, Place> apps;  // by store id
    // Views of the keywords' texts in the context's rows, which outlive the rule: one copy of each
    // keyword per word it shows would be tens of megabytes on a power user's file.
    std::set<std::string_view> keywords;
    // The countries, tracking targets and popularity are filled only in the merge and stay empty
    // while a country is read.
    std::vector<std::string> countries;
    std::vector<TrackTarget> track;
    std::optional<int64_t> popularity;
    const std::string_view* lastKeyword = nullptr;  // the keyword added last, while a country is read
};

void addWords(std::set<std::string>& into, const std::vector<std::string>& words) {
    into.insert(words.begin(), words.end());
}

// The entry's id, name and subtitle in one text: the same entry comes back on keyword after keyword.
std::string entryKey(const SearchEntry& entry) {
    // The control characters keep the parts apart, so text moving from one part to the next gives
    // another key. '\1' is added even for an empty subtitle, which therefore differs from no
    // subtitle.
    std::string key = entry.id + '\0' + entry.name;
    if (entry.subtitle)
        key += '\1' + *entry.subtitle;
    return key;
}

// The words used widely enough in one country, with their popularities there.
struct CountryWords {
    // The two vectors run in parallel: popularities[i] belongs to widely[i].
    std::vector<std::pair<std::string, Usage>> widely;
    std::vector<std::optional<int64_t>> popularities;
};

// Collects the results above the app for each keyword, works out which words may be advised, then
// counts the apps and keywords behind each word. It runs on several threads at once, one country
// each, so it must change nothing shared except through the guarded word splits.
CountryWords countryWords(const NextStepsContext& context, const std::string& country,
                          const std::vector<const TrackingRow*>& rows, const std::set<std::string>& ownName) {
    CountryWords found;
    WordSplits& split = context.splits;
    const Day yesterday = context.today.adding(-1);
    // Without a listing there is no telling which words the app already shows, so the country
    // yields nothing.
    const auto listing = context.listings.find(country);
    if (listing == context.listings.end())
        return found;
    std::set<std::string> listingWords;
    addWords(listingWords, split.words(listing->second.first));
    addWords(listingWords, split.words(listing->second.second));
    addWords(listingWords, split.words(listing->second.keywords.value_or("")));
    // All tracked keywords count here, even those the loop below skips for want of an id or a good
    // enough rank.
    std::set<std::string> trackedWords;
    for (const TrackingRow* row : rows)
        addWords(trackedWords, split.words(row->phrase.text));

    // Each keyword's results above the app, as kept in the context.
    std::vector<std::pair<std::string_view, std::span<const SearchEntry>>> above;
    for (const TrackingRow* row : rows) {
        if (!row->phrase.id)
            continue;
        // Today's final status wins and yesterday's stands in for it; anything older is ignored.
        std::optional<DayStatus> final = context.history.finalOn(*row->phrase.id, context.today);
        if (!final)
            final = context.history.finalOn(*row->phrase.id, yesterday);
        const auto* measured = final ? final->status.get<ObservationStatus::Measured>() : nullptr;
        // A day without a measured rank gives no "above" to look at, and neither does a rank
        // beyond wordsFromTheTop.
        if (!measured || measured->rank > wordsFromTheTop)
            continue;
        const auto found = context.tops.find(*row->phrase.id);
        std::span<const SearchEntry> entries;
        if (found != context.tops.end()) {
            // Rank 4 gives the 3 results before it, rank 25 is capped at 10 and rank 1 gives none.
            // The max keeps a rank of 0 from turning into a huge unsigned count.
            const size_t count =
                std::min<size_t>(static_cast<size_t>(std::max<int64_t>(measured->rank - 1, 0)), 10);
            // The stored list may be shorter than the count, and first() must not be asked for
            // more than it holds. The span only points into the context's results, so nothing is
            // copied.
            entries = std::span(found->second.entries).first(std::min(count, found->second.entries.size()));
        }
        above.emplace_back(row->phrase.text, entries);
    }

    // One-word brands before a separator, unless the word is ordinary somewhere here.
    std::vector<NamedApp> named;
    // Each distinct entry goes to the brand search once, however many keywords it appears on, and
    // the user's own apps are left out.
    std::unordered_set<std::string> met;
    for (const auto& [keyword, entries] : above)
        for (const SearchEntry& entry : entries)
            if (!context.mine.contains(entry.id) && met.insert(entryKey(entry)).second)
                named.push_back({entry.name, entry.subtitle});
    const std::set<std::string> brands = nameBrands(named, split);

    // Whether a word of the results may be advised here, worked out once per word.
    std::unordered_map<std::string, bool> advisable;
    // The entry is first stored as false and overwritten only when newly added, so the set lookups
    // run once per word. A word is turned down if it is a brand, is already in the listing, the
    // tracked keywords or the app's own name, or forms a plural pair with a listing word.
    const auto mayAdvise = [&](const std::string& word) {
        const auto [at, added] = advisable.try_emplace(word, false);
        if (added)
            at->second = NextSteps::isSearchWord(word) && !brands.contains(word) &&
                         !listingWords.contains(word) && !trackedWords.contains(word) &&
                         !isPluralPair(word, listingWords) && !ownName.contains(word);
        return at->second;
    };

    // Each entry's name as shown and its words that may be advised, in word order, read once.
    struct Read {
        std::string shown;
        std::vector<std::string> words;
    };
    std::unordered_map<std::string, Read> reads;
    // The returned reference stays valid as the map grows, since an unordered_map does not move
    // its elements when it rehashes.
    const auto read = [&](const SearchEntry& entry) -> const Read& {
        const auto [at, added] = reads.try_emplace(entryKey(entry));
        if (added) {
            at->second.shown = context.name(entry, country);
            std::set<std::string> entryWords;
            addWords(entryWords, split.words(at->second.shown));
            addWords(entryWords, split.words(entry.subtitle.value_or("")));
            // Filtering at this point means the counting loop below sees only words that may be
            // advised.
            for (const std::string& word : entryWords)
                if (mayAdvise(word))
                    at->second.words.push_back(word);
        }
        return at->second;
    };

    // The ordered map makes the words, and so the popularity request built from them, come out in
    // a fixed order.
    std::map<std::string, Usage> here;
    for (const auto& [keyword, entries] : above)
        for (size_t i = 0; i < entries.size(); ++i) {
            const SearchEntry& entry = entries[i];
            if (context.mine.contains(entry.id))
                continue;
            const Read& seen = read(entry);
            // The place is the position in the results counted from 1, so index 0 is rank 1.
            const auto place = static_cast<int64_t>(i + 1);
            for (const std::string& word : seen.words) {
                Usage& usage = here[word];
                const auto recorded = usage.apps.find(entry.id);
                // An app counts once per word however many keywords it shows up on. Its best place
                // is kept: 5 on one keyword and 2 on another leave 2.
                if (recorded == usage.apps.end())
                    usage.apps.emplace(entry.id, Usage::Place{seen.shown, place});
                else
                    recorded->second.rank = std::min(recorded->second.rank, place);
                // A keyword's entries share many words: each keyword goes in once, not once an entry.
                if (usage.lastKeyword != &keyword) {
                    usage.keywords.insert(keyword);
                    usage.lastKeyword = &keyword;
                }
            }
        }

    std::vector<PopularityStore::TermIn> asked;
    // Both thresholds have to be met: a word used by many apps on a single keyword is dropped, and
    // so is one that a single app shows on many keywords.
    for (auto& [word, usage] : here)
        if (usage.apps.size() >= static_cast<size_t>(appsUsingWord) &&
            usage.keywords.size() >= static_cast<size_t>(keywordsShowingWord)) {
            asked.push_back({word, country});
            // The pointer leads into `above`, which ends with this function, so it must not travel
            // with the result.
            usage.lastKeyword = nullptr;
            // `asked` and `widely` grow together, which is what lets the caller match popularities
            // to words by index.
            found.widely.emplace_back(word, std::move(usage));
        }
    found.popularities = PopularityStore::popularities(*context.db, asked);
    return found;
}

}  // namespace

// Groups the rows by country, reads the countries in parallel, merges their words in country order
// and turns the strongest into steps. The thresholds are applied inside each country, so a word
// that is too rare in every country is not rescued by adding the countries up.
std::vector<NextStep> competitorWords(const NextStepsContext& context) {
    // Holds pointers into the context's rows. A country enters the map only with a row, so its
    // list is never empty and front() below is valid.
    std::map<std::string, std::vector<const TrackingRow*>> byCountry;
    for (const TrackingRow& row : context.rows)
        byCountry[row.phrase.market.country].push_back(&row);
    std::vector<std::string> countries;
    for (const auto& [country, rows] : byCountry)
        countries.push_back(country);
    countries = ReadModels::sortedCountries(countries);

    std::set<std::string> ownName;
    addWords(ownName, context.splits.words(context.app.displayName()));
    // Each country on a thread of its own (the word splits are guarded), put together in country order.
    std::vector<CountryWords> inCountry(countries.size());
    {
        TaskGroup group;
        // Each task writes only to its own element of a vector sized beforehand, so the results
        // need no lock. The index is captured by value because the loop goes on changing it, and
        // the map is read with at(), which cannot insert.
        for (size_t index = 0; index < countries.size(); ++index)
            group.spawn([&, index] {
                inCountry[index] =
                    countryWords(context, countries[index], byCountry.at(countries[index]), ownName);
            });
        // The merge reads every element, so all countries must be finished first.
        group.wait();
    }
    std::map<std::string, Usage> words;
    for (size_t index = 0; index < countries.size(); ++index) {
        const std::string& country = countries[index];
        const Market& market = byCountry.at(country).front()->phrase.market;
        const CountryWords& here = inCountry[index];
        for (size_t w = 0; w < here.widely.size(); ++w) {
            const auto& [word, usage] = here.widely[w];
            Usage& merged = words[word];
            for (const auto& [storeID, place] : usage.apps) {
                // Here the whole place is replaced and not just its rank, so the name shown is the
                // one from the country where the app ranked best.
                const auto known = merged.apps.find(storeID);
                if (known == merged.apps.end())
                    merged.apps.emplace(storeID, place);
                else if (place.rank < known->second.rank)
                    known->second = place;
            }
            // Keywords are compared by text, so the same keyword tracked in two countries counts
            // once.
            merged.keywords.insert(usage.keywords.begin(), usage.keywords.end());
            merged.countries.push_back(country);
            merged.track.push_back({word, word, market});
            const std::optional<int64_t>& popularity = here.popularities[w];
            // Keeps the highest popularity of all the countries and passes over unknown ones: 40,
            // unknown and 55 give 55.
            if (popularity && (!merged.popularity || *popularity > *merged.popularity))
                merged.popularity = popularity;
        }
    }

    std::vector<std::pair<std::string, const Usage*>> ranked;
    // The pointers lead into `words`, which must stay unchanged until the steps are built.
    for (const auto& [word, usage] : words)
        ranked.emplace_back(word, &usage);
    // More apps come first, then more keywords, then more countries, with the text as the last
    // tie-break. A word with 5 apps and 3 keywords goes before one with 4 apps and 9 keywords.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second->apps.size() != b.second->apps.size())
            return a.second->apps.size() > b.second->apps.size();
        if (a.second->keywords.size() != b.second->keywords.size())
            return a.second->keywords.size() > b.second->keywords.size();
        if (a.second->countries.size() != b.second->countries.size())
            return a.second->countries.size() > b.second->countries.size();
        return composed(a.first) < composed(b.first);
    });
    if (ranked.size() > static_cast<size_t>(wordsPerApp))
        ranked.resize(static_cast<size_t>(wordsPerApp));

    std::vector<NextStep> steps;
    for (const auto& [word, usage] : ranked) {
        // The id holds the app and the word but no country, so it stays the same when the word
        // spreads to another country.
        NextStep step("word|" + std::to_string(context.appID) + "|" + word, NextStep::Kind::competitorWord,
                      context.app, word, usage->countries);
        step.popularity = usage->popularity;
        // Negated because smaller orders come first: 5 apps and 3 keywords give {-5, -3}, which
        // precedes {-4, -9}.
        step.order = {-static_cast<double>(usage->apps.size()), -static_cast<double>(usage->keywords.size())};
        step.track = usage->track;
        std::vector<Usage::Place> places;
        for (const auto& [storeID, place] : usage->apps)
            places.push_back(place);
        // The map is ordered by store id, which means nothing to a reader, so the names are listed
        // by best rank instead.
        std::stable_sort(places.begin(), places.end(), [](const Usage::Place& a, const Usage::Place& b) {
            return a.rank != b.rank ? a.rank < b.rank : composed(a.name) < composed(b.name);
        });
        WordUsage who;
        for (const Usage::Place& place : places)
            who.apps.push_back(place.name);
        // The views are copied into strings here, so the finished step no longer depends on the
        // context's rows.
        who.keywords.assign(usage->keywords.begin(), usage->keywords.end());
        std::sort(who.keywords.begin(), who.keywords.end(),
                  [](const std::string& a, const std::string& b) { return composedOrder(a, b) < 0; });
        who.namesOnly = context.app.store == Store::googlePlay;
        step.usage = std::move(who);
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace quorvel::NextSteps
