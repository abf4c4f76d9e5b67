#pragma once
// The wire forms of the Apple Ads requests and answers for weekly search-term popularity, and the
// week they are asked for. Pure.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::AppleAdsPopularity {

// A week from its Sunday to its Saturday.
struct Week {
    Day start;
    Day end;
    bool operator==(const Week&) const = default;
};

// The last Sunday-to-Saturday week that ended strictly before the day.
Week lastCompleteWeek(Day before);

// GET of the account list, with the bearer token.
HTTPRequest aclsRequest(const std::string& token);
// result.acls[0].adAccount.id as an integer; throws AppleAdsAuth::Failure::noAdAccount.
int64_t parseAdAccount(std::string_view body);
// POST of the popularity query: countries upper-cased and terms as given, in their order; the week
// "WEEKLY_SUN_SAT"; the first 10,000 rows only.
HTTPRequest request(const std::string& token, int64_t adAccountID, const std::vector<std::string>& terms,
                    const std::vector<std::string>& countries, const Week& week);
// The rows of result.rows that read; throws ParseError.
std::vector<PopularityRow> parse(std::string_view body);

}  // namespace quorvel::AppleAdsPopularity
