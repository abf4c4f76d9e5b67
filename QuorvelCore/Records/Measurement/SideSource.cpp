/*
 * Turns side sources into their raw texts and back. Parsing compares against rawValue itself, so
 * each text is spelled in one place.
 */
#include "QuorvelCore/Records/Measurement/SideSource.h"

namespace quorvel {

std::string_view rawValue(SideSource source) {
    switch (source) {
        case SideSource::listingsAppStore:
            return "listings:ios";
        case SideSource::listingsGooglePlay:
            return "listings:android";
        case SideSource::crossCheck:
            return "crosscheck";
    }
    // Reached only by a value outside the enumeration, since the switch returns for each case.
    return "";
}

std::optional<SideSource> parseSideSource(std::string_view text) {
    for (SideSource source : allSideSources) {
        if (rawValue(source) == text)
            return source;
    }
    return std::nullopt;
}

}  // namespace quorvel
