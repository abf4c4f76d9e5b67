// Gathering the autocomplete lists of an app's tracked words and marking a facts pack's words with
// them.
#include <algorithm>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel::Demand {

namespace {

// The form both sides of a comparison take, so "Été" matches "été" whether the accent is composed
// or not. It folds the way prefixes() does when it drops repeated queries.
std::string comparable(std::string_view text) {
    return lowercased(composed(std::string(text)));
}

}  // namespace

// False also comes back when nothing was gathered, which says nothing about the word; apply()
// rules that case out before it calls this.
bool isSuggested(std::string_view word, const Gathered& gathered) {
    const std::string wanted = comparable(word);
    for (const auto& [prefix, list] : gathered)
        for (const std::string& suggestion : list)
            if (comparable(suggestion) == wanted)
                return true;
    return false;
}

Gathered gather(const QuorvelDatabase& db, const TrackedApp& app, const std::vector<std::string>& countries,
                const SearchService* search, Day today, Instant now) {
    // What is gathered so far is what gets returned: each failure below leaves one prefix, or one
    // market's kept lists, out instead of ending the call.
    Gathered result;
    if (!app.id)
        return result;
    std::vector<TrackingRow> rows;
    try {
        rows = db.trackings();
    } catch (const CancellationError&) {
        // A cancellation passes through, here and in the two handlers below, while other errors of
        // the database count as nothing read.
        throw;
    } catch (const Error&) {
        return result;
    }
    std::vector<std::pair<Market, std::vector<std::string>>> markets;
    for (const TrackingRow& row : rows) {
        const Market& market = row.phrase.market;
        if (row.app.id != app.id ||
            std::find(countries.begin(), countries.end(), market.country) == countries.end())
            continue;
        // Markets stay in the order of their first tracking, and that order decides which one
        // answers a prefix they share.
        auto found = std::find_if(markets.begin(), markets.end(),
                                  [&](const auto& entry) { return entry.first == market; });
        if (found == markets.end())
            found = markets.insert(markets.end(), {market, {}});
        found->second.push_back(row.phrase.text);
    }
    for (const auto& [market, texts] : markets) {
        const std::string key = cacheKey(market);
        Gathered kept;
        try {
            kept = SuggestionStore::suggestions(db, today, key);
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
        }
        for (const std::string& prefix : prefixes(texts)) {
            // The result is keyed by the prefix alone: when two markets both track "photo", the
            // first one's list stands for both. A prefix left unanswered is not in the result, so
            // the next market may still ask for it.
            if (result.contains(prefix))
                continue;
            if (const auto stored = kept.find(prefix); stored != kept.end()) {
                result[prefix] = stored->second;
                continue;
            }
            if (!search)
                continue;
            std::optional<std::vector<std::string>> answer = search->suggestions(prefix, market);
            if (!answer)
                continue;
            try {
                SuggestionStore::saveSuggestions(db, today, key, prefix, *answer, now);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
                // Kept or not, the list serves this call.
            }
            // Moved only now, since the save above still reads the list.
            result[prefix] = std::move(*answer);
        }
    }
    return result;
}

// Keys are looked up in their written form. For "photo editor" the prefixes are "photo editor" and
// "photo"; if either was gathered, the word is marked true or false by a search through all the
// lists, otherwise it stays without a value.
void apply(const Gathered& gathered, FactsPack& pack) {
    pack.suggestions = gathered;
    for (FactWord& word : pack.words) {
        const std::vector<std::string> own = prefixes({word.text});
        const bool known =
            std::any_of(own.begin(), own.end(), [&](const std::string& p) { return gathered.contains(p); });
        word.suggested = known ? std::optional(isSuggested(word.text, gathered)) : std::nullopt;
    }
}

}  // namespace quorvel::Demand
