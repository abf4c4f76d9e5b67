#pragma once
// Google Play listing traffic of the user's own apps (table play_listing_traffic), read from the
// monthly report files. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/DeveloperAccounts/PlayListingTraffic.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace PlayTrafficStore {

// Replaces the app's stored traffic of `month` ("yyyy-MM") with the rows, in one write; rows of
// one key add up. Rows of days outside the month are not stored: each month has its own report
// file, and reading a file again must give the same figures as reading it once.
void savePlayListing(const QuorvelDatabase& db, int64_t appID, std::string_view month,
                     const std::vector<PlayListingRow>& rows);
// The same, inside the caller's write.
void savePlayListing(SQLiteConnection& connection, int64_t appID, std::string_view month,
                     const std::vector<PlayListingRow>& rows);
// The app's daily totals over all traffic sources and terms, earliest day first.
std::vector<PlayListingTotal> playListing(const QuorvelDatabase& db, int64_t appID);
// The app's named search terms over all days and sources, most visitors first, then by term.
std::vector<PlaySearchTerm> playSearchTerms(const QuorvelDatabase& db, int64_t appID);

}  // namespace PlayTrafficStore

}  // namespace quorvel
