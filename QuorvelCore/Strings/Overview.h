#pragma once
// Texts of the overview page: the day's measuring, the average position, the store figure, moves and next
// steps.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Overview {

std::string weekAfterMeasuring();
// "+" only above 0; the singular for a change of 1 or -1.
std::string placesThisWeek(int64_t change);
std::string weekFrom(std::string_view day);
std::string measuredAt(std::string_view time);
std::string measuringNow();
std::string notMeasuredToday();
std::string nextMeasurement(std::string_view time);
std::string latestFigures();
std::string keywordsIn(int64_t keywords, int64_t countries);
std::string topTen();
std::string topTenHelp();
std::string ranked();
std::string rankedHelp(int64_t depth);
std::string averagePosition();
std::string averagePositionHelp();
std::string downloadsFromSearch();
std::string downloadsFromSearchHelp();
std::string installsFromListing();
std::string installsFromListingHelp();
std::string connectToSee();
std::string figuresRefused(Store store);
std::string figuresWaiting();
std::string figuresFailed();
std::string connect();
std::string thirtyDays();
// "+" only above 0.
std::string thisWeek(int64_t change);
std::string sameAsLastWeek();
std::string firstWeek();
// "+" for 0 and above; French puts a blank before "%".
std::string versusBefore(int64_t percent);
std::string goingUp();
std::string goingDown();
std::string sevenDays();
std::string nothingUp();
std::string nothingDown();
std::string move(int64_t from, int64_t to);
std::string whatToDo();
std::string nothingToDo();
std::string seeAll(int64_t n);
std::string seeAllKeywords(int64_t n);
std::string fromYourMeasures();

}  // namespace quorvel::Strings::Overview
