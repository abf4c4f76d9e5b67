/*
 * Builds the two strings that suggestion lists are kept under and found by: a market's key and the
 * queries for its texts. gather() uses both to read and to save a day's lists, so changing either
 * form makes it miss those already kept.
 */
#include "QuorvelCore/Search/Demand.h"

#include <set>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::Demand {

std::string cacheKey(const Market& market) {
    return std::string(storedValue(market.store)) + ":" + market.country + ":" + market.language;
}

std::vector<std::string> prefixes(const std::vector<std::string>& texts) {
    std::vector<std::string> queries;
    std::set<std::string> seen;
    const auto add = [&](std::string query) {
        if (seen.insert(lowercased(composed(query))).second)
            queries.push_back(std::move(query));
    };
    for (const std::string& text : texts) {
        add(text);
        // Only the space separates words here; runs of spaces leave no empty word.
        const size_t begin = text.find_first_not_of(' ');
        if (begin == std::string::npos)
            continue;
        const size_t end = text.find(' ', begin);
        // "photo editor" also adds "photo"; "photo " does not, as no second word follows.
        if (end != std::string::npos && text.find_first_not_of(' ', end) != std::string::npos)
            add(text.substr(begin, end - begin));
    }
    return queries;
}

}  // namespace quorvel::Demand
