#pragma once
// The texts of the state of background measuring that the agent tells the user itself.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Day.h"

namespace quorvel::Strings::Measuring {

// Why launches measured nothing: "the computer was offline each time it tried".
std::string offlineReason();
// The body of the notice that measuring has stopped: since when nothing was measured (the day as
// "d MMMM"; none when nothing ever was) and why.
std::string stoppedNote(const std::optional<Day>& since, std::string_view why);

}  // namespace quorvel::Strings::Measuring
