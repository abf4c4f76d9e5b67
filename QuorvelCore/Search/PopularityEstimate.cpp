#include "QuorvelCore/Search/PopularityEstimate.h"

#include <map>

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
    return figures({FigureAsked{term, &market}}, db).front();
}

namespace {

bool hasApplesFigure(Store store) {
    return store == Store::appStore || store == Store::iPad;
}

}  // namespace

std::vector<std::optional<PopularityFigure>> figures(const std::vector<FigureAsked>& asked, const QuorvelDatabase& db) {
    std::vector<std::optional<PopularityFigure>> result(asked.size());
    std::vector<QuorvelDatabase::TermIn> apple;
    std::vector<size_t> appleAt;
    for (size_t i = 0; i < asked.size(); ++i)
        if (hasApplesFigure(asked[i].market->store)) {
            apple.push_back({asked[i].term, asked[i].market->country});
            appleAt.push_back(i);
        }
    if (!apple.empty()) {
        const std::vector<std::optional<int64_t>> found = db.popularities(apple);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[appleAt[j]].emplace().value = *found[j];
    }
    // The rest by store: an estimate is kept per store.
    std::map<Store, std::vector<size_t>> byStore;
    for (size_t i = 0; i < asked.size(); ++i)
        if (!result[i])
            byStore[asked[i].market->store].push_back(i);
    for (const auto& [store, indexes] : byStore) {
        std::vector<QuorvelDatabase::TermIn> terms;
        for (size_t i : indexes)
            terms.push_back({asked[i].term, asked[i].market->country});
        std::vector<std::optional<PopularityEstimate>> found = db.popularityEstimates(store, terms);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[indexes[j]].emplace().value.emplace<PopularityEstimate>(std::move(*found[j]));
    }
    return result;
}

}  // namespace quorvel::PopularityEstimates
