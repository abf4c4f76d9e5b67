/*
 * Maps run phases to their stored names and back through one table, which must follow the order of
 * both the enum and allRunPhases.
 */
#include "QuorvelCore/Records/Measurement/RunPhase.h"

#include <iterator>

namespace quorvel {

namespace {

constexpr std::string_view phaseNames[] = {"closing", "listings", "checks", "names"};
// Checks the count, not the order.
static_assert(std::size(phaseNames) == allRunPhases.size());

}  // namespace

std::string_view storedValue(RunPhase phase) {
    return phaseNames[static_cast<size_t>(phase)];
}

std::optional<RunPhase> parseRunPhase(std::string_view text) {
    for (size_t i = 0; i < allRunPhases.size(); ++i) {
        if (phaseNames[i] == text)
            return allRunPhases[i];
    }
    return std::nullopt;
}

}  // namespace quorvel
