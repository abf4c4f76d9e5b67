#pragma once
// Notes that explain why a figure cannot be compared.
#include <string>

namespace quorvel::Strings::Coherence {

std::string noneRanked();
std::string noWeekBefore();

}  // namespace quorvel::Strings::Coherence
