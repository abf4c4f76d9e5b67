#pragma once
// Texts of the name watch page and of hiding its alert.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::NameWatchDetail {

std::string back(std::string_view name);
// With the searched term when there is only one.
std::string title(std::string_view name, const std::optional<std::string>& term);
// The countries (two-letter codes) are named in the given order.
std::string since(const Day& day, const std::vector<std::string>& countries);
std::string why(Store store);
std::string follow(std::string_view name);
std::string seeListing();
std::string seeListingHelp();
std::string dismiss();
std::string dismissHelp();
std::string dismissed();
std::string you();
std::string newSince(const Day& day);
// Today and yesterday in the user's calendar, with the time when given; an older day without it.
std::string searched(const Day& on, const Day& today, const std::optional<std::string>& at);
std::string notThereNow(std::string_view name);
std::string noRatings();
std::string chartTitle();
std::string notInTopFive();
std::string notSearched();
std::string firstSeen(const Day& day, int64_t rank);
// The days outside the top 5 are told only when the app has been in it.
std::string standing(std::string_view name, int64_t inTop, std::optional<int64_t> best, int64_t out,
                     int64_t unsearched);
// `outside`: where the summary also goes outside the window, when it does.
std::string told(bool summarySent, const std::optional<std::string>& outside);
std::string alertSettings();
std::string nothingKept();

}  // namespace quorvel::Strings::NameWatchDetail
