#pragma once
// The result of a user action: the message to show and whether the action succeeded.
#include <string>

namespace quorvel {

struct ActionOutcome {
    std::string message;
    bool succeeded = false;
    bool operator==(const ActionOutcome&) const = default;
};

}  // namespace quorvel
