/*
 * Turns a competitor's texts and several term lists into one ordered list of terms to search.
 * `words` cuts a name or subtitle into single words and neighbouring pairs; `candidates` offers
 * those and the given lists, in order of priority, to one `Offering`. That object holds the keys
 * seen so far and the result, so the earliest source keeps a term and the limit falls on the later
 * ones.
 */
#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_set>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/TheirKeywords+Words.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/AppTitle.h"

namespace quorvel::TheirKeywords {

namespace {

// The token without punctuation and symbols at either end.
std::string_view stripped(std::string_view token) {
    // Walks whole scalars but cuts at their byte offsets, so a multi-byte character is not split.
    // Marks inside stay: "(to-do)" gives "to-do". The result is a view into the token, which must
    // outlive it.
    const std::vector<UTF8Scalar> scalars = utf8Scalars(token);
    size_t first = 0;
    size_t last = scalars.size();
    while (first < last && isPunctuationOrSymbol(scalars[first].value))
        ++first;
    while (last > first && isPunctuationOrSymbol(scalars[last - 1].value))
        --last;
    if (first == last)
        return {};
    return token.substr(scalars[first].start, scalars[last - 1].end - scalars[first].start);
}

class Offering {
  public:
    // Tracked keys go into the same set as offered ones, so a tracked term is refused just as a
    // repeat is.
    Offering(const std::vector<std::string>& tracked, int64_t limit) : limit_(std::max<int64_t>(limit, 0)) {
        for (const std::string& term : tracked)
            seen_.insert(foldedKey(term));
    }
    void offer(std::string_view term, TheirKeywords::Source source) {
        std::string plain = collapsed(term);
        if (static_cast<int64_t>(result_.size()) >= limit_ || !isLongEnough(plain))
            return;
        // The insertion both tests and records the key. After "Photo Editor" from the measured
        // terms, "photo editor" from the name is dropped, and the first spelling and source stay.
        if (!seen_.insert(foldedKey(plain)).second)
            return;
        result_.push_back({std::move(plain), source});
    }
    // Moves the list out, hence callable only on an `Offering` that is given up.
    std::vector<Candidate> result() && { return std::move(result_); }

  private:
    const int64_t limit_;
    std::unordered_set<std::string> seen_;
    std::vector<Candidate> result_;
};

}  // namespace

Words words(const std::optional<std::string>& text) {
    Words made;
    for (const std::string& part : parts(text.value_or(""))) {
        // Begins empty for each part, so a pair does not join the end of one part to the start of
        // the next.
        std::optional<std::string> previous;
        for (const std::string& token : PopularityEstimate::words(part)) {
            const std::string word = lowercased(stripped(token));
            // A refused token also breaks the chain: of the tokens A, x, B, C with x refused, the
            // only pair is "b c", not "a b".
            if (!isLongEnough(word) || littleWords().contains(foldedKey(word))) {
                previous.reset();
                continue;
            }
            made.words.push_back(word);
            if (previous)
                made.pairs.push_back(*previous + " " + word);
            previous = word;
        }
    }
    return made;
}

std::string foldedKey(std::string_view term) {
    return PopularityEstimate::termKey(term);
}

std::string collapsed(std::string_view term) {
    std::string joined;
    for (const std::string& word : PopularityEstimate::words(term)) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

std::vector<Candidate> candidates(const std::string& name, const std::optional<std::string>& subtitle,
                                  const std::vector<std::string>& measured,
                                  const std::vector<std::vector<std::string>>& suggested,
                                  const std::vector<std::vector<std::string>>& yours,
                                  const std::vector<std::string>& tracked, int64_t limit) {
    Offering offering(tracked, limit);
    const Words fromName = words(name);
    const Words fromSubtitle = words(subtitle);
    for (const std::string& term : measured)
        offering.offer(term, TheirKeywords::Source::measured);
    for (const std::string& term : fromName.pairs)
        offering.offer(term, TheirKeywords::Source::name);
    for (const std::string& term : fromSubtitle.pairs)
        offering.offer(term, TheirKeywords::Source::subtitle);
    for (const std::string& term : fromName.words)
        offering.offer(term, TheirKeywords::Source::name);
    for (const std::string& term : fromSubtitle.words)
        offering.offer(term, TheirKeywords::Source::subtitle);

    // Pointers spare copying the lists; they stay valid because the caller's vectors outlive this
    // call.
    std::vector<std::pair<const std::vector<std::string>*, TheirKeywords::Source>> lists;
    for (const auto& list : suggested)
        lists.emplace_back(&list, TheirKeywords::Source::suggested);
    for (const auto& list : yours)
        lists.emplace_back(&list, TheirKeywords::Source::yours);
    size_t longest = 0;
    for (const auto& [list, source] : lists)
        longest = std::max(longest, list->size());
    // One place of every list per round, so a long list cannot use up the limit before the others
    // have a turn. Lists [a, b, c] and [d] are offered as a, d, b, c.
    for (size_t i = 0; i < longest; ++i)
        for (const auto& [list, source] : lists)
            if (i < list->size() && !AppTitle::looksLikeATitle((*list)[i]))
                offering.offer((*list)[i], source);
    return std::move(offering).result();
}

}  // namespace quorvel::TheirKeywords
