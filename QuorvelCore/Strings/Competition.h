#pragma once
// Texts of the competition of a search: its level, the top 10's median review count and the difficulty.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Search/Competition.h"

namespace quorvel::Strings::Competition {

std::string low();
std::string medium();
std::string high();
std::string veryHigh();
std::string median(std::string_view reviews);
std::string difficultyShort(int64_t difficulty);
// The difficulty, the median in the compact form ("1.5 k") and how many of the ten apps are known.

std::string difficultyHelp(const quorvel::Competition& competition);

}  // namespace quorvel::Strings::Competition
