/*
 * Builds the Apple Ads requests and reads their answers, but sends nothing itself. The caller
 * sends aclsRequest(), hands the body to parseAdAccount(), puts that id into request() and gives
 * the last answer to parse(). Country codes go out in upper case and come back in lower case. An
 * answer of the wrong shape throws, while a single unreadable row is merely skipped.
 */
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"

#include <fmt/format.h>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::AppleAdsPopularity {

namespace {

std::string api() {
    return "https://" + std::string(StoreHosts::appleSearchAdsAPI);
}

// Pads with zeros: 5 March 2024 becomes "2024-03-05".
std::string dayText(const Day& day) {
    return fmt::format("{:04d}-{:02d}-{:02d}", day.year, day.month, day.day);
}

using AnswerJSON::member;
using AnswerJSON::Value;

std::optional<int64_t> integer(const Value& object, std::string_view name) {
    return AnswerJSON::integer(object.find(name));
}

}  // namespace

Week lastCompleteWeek(Day before) {
    // 1970-01-04 was a Sunday; the weekday counts 1 for Sunday up to 7 for Saturday.
    const Instant noon =
        Calendar::utc().instant(CivilTime{before.year, before.month, before.day, 12, 0, 0, 0});
    // Whole days since 1970-01-01; floor also rounds the right way for earlier dates, where the
    // count is negative.
    const int64_t days = std::chrono::floor<std::chrono::days>(noon).time_since_epoch().count();
    // 1970-01-04 is day 3 and gives 1. Adding 7 before the second remainder keeps it from going
    // negative: day 0 gives -3, then 4, then weekday 5, a Thursday.
    const int64_t weekday = ((days - 3) % 7 + 7) % 7 + 1;
    // Stepping back by the weekday lands on a Saturday before the given day, even when that day is
    // itself a Saturday (7 back). For Wednesday 1970-01-14 the weekday is 4, so the week runs from
    // 4 to 10 January.
    const Day end = before.adding(-weekday);
    return Week{end.adding(-6), end};
}

HTTPRequest aclsRequest(const std::string& token) {
    return HTTPRequest{api() + "/v1/acls", "GET", {{"Authorization", "Bearer " + token}}, std::nullopt};
}

int64_t parseAdAccount(std::string_view body) {
    const std::optional<Value> answer = AnswerJSON::parse(body);
    const Value* acls = answer ? member(member(&*answer, "result"), "acls") : nullptr;
    // front() needs a non-empty array. Only the first entry is looked at, even if a later one has
    // an id.
    if (acls && acls->is_array() && !acls->empty()) {
        if (const Value* account = AnswerJSON::object(member(&acls->front(), "adAccount"))) {
            if (std::optional<int64_t> id = integer(*account, "id"))
                return *id;
        }
    }
    // Text that is not JSON, an empty list and a missing id all end in this same failure.
    throw AppleAdsAuth::Failure::noAdAccount();
}

HTTPRequest request(const std::string& token, int64_t adAccountID, const std::vector<std::string>& terms,
                    const std::vector<std::string>& countries, const Week& week) {
    JSON upper = JSON::array();
    for (const std::string& country : countries)
        upper.push_back(uppercased(country));
    // Braced name and value pairs become objects, so the lists are spelled out as JSON::array.
    const JSON body = {
        {"filters", JSON::array({{{"field", "countryOrRegion"}, {"operator", "IN"}, {"value", upper}},
                                 {{"field", "searchTerm"}, {"operator", "IN"}, {"value", terms}}})},
        {"timeRange",
         {{"start", dayText(week.start)}, {"end", dayText(week.end)}, {"granularity", "WEEKLY_SUN_SAT"}}},
        {"fields", JSON::array({"rankInGenre", "searchPopularityInGenre", "searchPopularity1to100",
                                "searchPopularity1to5"})},
        {"pagination", {{"offset", 0}, {"pageSize", 10000}}},
    };
    // Sorted keys give the same body text for the same arguments.
    return HTTPRequest{api() + "/v1/insights/apps/search-term-popularity/query",
                       "POST",
                       {{"Authorization", "Bearer " + token},
                        {"X-AP-Context", "adAccountId=" + std::to_string(adAccountID)},
                        {"Content-Type", "application/json"}},
                       writeJSON(body, JSONStyle::sortedKeys())};
}

std::vector<PopularityRow> parse(std::string_view body) {
    const std::optional<Value> answer = AnswerJSON::parse(body);
    // The checks go from the outside in, so the error names the first level that does not fit.
    if (!answer)
        throw ParseError::malformed("not JSON");
    if (!answer->is_object())
        throw ParseError::missing("root");
    const Value* result = AnswerJSON::object(answer->find("result"));
    if (result == nullptr)
        throw ParseError::missing("result");
    const Value* rows = result->find("rows");
    if (rows == nullptr || !rows->is_array())
        throw ParseError::missing("result.rows");

    std::vector<PopularityRow> out;
    for (const Value& element : *rows) {
        if (!element.is_object())
            continue;
        const std::string* term = AnswerJSON::text(element.find("searchTerm"));
        const std::string* country = AnswerJSON::text(element.find("countryOrRegion"));
        const std::optional<int64_t> popularity = integer(element, "searchPopularity1to100");
        // Term, country and the 1 to 100 popularity are required; the genre figures, the tier and
        // the week may be missing without losing the row.
        if (term == nullptr || country == nullptr || !popularity)
            continue;
        PopularityRow row;
        row.term = *term;
        row.country = lowercased(*country);
        row.popularity = *popularity;
        if (const std::string* week = AnswerJSON::text(element.find("week")))
            row.week = *week;
        row.inGenre = integer(element, "searchPopularityInGenre");
        row.rankInGenre = integer(element, "rankInGenre");
        row.tier = integer(element, "searchPopularity1to5");
        out.push_back(std::move(row));
    }
    // An empty rows array is a valid answer without data. Three elements of which none reads are
    // an error, but one readable element among three is enough.
    if (!rows->empty() && out.empty())
        throw ParseError::malformed("result.rows: none reads");
    return out;
}

}  // namespace quorvel::AppleAdsPopularity
