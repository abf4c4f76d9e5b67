#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

// A phase whose failure becomes one line of RunReport::problems (Strings::Health::phaseFailed) while
// the run goes on. The stored value of each case is its name: the subject of its measuringFailed alert.
enum class RunPhase { closing, listings, checks, names };

inline constexpr std::array<RunPhase, 4> allRunPhases = {RunPhase::closing, RunPhase::listings,
                                                         RunPhase::checks, RunPhase::names};

std::string_view storedValue(RunPhase phase);
// Exactly the stored values, case-sensitive.
std::optional<RunPhase> parseRunPhase(std::string_view text);

}  // namespace quorvel
