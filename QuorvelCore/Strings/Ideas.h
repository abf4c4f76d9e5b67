#pragma once
// Texts of the keyword ideas page, also used by a competitor's keywords sheet and the first-run flow.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Ideas {

std::string eyebrow(std::string_view text);
std::string title();
std::string intro();
std::string placeholder();
std::string search();
std::string storeAnswering();
std::string noAnswer();
std::string tryAgain();
std::string ideasFor(std::string_view seed);
std::string count(int64_t n, std::string_view country);
std::string measureAll();
std::string measureAllHelp();
std::string nothingSuggested();
std::string alreadyTracked();
std::string tracked();
std::string alreadyInDaily();
std::string addsToDaily(std::string_view term);
std::string notEnoughReviews();
std::string noAnswerShort();
std::string measure();
std::string yourPositionAndDifficulty();
std::string yourPositionHelp();
std::string measureHelp();
std::string country();
std::string track();

}  // namespace quorvel::Strings::Ideas
