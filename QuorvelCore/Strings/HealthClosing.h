#pragma once
// The messages of a closed day's failed-measurements alert when measuring itself failed that day.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Day.h"

namespace quorvel::Strings::Health {

// Every failed measurement of the day failed because measuring failed on this PC: the count, the day
// and the reason.
std::string measuresFailedRun(int64_t count, const Day& day, std::string_view why);
// Only `ofThem` of the `count` failed measurements failed for that reason.
std::string measuresFailedPartlyRun(int64_t count, int64_t ofThem, const Day& day, std::string_view why);

}  // namespace quorvel::Strings::Health
