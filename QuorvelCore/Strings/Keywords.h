#pragma once
// Texts of the keyword table page: filters, columns with their helps, position cells and empty states.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Keywords {

std::string all(int64_t n);
std::string title();
std::string lead();
std::string findAndAdd();
std::string topTen(int64_t n);
std::string ranked(int64_t n);
std::string notRanked(int64_t n);
std::string allCountries();
std::string keyword();
std::string country();
std::string position();
std::string change();
std::string best();
std::string popularity();
std::string difficulty();
std::string positionHelp();
std::string changeHelp();
std::string bestHelp();
std::string popularityHelp();
// French separates the thousands with a plain blank here.
std::string difficultyHelp();
std::string notInTop(int64_t depth);
std::string storeShows(std::string_view term);
std::string notMeasured();
std::string doubtful();
std::string soFar();
// An em dash in both languages.
std::string unknown();
std::string popularityHint();
std::string connectAppleAds();
std::string searchPrompt();
std::string sortBy(std::string_view column);
std::string asList();
std::string byCountry();
std::string storeShowsHelp(std::string_view term);
std::string popularityUnknown();
std::string difficultyUnknown();
std::string noKeyword();
std::string noneInFilter();
std::string measuredHow();

}  // namespace quorvel::Strings::Keywords
