#pragma once
// The problems of one AI request, and the short details that the AI client and the readers of AI
// answers put inside AIError values (AIError::message turns an error into its text).
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::AI {

std::string offline();
std::string network(std::string_view detail);
std::string unreadable(std::string_view detail);
std::string noText();
std::string truncated();
std::string declined();
std::string busy();
std::string server(int64_t status);
std::string tooLarge();
std::string invalid(std::string_view detail);
std::string unreadableSchema();
std::string notJSON();
std::string listUnreadable(std::string_view name);
std::string proposalNotJSON();
std::string fieldMissing(std::string_view name);
std::string declined(std::string_view reason);

}  // namespace quorvel::Strings::AI
