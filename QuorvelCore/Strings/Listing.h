#pragma once
// The labels of the listing fields the system reads, checks, proposes and writes.
#include <string>

namespace quorvel::Strings::Listing {

std::string name();
std::string title();
std::string subtitle();
std::string shortDescription();
std::string keywords();

}  // namespace quorvel::Strings::Listing
