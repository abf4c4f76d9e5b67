/*
 * Turns what a store's autocomplete showed for a term into a popularity value, saves it, and reads
 * back the figure to show. `estimate` searches through PopularityEstimator, has `made` compute the
 * value with `valueFor`, and saves the result; `figures` takes Apple's numbers first and fills the
 * gaps with saved estimates. `termKey` builds on `words`, so a change to either changes which
 * spellings count as the same term.
 */
#include "QuorvelCore/Search/PopularityEstimate.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase+Popularity.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Search/PopularityEstimator.h"
#include "QuorvelCore/Search/SuggestionBook.h"

namespace quorvel {

// Both numbers are needed; with either missing the term counts as never suggested. They count from
// 1, so letters 1 and place 1 subtract nothing and give firstSuggestion, while letters 3 and place
// 2 subtract perLetter twice and perPlace once.
int64_t PopularityEstimate::valueFor(std::optional<int64_t> letters, std::optional<int64_t> place) {
    if (!letters || !place)
        return neverSuggested;
    const int64_t extra = std::max<int64_t>(*letters, 1) - 1;
    const int64_t below = std::max<int64_t>(*place, 1) - 1;
    return std::clamp(firstSuggestion - perLetter * extra - perPlace * below, suggestedFloor,
                      firstSuggestion);
}

PopularityEstimate PopularityEstimate::made(std::optional<int64_t> letters, std::optional<int64_t> place,
                                            std::optional<std::string> typed, Day day) {
    return PopularityEstimate{valueFor(letters, place), letters, place, std::move(typed), day};
}

// The comparison is strict: an estimate exactly `lifetime` days old is already stale, one made a
// day later is still fresh.
bool PopularityEstimate::isFresh(Day on) const {
    return day > on.adding(-lifetime);
}

}  // namespace quorvel

namespace quorvel::PopularityEstimates {

std::vector<std::string> words(std::string_view term) {
    std::vector<std::string> pieces;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            pieces.push_back(std::move(word));
        // A moved-from string holds an unspecified value, so this clear is what makes the next
        // word start empty.
        word.clear();
    };
    for (char c : term) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            flush();
        else
            word += c;
    }
    // The last word has no white space after it to flush it.
    flush();
    return pieces;
}

std::string termKey(std::string_view term) {
    std::string joined;
    for (const std::string& word : words(term)) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return folded(joined);
}

std::optional<PopularityFigure> figure(std::string_view term, const Market& market,
                                       const QuorvelDatabase& db) {
    return figures({FigureAsked{term, &market}}, db).front();
}

std::vector<std::optional<PopularityFigure>> figures(const std::vector<FigureAsked>& asked,
                                                     const QuorvelDatabase& db) {
    std::vector<std::optional<PopularityFigure>> result(asked.size());
    std::vector<PopularityStore::TermIn> apple;
    // `apple` holds only some of the questions, so appleAt[j] remembers where answer j belongs.
    // For Mac, App Store and Play asked in that order, `apple` has one entry and appleAt is {1}.
    std::vector<size_t> appleAt;
    for (size_t i = 0; i < asked.size(); ++i)
        if (PopularityFigure::applesFigureCounts(asked[i].market->store)) {
            apple.push_back({asked[i].term, asked[i].market->country});
            appleAt.push_back(i);
        }
    if (!apple.empty()) {
        const std::vector<std::optional<int64_t>> found = PopularityStore::popularities(db, apple);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[appleAt[j]].emplace().value = *found[j];
    }
    // The rest by store: an estimate is kept per store.
    std::map<Store, std::vector<size_t>> byStore;
    // An App Store term Apple has no number for is still empty here, so it joins the Mac and Play
    // terms in looking for an estimate.
    for (size_t i = 0; i < asked.size(); ++i)
        if (!result[i])
            byStore[asked[i].market->store].push_back(i);
    for (const auto& [store, indexes] : byStore) {
        std::vector<PopularityStore::TermIn> terms;
        for (size_t i : indexes)
            terms.push_back({asked[i].term, asked[i].market->country});
        std::vector<std::optional<PopularityEstimate>> found =
            PopularityStore::popularityEstimates(db, store, terms);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[indexes[j]].emplace().value.emplace<PopularityEstimate>(std::move(*found[j]));
    }
    return result;
}

std::optional<PopularityEstimate> estimate(std::string_view term, SuggestionBook& book,
                                           const QuorvelDatabase& db, Day today, Instant now) {
    const std::optional<PopularityEstimator::Finding> finding = PopularityEstimator::find(term, book);
    // No usable answer is not the same as never suggested: nothing is saved, so an earlier
    // estimate stays as it was.
    if (!finding)
        return std::nullopt;
    PopularityEstimate made = PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today);
    if (const auto* suggested = finding->suggested())
        made = PopularityEstimate::made(suggested->letters, suggested->place, suggested->typed, today);
    PopularityStore::savePopularityEstimate(db, made, term, book.market().store, book.market().country, now);
    return made;
}

}  // namespace quorvel::PopularityEstimates
