#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

const std::set<std::string>& AppModel::pageKeys() {
    static const std::set<std::string> keys = {"today",     "keywordTable", "keyword",     "market",
                                               "nameWatch", "storeHistory", "competitors", "launchPlan"};
    return keys;
}

std::optional<std::string> AppModel::pageKey() const {
    const std::optional<Page>& shown = page.get();
    if (!shown)
        return std::nullopt;
    if (std::holds_alternative<Page::Today>(shown->value))
        return "today";
    if (std::holds_alternative<Page::KeywordTable>(shown->value))
        return "keywordTable";
    if (std::holds_alternative<Page::Keyword>(shown->value))
        return "keyword";
    if (std::holds_alternative<Page::Market>(shown->value))
        return "market";
    if (std::holds_alternative<Page::NameWatch>(shown->value))
        return "nameWatch";
    if (shown == Page::storeHistory())
        return "storeHistory";
    if (shown == Page::competitors())
        return "competitors";
    if (shown == Page::launchPlan())
        return "launchPlan";
    return std::nullopt;
}

std::optional<std::string> AppModel::problem() const {
    const std::map<std::string, std::string>& all = problems.get();
    if (auto database = all.find("database"); database != all.end())
        return database->second;
    if (std::optional<std::string> key = pageKey())
        if (auto own = all.find(*key); own != all.end())
            return own->second;
    // The map is ordered by key, so the first other key is the smallest.
    for (const auto& [key, text] : all)
        if (!pageKeys().contains(key))
            return text;
    return std::nullopt;
}

void AppModel::fail(const std::string& message) {
    failure = message;
}

}  // namespace quorvel
