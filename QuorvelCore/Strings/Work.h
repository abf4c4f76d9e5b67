#pragma once
// Labels of buttons and rows while an action runs.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Work {

std::string working();
std::string adding();
std::string removing();
std::string searching();
std::string measuring();
std::string adding(int64_t done, int64_t total);
std::string measuring(int64_t done, int64_t total);
std::string stop();

}  // namespace quorvel::Strings::Work
