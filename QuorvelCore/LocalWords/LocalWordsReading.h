#pragma once
// The local-words content of a next step: the keywords that need their local word, each over every
// country where it does.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct LocalWordsReading {
    struct Word {
        std::string text{};                    // the keyword as tracked (its first need's text)
        std::string concept_{};                // "concept": its concept label
        std::vector<std::string> from{};       // the first non-empty from() of its needs
        bool foreign = false;                  // its first need is in letters the market does not use
        std::vector<std::string> countries{};  // each once, in the order of the needs
        std::vector<int64_t> phraseIDs{};      // in the order of the needs

        bool operator==(const Word&) const = default;
    };
    std::vector<Word> words{};  // in the order of the needs

    bool operator==(const LocalWordsReading&) const = default;
};

}  // namespace quorvel
