#pragma once
// One keyword in one country as the AI service is asked about it: the needs of that keyword, concept
// and search languages folded together over every store where it is tracked there.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct LocalWordPair {
    int64_t id = 0;                   // its number in the list, from 1; the service's answers name it
    std::string word{};               // the keyword as tracked (the text of the pair's first need)
    std::string concept_{};           // "concept": the keyword's concept label
    std::vector<std::string> from{};  // what it is written in: the first non-empty from() of its needs
    std::string country{};
    std::vector<std::string> languages{};  // the search languages of the first need's market
    std::vector<Store> stores{};           // each once, in order of first appearance
    std::vector<int64_t> phraseIDs{};      // every need's phrase, in order

    bool operator==(const LocalWordPair&) const = default;
};

}  // namespace quorvel
