/*
 * Answers a prefix from memory first and from the store second, then saves each new answer under
 * the same day and market key that the constructor loaded from. The mutex covers lists_ and asked_
 * alone; the other members are const, so store and database calls run without holding it.
 */
#include "QuorvelCore/Search/SuggestionBook.h"

#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel {

using Lists = std::map<std::string, std::vector<std::string>>;

SuggestionBook::SuggestionBook(std::shared_ptr<const QuorvelDatabase> db,
                               std::shared_ptr<const SearchService> search, Market market, Day day,
                               Instant now)
    : db_(std::move(db)), search_(std::move(search)), market_(std::move(market)), day_(day), now_(now) {
    if (db_)
        lists_ = orElse(
            "Suggestions: the day's lists",
            [&] { return SuggestionStore::suggestions(*db_, day_, Demand::cacheKey(market_)); },
            [](const std::exception_ptr&) { return Lists{}; });
}

int64_t SuggestionBook::asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

Lists SuggestionBook::known() const {
    // Returns a copy made under the lock, so the caller can walk it while terms adds lists.
    std::lock_guard lock(mutex_);
    return lists_;
}

std::optional<std::vector<std::string>> SuggestionBook::terms(const std::string& prefix) {
    {
        std::lock_guard lock(mutex_);
        if (auto found = lists_.find(prefix); found != lists_.end())
            return found->second;
        // Counted before the request goes out, so an ask that brings no answer still counts, while
        // a known prefix returns above and does not.
        ++asked_;
    }
    std::optional<std::vector<std::string>> answer = search_->suggestions(prefix, market_);
    if (!answer)
        return std::nullopt;
    {
        std::lock_guard lock(mutex_);
        lists_[prefix] = *answer;
    }
    if (db_)
        orElse(
            "Suggestions: keeping a list",
            [&] {
                // now_ is the instant given to the constructor, so every list saved through one
                // book carries the same time, whenever it was fetched.
                SuggestionStore::saveSuggestions(*db_, day_, Demand::cacheKey(market_), prefix, *answer,
                                                 now_);
            },
            [](const std::exception_ptr&) {});
    return answer;
}

}  // namespace quorvel
