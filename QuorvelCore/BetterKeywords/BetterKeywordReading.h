#pragma once
// Why a found term would serve an app better than its keywords: one reading per market where it beats
// them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct BetterKeywordReading {
    struct Market {
        std::string country{};
        std::optional<int64_t> popularity{};
        bool estimated = false;
        std::optional<double> yourPopularity{};  // median of the same kind of figure, from 3 of them
        std::optional<int64_t> difficulty{};
        std::optional<double> yourDifficulty{};
        std::optional<int64_t> rank{};
        int64_t depth = 0;
        bool popularAndEasier = false;
        bool alreadyRanks = false;
        Day searchedOn{};

        // The market's explanation line, in the interface language: NextStep::whyBetter of it, written
        // beside the advice that shows it (NextSteps/NextSteps+BetterKeywords.cpp).
        std::string why() const;

        bool operator==(const Market&) const = default;
    };

    std::vector<Market> markets{};

    // The market of the smallest order (the earlier one on a tie); nothing without markets.
    std::optional<Market> lead() const;

    bool operator==(const BetterKeywordReading&) const = default;
};

}  // namespace quorvel
