#pragma once
// What the user reads about the maker's AI service ("the agent"): the proposals left this month, the
// errors the service names, and the placeholder of a request without a service token.
#include <string>

#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/AIServiceProblem.h"

namespace quorvel::Strings::AIService {

// What is left of the month's proposals; with none left, the day they come back when known.
std::string left(const AIQuota& quota);
// One sentence per error the service names.
std::string message(const AIServiceProblem& error);
std::string thisMac();
std::string mayHaveCounted();
std::string warmingUp();
// Nothing is sent without the maker's service token or the computer's machine code.
std::string notConnected();
std::string noMachineCode();

}  // namespace quorvel::Strings::AIService
