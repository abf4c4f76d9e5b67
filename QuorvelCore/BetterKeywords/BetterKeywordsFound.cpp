/*
 * Translates a candidate's source to its stored text and back; the spellings in both functions
 * must match, or a source written by one would come back from the other as suggested.
 */
#include "QuorvelCore/BetterKeywords/BetterKeywordsFound.h"

namespace quorvel::BetterKeywords {

std::string_view storedValue(Source source) {
    switch (source) {
        case Source::competitor:
            return "competitor";
        case Source::suggested:
            return "suggested";
        case Source::topTen:
            return "topTen";
    }
    return "suggested";
}

Source parseSource(std::string_view text) {
    if (text == "competitor")
        return Source::competitor;
    if (text == "topTen")
        return Source::topTen;
    return Source::suggested;
}

}  // namespace quorvel::BetterKeywords
