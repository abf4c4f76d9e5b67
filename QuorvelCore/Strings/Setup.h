/*
 * Declares one function for each text of the checklist; each returns a new string, and only the
 * count, store and day texts need anything from the caller.
 */
#pragma once
// Texts of the set-up checklist at the top of the overview page.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Setup {

std::string title();
std::string progress(int64_t done, int64_t total);
std::string hide();
std::string hideHelp();
std::string keywords();
// The number is the minimum to reach, not how many are tracked now.
std::string keywordsDetail(int64_t n);
std::string competitors();
std::string competitorsDetail();
std::string competitorsAction();
std::string storeConnection(Store store);
std::string storeConnectionDetail();
std::string appleAds();
std::string appleAdsDetail();
std::string connectAction();
std::string playReports();
std::string playReportsDetail();
std::string adminKey();
std::string adminKeyDetail();
std::string seeTraffic();
std::string firstWeek();
// Takes the day as ready text and doesn't format dates.
std::string firstWeekDetail(std::string_view day);
std::string firstWeekNotStarted();
std::string keywordsAction();

}  // namespace quorvel::Strings::Setup
