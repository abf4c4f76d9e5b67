#include "QuorvelCore/Search/PopularityEstimate.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::PopularityEstimates {

std::string termKey(std::string_view term) {
    std::string joined;
    std::string word;
    auto flush = [&] {
        if (word.empty())
            return;
        if (!joined.empty())
            joined += ' ';
        joined += word;
        word.clear();
    };
    for (char c : term) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            flush();
        else
            word += c;
    }
    flush();
    return folded(joined);
}

std::optional<PopularityFigure> figure(std::string_view term, const Market& market, const QuorvelDatabase& db) {
    if (market.store == Store::appStore || market.store == Store::iPad)
        if (std::optional<int64_t> apple = db.popularity(term, market.country))
            return PopularityFigure{*apple};
    if (std::optional<PopularityEstimate> estimate = db.popularityEstimate(term, market.store, market.country))
        return PopularityFigure{*estimate};
    return std::nullopt;
}

}  // namespace quorvel::PopularityEstimates
