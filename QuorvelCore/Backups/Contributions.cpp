/*
 * Holds results in memory between the searches that produce them and the sending, with the oldest
 * at the front and the size cut back to the limit after every insertion.
 */
#include "QuorvelCore/Backups/Contributions.h"

#include <algorithm>
#include <iterator>

#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

void Contributions::add(const Market& market, const std::string& term, int64_t sample, const SearchPage& page,
                        Instant at) {
    const std::optional<std::string_view> store = backupStoreName(market.store);
    if (!store)
        return;
    const BackupSearch search{std::string(*store), term, market.country, market.language};
    if (!search.isShareable())
        return;
    // A page of 400 ids keeps its first `cap` ids, and a shorter page keeps all of them.
    const auto cap = static_cast<size_t>(searchCap(market.store));
    BackupResult result{
        .store = search.store,
        .term = term,
        .country = market.country,
        .language = market.language,
        .measuredAt = at,
        .sample = sample,
        .ids = std::vector<std::string>(page.ids.begin(), page.ids.begin() + std::min(cap, page.ids.size())),
        .total = page.totalCount,
        .corrected = page.spellCorrection,
        .origin = std::nullopt,
    };
    // Taken only now, so building the result doesn't hold up other threads.
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
    trim();
}

std::vector<BackupResult> Contributions::drain() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void Contributions::putBack(const std::vector<BackupResult>& results) {
    if (results.empty())
        return;
    std::lock_guard lock(mutex_);
    std::vector<BackupResult> queue = results;
    queue.insert(queue.end(), std::make_move_iterator(results_.begin()),
                 std::make_move_iterator(results_.end()));
    results_ = std::move(queue);
    // Cuts at the front, so when space is short the results put back are lost before the newer
    // ones.
    trim();
}

std::vector<BackupResult> Contributions::waiting() const {
    std::lock_guard lock(mutex_);
    return results_;
}

// The caller must hold mutex_, which is not recursive. With 5003 results the first 3 are erased.
void Contributions::trim() {
    if (results_.size() > limit)
        results_.erase(results_.begin(), results_.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace quorvel
