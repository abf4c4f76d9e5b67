#pragma once
// The days on which measuring failed on this computer, with why, kept in the health marks under
// "health.failedDays" as a JSON object from "yyyy-MM-dd" to the reason. The closing of past days
// reads them to explain days without any run.
#include <map>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class HealthMarks;

namespace FailedDays {

// The noted days and their reasons; empty when nothing is stored or the mark does not read.
std::map<std::string, std::string> read(const HealthMarks& marks);
// Notes the day (a later reason for the same day replaces the earlier) and drops entries older than
// 90 days before it or whose key is no day, in one locked change of the marks.
void note(const Day& day, std::string_view why, HealthMarks& marks);

}  // namespace FailedDays
}  // namespace quorvel
