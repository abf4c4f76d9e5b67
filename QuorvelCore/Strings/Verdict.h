#pragma once
// Texts of the verdict of a listing experiment.
#include <string>
#include <string_view>

namespace quorvel::Strings::Verdict {

std::string pending(std::string_view day);
std::string helped(std::string_view before, std::string_view after);
std::string hurt(std::string_view before, std::string_view after);
std::string noEffect();
std::string notEnough();

}  // namespace quorvel::Strings::Verdict
