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

std::vector<std::string> PopularityEstimate::words(std::string_view term) {
    // Every Unicode white space separates: the no-break space, and the ideographic space of Japanese
    // and Chinese names, as much as the ASCII ones.
    std::vector<std::string> pieces;
    size_t wordStart = 0;
    auto flush = [&](size_t end) {
        if (end > wordStart)
            pieces.emplace_back(term.substr(wordStart, end - wordStart));
    };
    for (const UTF8Scalar& scalar : utf8Scalars(term)) {
        if (scalar.value >= 0 && u_isUWhiteSpace(scalar.value)) {
            flush(scalar.start);
            wordStart = scalar.end;
        }
    }
    flush(term.size());
    return pieces;
}

std::string PopularityEstimate::termKey(std::string_view term) {
    std::string joined;
    for (const std::string& word : words(term)) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return folded(joined);
}

}  // namespace quorvel
