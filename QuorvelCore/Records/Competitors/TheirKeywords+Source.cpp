#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"

namespace quorvel {

std::string_view storedValue(TheirKeywordSource source) {
    switch (source) {
        case TheirKeywordSource::measured:
            return "measured";
        case TheirKeywordSource::name:
            return "name";
        case TheirKeywordSource::subtitle:
            return "subtitle";
        case TheirKeywordSource::suggested:
            return "suggested";
        case TheirKeywordSource::yours:
            return "yours";
    }
    return "suggested";
}

std::optional<TheirKeywordSource> parseTheirKeywordSource(std::string_view text) {
    for (TheirKeywordSource source : allTheirKeywordSources) {
        if (storedValue(source) == text)
            return source;
    }
    return std::nullopt;
}

}  // namespace quorvel
