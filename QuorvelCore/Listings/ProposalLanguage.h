#pragma once
// A listing language of an app: the country it is written for, its locale, and every country that
// shares that listing.
#include <string>
#include <vector>

namespace quorvel {

struct ProposalLanguage {
    std::string country{};
    std::string locale{};
    std::vector<std::string> countries{};

    bool operator==(const ProposalLanguage&) const = default;
};

}  // namespace quorvel
