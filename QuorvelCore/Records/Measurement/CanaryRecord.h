#pragma once
// One stored self-check verdict: a row of table canary, one per day, market and check kind. The
// measuring run writes one after each check and reads the day's rows back to skip what passed.
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct CanaryRecord {
    Day day{};
    std::string market{};          // Market::key, as ios:us
    std::string kind{};            // "crosscheck", "name:" + an app's store id, "emptyList:" + a phrase
    std::optional<bool> passed{};  // absent while undecided
    std::string detail{};          // the check's notes
    Instant checkedAt{};           // when the verdict was recorded

    bool operator==(const CanaryRecord&) const = default;
};

}  // namespace quorvel
