/*
 * Finds the fewest typed letters after which a store suggests a term, by a binary search over the
 * term's prefixes. `prefixes` lists what can be typed, `cut` places lists the book already knows
 * among them, and `place` tells whether a list holds the term. `find` narrows the range with the
 * known lists first, then asks the book for the rest.
 */
#include "QuorvelCore/Search/PopularityEstimator.h"

#include <algorithm>
#include <map>

#include <unicode/uchar.h>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/SuggestionBook.h"

namespace quorvel::PopularityEstimator {

namespace {

// Whether the text ends in any Unicode white space, as `prefixes` splits at: a list typed under
// "photo" and a no-break space stands for the space before the next word.
bool endsInSpace(std::string_view text) {
    const std::vector<UTF8Scalar> scalars = utf8Scalars(text);
    return !scalars.empty() && scalars.back().value >= 0 && u_isUWhiteSpace(scalars.back().value);
}

}  // namespace

// The joining space is added together with the next word's first letter, so no prefix ends in a
// space: "new york" has 7 prefixes, the fourth being "new y". Whole UTF-8 sequences are added, so
// no character is split.
std::vector<std::string> prefixes(std::string_view term) {
    std::vector<std::string> result;
    std::string typed;
    for (const std::string& word : PopularityEstimate::words(term)) {
        if (!typed.empty())
            typed += ' ';
        for (size_t at = 0; at < word.size();) {
            const size_t length = utf8SequenceAt(word, at).length;
            typed.append(word, at, length);
            result.push_back(typed);
            at += length;
        }
    }
    return result;
}

std::optional<Cut> cut(std::string_view typed, const std::vector<std::string>& prefixes) {
    const bool spaced = endsInSpace(typed);
    const std::vector<std::string> own = PopularityEstimator::prefixes(typed);
    const size_t n = own.size();
    if (n == 0 || prefixes.size() < n)
        return std::nullopt;
    const std::string key = PopularityEstimate::termKey(own.back());
    // Comparing the last prefix is enough, as it contains all the earlier letters.
    if (PopularityEstimate::termKey(prefixes[n - 1]) != key)
        return std::nullopt;
    if (!spaced)
        return Cut{static_cast<int64_t>(n), false};
    // "new " fits "new york", whose fourth prefix "new y" continues with a space, and gives 3
    // letters, spaced. It does not fit "newton", where "newt" follows.
    if (prefixes.size() > n && PopularityEstimate::termKey(prefixes[n]).starts_with(key + " "))
        return Cut{static_cast<int64_t>(n), true};
    return std::nullopt;
}

std::optional<int64_t> place(std::string_view term, const std::vector<std::string>& list) {
    const std::string key = PopularityEstimate::termKey(term);
    for (size_t i = 0; i < list.size(); ++i)
        if (PopularityEstimate::termKey(list[i]) == key)
            return static_cast<int64_t>(i + 1);
    return std::nullopt;
}

std::optional<Finding> find(std::string_view term, SuggestionBook& book) {
    const std::vector<std::string> typed = prefixes(term);
    if (typed.empty())
        return std::nullopt;
    const int64_t all = static_cast<int64_t>(typed.size());
    auto holds = [&](const std::vector<std::string>& list) { return place(term, list).has_value(); };

    std::map<int64_t, std::vector<std::string>> memo;
    auto read = [&](int64_t letters) -> const std::vector<std::string>* {
        if (auto found = memo.find(letters); found != memo.end())
            return &found->second;
        std::optional<std::vector<std::string>> list = book.terms(typed[letters - 1]);
        // No answer differs from an empty list, which is a valid answer that lacks the term.
        // Pointers into `memo` stay valid while it grows, as std::map does not move its entries.
        if (!list)
            return nullptr;
        return &(memo[letters] = std::move(*list));
    };

    // What the lists known today already tell.
    int64_t low = 1;
    std::optional<int64_t> high;
    for (const auto& [prefix, list] : book.known()) {
        const std::optional<Cut> at = cut(prefix, typed);
        if (!at)
            continue;
        if (holds(list))
            high = std::min(high.value_or(all), at->letters + (at->spaced ? 1 : 0));
        else
            low = std::max(low, at->letters + 1);
        if (!at->spaced)
            memo[at->letters] = list;
    }
    if (!high) {
        const std::vector<std::string>* whole = read(all);
        if (!whole)
            return std::nullopt;
        if (!holds(*whole))
            return Finding::never();
        high = all;
    }
    // The answer lies from `low` to `high`. For 7 letters with the term first suggested after 3,
    // lists 7, 4, 2 and 3 are read and the range closes on 3.
    while (low < *high) {
        const int64_t mid = (low + *high) / 2;
        const std::vector<std::string>* list = read(mid);
        if (!list)
            return std::nullopt;
        if (holds(*list))
            high = mid;
        else
            low = mid + 1;
    }
    const std::vector<std::string>* list = read(*high);
    if (!list)
        return std::nullopt;
    // `high` may rest on a spaced list alone, so the list read for it can still lack the term;
    // that gives no finding.
    const std::optional<int64_t> at = place(term, *list);
    if (!at)
        return std::nullopt;
    return Finding::suggested(*high, *at, typed[*high - 1]);
}

}  // namespace quorvel::PopularityEstimator
