#pragma once
// Texts of the sidebar: the app switcher's products, their stages and the launch plan's entry.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::SideNav {

std::string launchPlan();
std::string writeYourListing();
std::string findANiche();
std::string planAnApp();
std::string apps();
std::string newApp();
std::string notOutNote();
std::string live();
std::string notOutYet();
std::string notOutChip();
// The App Store unless the app is on Google Play alone.
std::string stores(bool ios, bool android);
std::string stage(std::string_view stage, std::string_view stores);
std::string searchApps();
std::string clearSearch();
std::string recentCompetitors();
std::string seeAll(int64_t n);
std::string seeAllCompetitors(int64_t n);
std::string noAppMatches(std::string_view query);
std::string moreMatches(int64_t n);
std::string inTopTen();
std::string inTopTenHelp(int64_t n);
std::string competitorOf(std::string_view owner);
std::string switcherHelp();
std::string addOrRemoveApps();
std::string removeApp(std::string_view name);
std::string draftKeywords(int64_t n);

}  // namespace quorvel::Strings::SideNav
