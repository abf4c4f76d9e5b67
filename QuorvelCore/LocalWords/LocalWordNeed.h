#pragma once
// One tracked phrase that needs a local word: a keyword copied as written into a country where
// people search in another language, or written in letters none of them types.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

struct LocalWordNeed {
    Phrase phrase{};         // the phrase tracked as written
    std::string concept_{};  // "concept": the label of its concept, as the tracking rows give it
    // The market of the same keyword, tracked natively in another market of the concept, that this
    // one was copied from.
    std::optional<Market> source{};
    // The lower-case codes of the languages the keyword's text is written in; empty when not known.
    std::vector<std::string> written{};
    bool foreign = false;           // written in letters none of the market's search languages uses
    std::vector<int64_t> appIDs{};  // every followed app tracking the phrase, ascending
    std::vector<int64_t> mine{};    // the user's own among them, ascending; never empty

    // The phrase's id, 0 without one: a need is identified by it.
    int64_t id() const { return phrase.id.value_or(0); }
    // What the keyword is written in: `written`, else the search languages of the source, else none.
    std::vector<std::string> from() const;

    bool operator==(const LocalWordNeed&) const = default;
};

}  // namespace quorvel
