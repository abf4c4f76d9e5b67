#pragma once
// One keyword idea: a search term the store suggests, and whether the app already tracks it.
#include <string>

namespace quorvel {

struct WordIdea {
    std::string text{};    // as the store wrote it, trimmed; case kept
    bool tracked = false;  // its key is among the keys of the texts the app tracks

    // Ideas::key(text): lists of ideas are keyed by it.
    std::string id() const;

    bool operator==(const WordIdea&) const = default;
};

}  // namespace quorvel
