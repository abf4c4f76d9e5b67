#pragma once
// Texts of the notice strip that other groups repeat.
#include <string>
#include <string_view>

namespace quorvel::Strings::Notice {

// `reason` is the short text of the error.
std::string readFailed(std::string_view reason);

}  // namespace quorvel::Strings::Notice
