#pragma once
// The names of the fields of a store listing the system reads, checks and writes.
#include <string>

namespace quorvel::Strings::Listing {

std::string name();
std::string subtitle();
std::string shortDescription();

}  // namespace quorvel::Strings::Listing
