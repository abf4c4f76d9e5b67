#pragma once
// The texts of the state of background measuring: the agent's own notices, the diagnosis of a stopped
// measurement with its fix, the outcome of the window's repair, and figures shown while it is stopped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"

namespace quorvel::Strings::Measuring {

// Why launches measured nothing: "the computer was offline each time it tried".
std::string offlineReason();
// The body of the notice that measuring has stopped: since when nothing was measured (the day as
// "d MMMM"; none when nothing ever was) and why.
std::string stoppedNote(const std::optional<Day>& since, std::string_view why);

// The secret store's account as the user knows it; accounts are matched exactly, case included.
std::string keyName(std::string_view account);
std::string keychainNote(std::string_view account, bool locked);
// Each key named once (two App Store Connect keys are "your App Store Connect key"), as one list.
std::string keyNames(const std::vector<std::string>& accounts);
std::string setUp();
std::string fixKeychain();
// `names` already listed, `count` the different keys among them.
std::string keychainDetail(std::string_view names, int64_t count, bool locked, bool blocking);
// Keys that only hold up part of the work are named; otherwise when measuring last worked, by the
// days of the user's calendar (late yesterday is "yesterday" even within 24 hours).
std::string title(const MeasuringProblem& problem, Instant now);
// By the kind alone; English names the buttons plainly, French between « ».
std::string detail(const MeasuringProblem& problem);
std::string button(const MeasuringFix& fix);
std::string fixing();
std::string keysStoredAgain();
std::string keysNotStoredAgain(const std::vector<std::string>& accounts, std::string_view why);
std::string setUpAgain();
std::string measuredOn(const Day& day);
// `label`, when given, goes in front.
std::string scaleScope(const std::optional<std::string>& label, const Day& day);
std::string measuredOnHelp(const Day& day);
std::string topTenOn(int64_t n, const Day& day);

}  // namespace quorvel::Strings::Measuring
