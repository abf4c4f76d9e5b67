#pragma once
// One word a proposal aims at, gives up or removes, with the measurement that justifies it (0 when
// the word is not measured) and the AI's reason.
#include <cstdint>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct ProposalTarget {
    std::string word;
    int64_t factID = 0;
    std::string why;

    bool operator==(const ProposalTarget&) const = default;
};

// {"word", "factId", "why"}: note the key "factId"; all three required when reading.
void to_json(JSON& json, const ProposalTarget& target);
void from_json(const JSON& json, ProposalTarget& target);

}  // namespace quorvel
