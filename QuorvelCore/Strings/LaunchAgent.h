#pragma once
// The short texts of the agent units' failures, for Strings::Errors::plain.
#include <string>

#include "QuorvelCore/Records/Runtime/LaunchAgentProblem.h"

namespace quorvel::Strings::Errors {

// badTime: "that time doesn’t exist". launchctl and notLoaded share one text that sends the user to
// the setting that lets the agent start; the systemctl message is for the log, never shown.
std::string launchAgent(const LaunchAgentProblem& error);

}  // namespace quorvel::Strings::Errors
