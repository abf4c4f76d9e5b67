#pragma once
// A listing change followed until its verdict is due. The verdict itself (column experiment.verdict)
// is not part of the record.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct Experiment {
    std::optional<int64_t> id{};  // absent until saved
    int64_t changeID = 0;         // the ChangeEvent it follows
    int64_t appID = 0;
    std::string country{};  // the storefront country
    Day openedOn{};
    Day verdictOn{};  // the day the verdict is due

    bool operator==(const Experiment&) const = default;
};

}  // namespace quorvel
