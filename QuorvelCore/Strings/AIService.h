#pragma once
// Texts of the AI service's quota.
#include <string>

#include "QuorvelCore/Listings/AIQuota.h"

namespace quorvel::Strings::AIService {

// What is left of the month's proposals; once spent, the day it renews (in the user's calendar) when
// the service gave one.
std::string left(const AIQuota& quota);

}  // namespace quorvel::Strings::AIService
