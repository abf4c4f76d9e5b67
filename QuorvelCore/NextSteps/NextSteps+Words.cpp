// The word tests of the step rules.
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/NextSteps/NextSteps.h"

namespace quorvel::NextSteps {

std::set<std::string> wordSet(std::string_view text) {
    std::set<std::string> words;
    for (std::string& word : Fiche::words(text))
        words.insert(std::move(word));
    return words;
}

// Looks up exact strings, so the word must have the form Fiche::words gives. A final "s" is only
// ever taken off, not doubled: "maps" looks for "map", "glass" for "glas".
bool isPluralPair(std::string_view word, const std::set<std::string>& words) {
    if (!ListingRules::isLatin(word))
        return false;
    if (!word.empty() && word.back() == 's')
        return words.contains(std::string(word.substr(0, word.size() - 1)));
    return words.contains(std::string(word) + "s");
}

}  // namespace quorvel::NextSteps
