#pragma once
// The overview's notes under its figures.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Overview {

// "+3 places this week", "-1 place this week", "0 places this week".
std::string placesThisWeek(int64_t n);
// "week's change from " and the day text.
std::string weekFrom(std::string_view day);
std::string weekAfterMeasuring();

}  // namespace quorvel::Strings::Overview
