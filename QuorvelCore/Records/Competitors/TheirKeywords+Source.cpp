/*
 * Maps each source to its stored text and back; parsing compares against the writing function, so
 * the two directions cannot drift apart.
 */
#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"

namespace quorvel::TheirKeywords {

std::string_view storedValue(Source source) {
    switch (source) {
        case Source::measured:
            return "measured";
        case Source::name:
            return "name";
        case Source::subtitle:
            return "subtitle";
        case Source::suggested:
            return "suggested";
        case Source::yours:
            return "yours";
    }
    return "suggested";
}

std::optional<Source> parseSource(std::string_view text) {
    // A source left out of allSources would still be written but never read back.
    for (Source source : allSources) {
        if (storedValue(source) == text)
            return source;
    }
    return std::nullopt;
}

}  // namespace quorvel::TheirKeywords
