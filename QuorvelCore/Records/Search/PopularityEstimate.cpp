#include "QuorvelCore/Records/Search/PopularityEstimate.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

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

bool PopularityEstimate::isFresh(Day on) const {
    return day > on.adding(-lifetime);
}

namespace {

// The white space of ASCII: tab, line feed, vertical tab, form feed, carriage return and space.
bool isASCIISpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of a term, each handed to `add` in order. Every Unicode white space separates: the
// no-break space, and the ideographic space of Japanese and Chinese names, as much as the ASCII
// ones. An ASCII term, as most are, is split without decoding: a large account keys tens of
// thousands of terms at each start.
template <typename Add>
void forEachWord(std::string_view term, Add add) {
    size_t wordStart = 0;
    auto flush = [&](size_t end) {
        if (end > wordStart)
            add(term.substr(wordStart, end - wordStart));
    };
    if (isASCII(term)) {
        for (size_t at = 0; at < term.size(); ++at)
            if (isASCIISpace(term[at])) {
                flush(at);
                wordStart = at + 1;
            }
    } else {
        for (const UTF8Scalar& scalar : utf8Scalars(term))
            if (scalar.value >= 0 && u_isUWhiteSpace(scalar.value)) {
                flush(scalar.start);
                wordStart = scalar.end;
            }
    }
    flush(term.size());
}

}  // namespace

std::vector<std::string> PopularityEstimate::words(std::string_view term) {
    std::vector<std::string> pieces;
    forEachWord(term, [&](std::string_view word) { pieces.emplace_back(word); });
    return pieces;
}

std::string PopularityEstimate::termKey(std::string_view term) {
    std::string joined;
    forEachWord(term, [&joined](std::string_view word) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    });
    return folded(joined);
}

}  // namespace quorvel
