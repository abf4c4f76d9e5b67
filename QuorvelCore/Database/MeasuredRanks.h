#pragma once
// The measured final ranks of a few of an app's phrases on a few days, by phrase in day order: for
// readers that compare windows of days, where the app's every final over those weeks would be the
// largest thing they hold. Only `measured` finals count; a later final of the same phrase and day
// replaces an earlier one, as in History.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

class MeasuredRanks {
  public:
    // The finals of `phrases` on `days`, read from the first day through the last (nothing when
    // either is empty). Throws the database's error.
    MeasuredRanks(const QuorvelDatabase& db, int64_t appID, const std::set<int64_t>& phrases,
                  const std::set<Day>& days);

    // The phrase's measured ranks on those of `window`'s days that have one, in `window`'s order.
    std::vector<int64_t> on(int64_t phraseID, const std::vector<Day>& window) const;

  private:
    std::map<int64_t, std::vector<std::pair<Day, int64_t>>> ranks_;
};

}  // namespace quorvel
