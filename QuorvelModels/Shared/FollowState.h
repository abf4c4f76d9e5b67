#pragma once
// What is going on with the follows of competitors on one store: the store ids whose follow is under
// way, those followed since the server started, and whether a run that follows several is going on.
#include <set>
#include <string>

namespace quorvel {

struct FollowState {
    std::set<std::string> adding{};
    std::set<std::string> added{};
    bool running = false;

    bool operator==(const FollowState&) const = default;
};

}  // namespace quorvel
