/*
 * Turns a build kind into its stored text and back; parsing compares against storedValue() itself,
 * so both directions share one set of texts.
 */
#include "QuorvelCore/Records/Runtime/BuildKind.h"

namespace quorvel {

std::string_view storedValue(BuildKind kind) {
    switch (kind) {
        case BuildKind::owner:
            return "owner";
        case BuildKind::release:
            break;
    }
    return "release";
}

std::optional<BuildKind> parseBuildKind(std::string_view text) {
    for (BuildKind kind : allBuildKinds) {
        if (storedValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

}  // namespace quorvel
