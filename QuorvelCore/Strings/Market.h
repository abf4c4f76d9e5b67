#pragma once
// Texts of the one-country market page.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Market {

std::string eyebrow(std::string_view country);
std::string keywords();
std::string detail(int64_t count);
std::string keywordMeaning();
std::string rank();
std::string sevenDays();
std::string competition();
std::string topFive();
std::string inName();
std::string inSubtitle();
std::string inShortDescription();
std::string nameAndSubtitle();
std::string nameAndShortDescription();
std::string partly(std::string_view missing);
std::string notInListing();
std::string notEnoughReviews();
std::string playShowsNoReviews();

}  // namespace quorvel::Strings::Market
