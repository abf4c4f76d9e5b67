#pragma once
// Texts of the store history page: the traffic the stores report, the state line of each data source,
// the listing versions the web archive kept and their reading, the page's export table, and the Google
// Play reports block of the settings page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

namespace quorvel::Strings::StoreHistory {

// "Traffic": the page's name, also the last part of its export table's title.
std::string title();
std::string month();
// App Store search traffic.
std::string searchImpressions();
std::string pageViews();
std::string firstDownloads();
// Google Play listing traffic.
std::string visitors();
std::string acquisitions();
// Listing changes kept by the web archive.
std::string field();
std::string before();
std::string after();

std::string appleNotConnected();
std::string applePreparing();
std::string appleRoleMissing();
std::string playNotConnected();
std::string playPermissionMissing();
std::string archiveNoCaptures();
std::string archiveReading();
std::string notYet();
std::string readUpTo(std::string_view day);
std::string nothingYet();
// "5 Mar 2024"; in French the first of a month is "1er mars 2024".
std::string date(const Day& day);
std::string name(HistorySource source);
// The state line of a failed reading, by the failure's code (compared exactly).
std::string failure(std::string_view code, HistorySource source);
std::string lead();
std::string appStoreSearch();
std::string appStoreSearchDetail();
std::string noKeywordsFromApple();
std::string playListing();
std::string playListingDetail();
std::string searchTerms();
std::string termsGrouped();
std::string listingChanges();
// The count grouped (Strings::grouped); `day` already written.
std::string archiveDetail(int64_t count, std::string_view day);
std::string noChange();
std::string noChangeSoFar(int64_t count);
std::string pagesKept(int64_t count);
// One English form; the French page word is singular up to 1 page read.
std::string pagesLeft(int64_t read, int64_t total);
std::string readTheRest();
// The minutes at the Internet Archive's pace of 4.5 s a page, rounded up and at least 1.
std::string readTheRestHelp(int64_t pages);
std::string readingPages(int64_t read, int64_t total);
std::string allRead(int64_t count);
// One English form; the French page word is singular up to 1 page read.
std::string stoppedReading(int64_t read, int64_t total);
std::string added();
// A "yyyy-MM" month as "Mar 2024" in the interface locale; any other text unchanged.
std::string monthName(std::string_view month);
// The state line of one data source; nothing recorded yet reads notYet().
std::string state(const std::optional<HistoryStatus>& status, HistorySource source);
std::string term();
std::string bucketTitle();
std::string bucketHelp();
std::string bucketInvalid();
std::string bucketSaved();
std::string save();
// An example of the reports address, the same in both languages.
std::string bucketExample();
std::string competitorLead();

}  // namespace quorvel::Strings::StoreHistory
