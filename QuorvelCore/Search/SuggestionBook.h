#pragma once
// The autocomplete lists of one store market for one day: what estimating a term's popularity reads
// before asking the store. Lists kept earlier that day under the market's key (by any program) are
// known from the start, and every new answer is kept there in turn. Shared by reference; its
// operations may be called from several threads, one at a time, and the store is asked outside the
// lock, so two asks for the same prefix at once both reach the store and the later answer stays.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

class QuorvelDatabase;
class SearchService;

class SuggestionBook {
  public:
    // Without a database the lists live in memory only. A failed read of the kept lists leaves the
    // book empty.
    SuggestionBook(std::shared_ptr<const QuorvelDatabase> db, std::shared_ptr<const SearchService> search,
                   Market market, Day day, Instant now);
    SuggestionBook(const SuggestionBook&) = delete;
    SuggestionBook& operator=(const SuggestionBook&) = delete;

    const Market& market() const { return market_; }
    Day day() const { return day_; }
    // Requests sent to the store through this book.
    int64_t asked() const;
    // The lists known so far, by prefix exactly as typed.
    std::map<std::string, std::vector<std::string>> known() const;
    // The prefix's list: the known one, else the store's answer (an empty one included), which is then
    // known and kept for the day; a failure to keep it is ignored. Nothing when the store gave no
    // usable answer, and the next call asks again.
    std::optional<std::vector<std::string>> terms(const std::string& prefix);

  private:
    const std::shared_ptr<const QuorvelDatabase> db_;
    const std::shared_ptr<const SearchService> search_;
    const Market market_;
    const Day day_;
    const Instant now_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> lists_;
    int64_t asked_ = 0;
};

}  // namespace quorvel
